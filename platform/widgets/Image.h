#pragma once

#include <QIcon>
#include <QWidget>

// A drawing of fixed size that is sharp at every scale.
class TImage : public QWidget {
public:
    TImage(QIcon drawing, const QSize& size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QIcon drawing_;
};
