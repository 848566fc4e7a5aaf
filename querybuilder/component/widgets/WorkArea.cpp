/*
 * Shows the scrolling surface of one SELECT and answers the mouse and keys on it. The datasource
 * windows are child widgets of the surface, while the links are children of the work area itself
 * and are only painted, so a click finds a link by asking each one. Painting, hit testing and
 * resizing all gather windows and links afresh from the object tree, so there is no list to keep
 * in step. The selected link and the dragged line are the only state held between events. After a
 * window has moved, WindowsChanged must run, or the scroll range and the links keep their old
 * geometry.
 */
#include "querybuilder/component/widgets/WorkArea.h"

#include <ranges>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "querybuilder/ast/widgets/DataSourceControlBase.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/LinkControl.h"
#include "querybuilder/component/widgets/MetadataTree.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "querybuilder/component/widgets/UnionSubQueryTabSheet.h"

namespace {

// Leaves room for a link that loops around the right edges.
constexpr int kScrollMargin = 24;

// Three translucent shapes lie on top of each other, so the shadow is darkest beside the window
// and fades outwards. Each one is moved a pixel down: at spread 3 it reaches 2 pixels above the
// window but 4 below it.
void DrawShadow(QPainter& painter, const QRect& window) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 9));
    for (int spread = 1; spread <= 3; ++spread) {
        const int radius = TvqDataSourceControlBase::kCornerRadius + spread;
        painter.drawRoundedRect(window.adjusted(-spread, 1 - spread, spread, 1 + spread), radius, radius);
    }
}

}  // namespace

TvqQueryBuilderWorkArea::TvqQueryBuilderWorkArea(TvqQueryBuilderWidget& builder, TvqUnionSubQueryTabSheet& page)
    : builder_(builder), page_(page) {
    setObjectName("WorkArea");
    setFrameShape(NoFrame);
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::ClickFocus);
    setWidgetResizable(true);
    // Handing over the widget also makes the scroll area its event filter, on which eventFilter
    // relies.
    setWidget(new QWidget);
}

// The children also include the viewport and the scroll bars, hence the cast. The order is that of
// the object tree, and both painting and hit testing depend on it.
std::vector<TvqQueryBuilderLinkControl*> TvqQueryBuilderWorkArea::Links() const {
    std::vector<TvqQueryBuilderLinkControl*> links;
    for (QObject* const child : children()) {
        if (auto* const link = dynamic_cast<TvqQueryBuilderLinkControl*>(child))
            links.push_back(link);
    }
    return links;
}

std::vector<QRect> TvqQueryBuilderWorkArea::WindowBounds() const {
    std::vector<QRect> bounds;
    // Only direct children are windows; a deeper search would also return the controls inside
    // them.
    for (const QWidget* const window : Surface().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A window is hidden in this sense only if it was hidden itself, so the bounds are right
        // even while the whole page is not on screen.
        if (!window->isHidden())
            bounds.push_back(window->geometry());
    }
    return bounds;
}

void TvqQueryBuilderWorkArea::WindowsChanged() {
    // The surface does not shrink under a window that is being dragged, which would make it scroll away.
    QSize extent = QApplication::mouseButtons() ? Surface().minimumSize() : QSize(0, 0);
    // A window whose right edge is at 299 asks for a width of 323. With no mouse button down the
    // extent starts at zero, so the surface can shrink again once a drag has ended.
    for (const QRect& window : WindowBounds())
        extent = extent.expandedTo({window.right() + kScrollMargin, window.bottom() + kScrollMargin});
    // The surface is resized with the viewport, and this minimum is what makes the scroll bars
    // appear when the viewport is smaller.
    Surface().setMinimumSize(extent);
    Surface().update();
    for (TvqQueryBuilderLinkControl* const link : Links())
        link->RecalculateLink();
}

// An empty value takes the line away. The whole surface is repainted, which also wipes the line at
// its former place.
void TvqQueryBuilderWorkArea::SetDraggedLine(std::optional<QLine> line) {
    draggedLine_ = line;
    Surface().update();
}

TvqQueryBuilderLinkControl* TvqQueryBuilderWorkArea::LinkAt(QPoint point) const {
    const std::vector<TvqQueryBuilderLinkControl*> links = Links();
    // Links painted later lie on top, so the search runs backwards and finds the one the user
    // sees.
    for (TvqQueryBuilderLinkControl* const link : links | std::views::reverse) {
        if (link->IsAt(point))
            return link;
    }
    return nullptr;
}

// A point without a link clears the selection. The focus is taken because a link is painted as
// selected, and deleted by key, only while the work area has it.
void TvqQueryBuilderWorkArea::SelectLinkAt(QPoint point) {
    setFocus();
    selectedLink_ = LinkAt(point);
    Surface().update();
}

