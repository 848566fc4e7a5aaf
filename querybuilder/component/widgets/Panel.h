#pragma once

#include <QWidget>

class TvqAppearance;

// The border around a tree, a work area or a grid. It takes the colour of the focus while its content has the keyboard,
// since the content draws no frame of its own.
class TvqPanel : public QWidget {
public:
    explicit TvqPanel(const TvqAppearance& appearance, QWidget* content = nullptr);

    void AddContent(QWidget& content);
    void UpdateBorder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    const TvqAppearance& appearance_;
};
