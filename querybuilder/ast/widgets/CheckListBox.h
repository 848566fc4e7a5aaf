#pragma once

#include <QListWidget>

// The check box of the style, centred in the rectangle.
void DrawCheckBox(QPainter& painter, const QWidget& control, const QRect& rect, bool checked, bool enabled = true);
QRect CheckBoxRect(const QWidget& control, const QRect& cell);

// A list of rows with check boxes. The derived class draws the rest of a row, and decides what a click on a box does.
class TvqCheckListBox : public QListWidget {
public:
    explicit TvqCheckListBox(QWidget* parent);

    // The height that shows every row.
    int GetFullHeight() const { return count() * ItemHeight(); }
    int ItemHeight() const { return std::max(fontMetrics().height() + 5, 20); }

protected:
    virtual void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const = 0;
    virtual void ClickCheck(int index) = 0;
    // Beside the check box.
    virtual void DoubleClickItem(int index) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TDelegate;

    int CheckWidth() const;
};
