#pragma once

#include <QWidget>

class TvqAppearance;

// The border around a tree, a work area or a grid.
class TvqPanel : public QWidget {
public:
    explicit TvqPanel(const TvqAppearance& appearance, QWidget* content = nullptr);

    void AddContent(QWidget& content);
    void UpdateBorder();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const TvqAppearance& appearance_;
};
