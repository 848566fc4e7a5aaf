#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A ring that turns for as long as it is visible.
class TBusyAnimation : public QWidget {
public:
    explicit TBusyAnimation(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent*) override { angle_.start(); }
    void hideEvent(QHideEvent*) override { angle_.stop(); }
    void paintEvent(QPaintEvent*) override;

private:
    QVariantAnimation angle_;
};
