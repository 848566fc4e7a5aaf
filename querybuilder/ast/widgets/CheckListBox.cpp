/*
 * Paints rows with a check box and turns mouse and key events into calls of the derived class. The
 * delegate fills the background, draws the box from the item's check state and leaves the rest of
 * the row to DrawItem. The state is only read here; changing it is up to ClickCheck. CheckWidth
 * serves both painting and hit tests, so the column that reacts to a click is the one where the
 * box is drawn.
 */
#include "querybuilder/ast/widgets/CheckListBox.h"

#include <QAbstractItemDelegate>
#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/Guard.h"

QRect CheckBoxRect(const QWidget& control, const QRect& cell) {
    const int side = control.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, cell);
}

void DrawCheckBox(QPainter& painter, const QWidget& control, const QRect& rect, bool checked, bool enabled) {
    QStyleOptionButton option;
    option.palette = control.palette();
    option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
    option.rect = CheckBoxRect(control, rect);
    option.state = checked ? QStyle::State_On : QStyle::State_Off;
    option.state.setFlag(QStyle::State_Enabled, enabled);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    control.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &control);
    painter.restore();
}

// This base class, unlike QStyledItemDelegate, does not toggle the check state on a click or
// Space, so ClickCheck alone decides.
class TvqCheckListBox::TDelegate : public QAbstractItemDelegate {
public:
    explicit TDelegate(TvqCheckListBox& list) : QAbstractItemDelegate(&list), list_(list) {}

    // The height has to be the same for every row, as GetFullHeight multiplies it and the list is
    // set to uniform sizes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, list_.ItemHeight()}; }

    // A row is marked only in the list that has the keyboard, since many lists stand side by side.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected) && list_.hasFocus();
        const QRect rest = option.rect.adjusted(list_.CheckWidth(), 0, 0, 0);
        painter->save();
        if (selected)
            painter->fillRect(rest, option.palette.highlight());
        else if (option.state.testFlag(QStyle::State_MouseOver))
            painter->fillRect(option.rect, option.palette.midlight());
        DrawCheckBox(*painter, list_, {option.rect.topLeft(), QSize(list_.CheckWidth(), option.rect.height())},
                     index.data(Qt::CheckStateRole) == Qt::Checked);
        list_.DrawItem(*painter, index.row(), rest, selected);
        painter->restore();
    }

private:
    TvqCheckListBox& list_;
};

TvqCheckListBox::TvqCheckListBox(QWidget* parent) : QListWidget(parent) {
    // The list owns the delegate as its parent; setItemDelegate does not take it over.
    setItemDelegate(new TDelegate(*this));
    setFrameShape(NoFrame);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_Hover);
}

int TvqCheckListBox::CheckWidth() const {
    // Leaves 3 pixels on either side of the centred box: an indicator of 13 gives a column of 19.
    return style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
}

void TvqCheckListBox::mousePressEvent(QMouseEvent* event) {
    // Goes first, so that the pressed row is already current when ClickCheck runs.
    QListWidget::mousePressEvent(event);
    const int index = indexAt(event->pos()).row();
    if (index >= 0 && event->button() == Qt::LeftButton && event->pos().x() < CheckWidth())
        Guarded([&] { ClickCheck(index); });
}

// Qt sends the second press of a fast pair as a double click, so on the box it has to count as
// another click.
void TvqCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = indexAt(event->pos()).row();
    if (index >= 0 && event->button() == Qt::LeftButton)
        Guarded([&] { event->pos().x() < CheckWidth() ? ClickCheck(index) : DoubleClickItem(index); });
}

void TvqCheckListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && currentRow() >= 0)
        Guarded([&] { ClickCheck(currentRow()); });
    else
        QListWidget::keyPressEvent(event);
}