// Without a selected link the double click is meant for the SELECT as a whole. A page may have no
// model, and then nothing opens.
void TvqQueryBuilderWorkArea::ShowProperties() {
    if (selectedLink_)
        selectedLink_->ShowProperties();
    else if (page_.Model())
        page_.Model()->ShowProperties();
}

// A scroll area watches its own surface.
bool TvqQueryBuilderWorkArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget()) {
        switch (event->type()) {
        // Returning true keeps the surface from handling the event itself, which would do none of
        // this work.
        case QEvent::Paint: Paint(static_cast<QPaintEvent*>(event)->rect()); return true;
        case QEvent::MouseButtonPress: SelectLinkAt(static_cast<QMouseEvent*>(event)->pos()); return true;
        case QEvent::MouseButtonDblClick: Guarded([&] { ShowProperties(); }); return true;
        default: break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TvqQueryBuilderWorkArea::resizeEvent(QResizeEvent* event) {
    // The base class fits the surface and the scroll bars to the new size first, so that OnResize
    // finds them settled.
    QScrollArea::resizeEvent(event);
    Fire(OnResize);
}

void TvqQueryBuilderWorkArea::wheelEvent(QWheelEvent* event) {
    // Shift alone scrolls sideways: at value 200 a turn of 120 leads to 80, and the scroll bar
    // keeps the result within its range. With any other modifier nothing scrolls.
    if (event->modifiers() == Qt::ShiftModifier)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - event->angleDelta().y());
    else if (!event->modifiers())
        QScrollArea::wheelEvent(event);
}

void TvqQueryBuilderWorkArea::keyPressEvent(QKeyEvent* event) {
    // A key that a focused child leaves unhandled arrives here too. The focus test keeps such a
    // Delete from removing a link.
    if (event->matches(QKeySequence::Delete) && hasFocus() && selectedLink_)
        Guarded([&] { selectedLink_->DeleteLink(); });
    else
        QScrollArea::keyPressEvent(event);
}

void TvqQueryBuilderWorkArea::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened by mouse belongs to the link under the pointer, one opened by key to the link
    // already selected.
    if (event->reason() == QContextMenuEvent::Mouse)
        SelectLinkAt(Surface().mapFromGlobal(event->globalPos()));
    if (selectedLink_)
        Guarded([&] { selectedLink_->ShowMenu(event->globalPos()); });
    else
        event->ignore();  // the page shows the menu of the SELECT
}

// The order sets what covers what: background, shadows, links, then the dragged line. The windows
// are child widgets, so Qt paints them over all of it.
void TvqQueryBuilderWorkArea::Paint(const QRect& rect) {
    QPainter painter(&Surface());
    PaintBackground(painter, rect);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRect& window : WindowBounds())
        DrawShadow(painter, window);
    for (TvqQueryBuilderLinkControl* const link : Links()) {
        if (const TvqLinkLine* const line = link->Line())
            builder_.LinkPainter().Paint(painter, palette(), *line, hasFocus() && link == selectedLink_);
    }
    if (draggedLine_) {
        painter.setPen(QPen(palette().link(), 1.5, Qt::DashLine));
        // The line is in screen points, so the screen position of the surface's origin is
        // subtracted. With the origin at (100, 50), the point (130, 80) is drawn at (30, 30).
        painter.drawLine(draggedLine_->translated(-Surface().mapToGlobal(QPoint())));
    }
}

// The colour goes down first, since the image may be absent, transparent or smaller than the
// surface. An image that is not set to the top left is tiled from the surface's origin, so a
// partial repaint continues the same pattern.
void TvqQueryBuilderWorkArea::PaintBackground(QPainter& painter, const QRect& rect) const {
    const TvqAppearance& appearance = builder_.Appearance;
    painter.fillRect(rect, ColorOf(appearance.BkColor, palette(), palette().alternateBase().color()));
    const QImage& image = appearance.BkImage;
    if (appearance.BkImagePos == TvqBkImagePos::bkipTopLeft)
        painter.drawImage(0, 0, image);
    else if (!image.isNull())
        painter.fillRect(rect, image);
}

// Takes only a metadata tree that lies within this same query builder and has an object selected,
// wherever the pointer is.
bool TvqQueryBuilderWorkArea::DragOver(QWidget& source, QPoint) {
    const auto* const tree = dynamic_cast<TvqTreeViewMetadata*>(&source);
    return tree && builder_.isAncestorOf(tree) && tree->SelectedObject();
}

void TvqQueryBuilderWorkArea::DragDrop(QWidget& source, QPoint point) {
    // The cast is unchecked and holds only for a source that DragOver has accepted. The point
    // comes in screen coordinates and is turned into those of the surface.
    static_cast<TvqTreeViewMetadata&>(source).AddSelectedObjectAt(Surface().mapFromGlobal(point));
}
