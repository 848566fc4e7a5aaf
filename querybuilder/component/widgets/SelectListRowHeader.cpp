/*
 * Paints the row headers of the select list and turns presses on them into row commands. Painting
 * and hit testing share one layout, a grip followed by equal button cells in the order of
 * kRowCommands, so a change to the widths or the table affects both. The grid supplies the item
 * and the current row, and the commands run on the item itself.
 */
#include "querybuilder/component/widgets/SelectListRowHeader.h"

#include <QPainter>

#include "platform/widgets/SvgIcon.h"
#include "querybuilder/component/widgets/SelectListControl.h"

namespace {

constexpr int kGripWidth = 18;
constexpr int kButtonWidth = 20;
constexpr int kButtonCount = std::ssize(kRowCommands);

void PaintIcon(QPainter& painter, const QString& name, const QRect& cell, bool enabled) {
    SvgIcon(name).paint(&painter, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {16, 16}, cell),
                        Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

}  // namespace

TvqSelectListRowHeader::TvqSelectListRowHeader(TvqQueryBuilderSelectListControl& grid)
    : QHeaderView(Qt::Vertical, &grid), grid_(grid) {
    setSectionResizeMode(Fixed);
    (new TvqDragSource(*this, *viewport()))->OnStart = [this](QPoint pressed) -> std::optional<QString> {
        const int row = logicalIndexAt(pressed);
        const TvqSelectItem* const item = grid_.ItemAt(row);
        // Only the grip of the current row starts a drag, and the last item cannot be dragged. An
        // empty result means no drag.
        if (!item || item->IsLast() || row != grid_.currentRow() || pressed.x() >= kGripWidth)
            return {};
        return item->GetExpressionText();
    };
}

void TvqSelectListRowHeader::SetToolbarShown(bool shown) {
    // With four commands the width is 18 + 4 * 20 = 98, and 18 without the toolbar.
    setFixedWidth(kGripWidth + (shown ? kButtonCount * kButtonWidth : 0));
}

void TvqSelectListRowHeader::paintSection(QPainter* painter, const QRect& rect, int row) const {
    const TvqSelectItem* const item = grid_.ItemAt(row);
    painter->fillRect(rect, palette().mid());
    // One pixel less at the right and bottom leaves the darker fill below showing as grid lines.
    painter->fillRect(rect.adjusted(0, 0, -1, -1),
                      row == grid_.currentRow() ? palette().midlight() : palette().window());
    if (!item)
        return;
    PaintIcon(*painter, "row-grip", {rect.left(), rect.top(), kGripWidth, rect.height()}, !item->IsLast());
    // A section no wider than the grip means that the toolbar is off, so no buttons are painted.
    for (int i = 0; i < kButtonCount && rect.width() > kGripWidth; ++i) {
        const QRect cell(rect.left() + kGripWidth + i * kButtonWidth, rect.top(), kButtonWidth, rect.height());
        PaintIcon(*painter, kRowCommands[i].Icon, cell,
                  kRowCommands[i].Key == Qt::Key_Up ? item->CanMoveUp() : !item->IsLast());
    }
}

void TvqSelectListRowHeader::mousePressEvent(QMouseEvent* event) {
    const int row = logicalIndexAt(event->pos());
    // Counted from the first button: a press at 63 gives 45, and 45 / 20 picks command 2, the
    // insertion. The test for x >= 0 is needed because a small negative number divided by 20 is
    // also 0.
    const int x = event->pos().x() - kGripWidth;
    // The row takes the focus whichever mouse button was pressed; the command runs only if that
    // succeeded.
    if (grid_.FocusRow(row) && event->button() == Qt::LeftButton && x >= 0 && x < kButtonCount * kButtonWidth)
        Guarded([&] { (grid_.ItemAt(row)->*kRowCommands[x / kButtonWidth].Run)(); });
}

void TvqSelectListRowHeader::contextMenuEvent(QContextMenuEvent* event) {
    if (TvqSelectItem* const item = grid_.ItemAt(logicalIndexAt(event->pos())))
        Guarded([&] { PopupMenuAt(*this, *item, item->FillPopupMenu(&grid_), event->globalPos()); });
}
