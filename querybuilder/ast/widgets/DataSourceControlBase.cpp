/*
 * Lets the user move a child widget by its caption and size it by its edges, and paints its frame.
 * A press stores the edges, the start point and the geometry in tracking_; moves compute new
 * bounds from these and the whole offset so far, and a release clears them and calls
 * TrackingEnded. Outside a drag, moves only choose the cursor from EdgesAt.
 */
#include "querybuilder/ast/widgets/DataSourceControlBase.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

Qt::CursorShape CursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // At the top left and bottom right corners both flags agree, which gives the falling diagonal;
    // the other two corners get the rising one.
    if (horizontal && vertical)
        return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    return horizontal ? Qt::SizeHorCursor : vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

}  // namespace

TvqDataSourceControlBase::TvqDataSourceControlBase(QWidget* parent) : QWidget(parent) {
    // Without it, moves arrive only while a button is down, and the cursor would not change over
    // the edges.
    setMouseTracking(true);
}

QRect TvqDataSourceControlBase::GetCaptionRect() const {
    return {0, 0, width(), std::max(fontMetrics().height() + 10, 26)};
}

QRect TvqDataSourceControlBase::ClientRect() const {
    return rect().adjusted(kFrameWidth, GetCaptionRect().height() + kFrameWidth, -kFrameWidth, -kFrameWidth);
}

void TvqDataSourceControlBase::PaintFrame(QPainter& painter, const QColor& clientColor, bool active) const {
    QPainterPath outline;
    // Half a pixel inward, so that the one pixel pen covers whole pixels.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    QColor tint = palette().highlight().color();
    tint.setAlphaF(active ? 0.3F : 0.13F);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, clientColor);
    // When nothing is left below the caption, the whole outline gets the caption's colours.
    painter.setClipRect(ClientRect().isEmpty() ? rect() : GetCaptionRect());
    painter.fillPath(outline, palette().base());
    painter.fillPath(outline, tint);
    painter.setClipping(false);
    painter.strokePath(outline, QPen(active ? palette().highlight() : palette().dark(), 1));
    painter.restore();
}

// Near a corner, an edge sizes both ways.
Qt::Edges TvqDataSourceControlBase::EdgesAt(QPoint point) const {
    if (rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth).contains(point))
        return {};
    constexpr int kCorner = 10;
    // In a control 200 wide, x from 0 to 9 counts as left and from 190 as right, so a frame point
    // at (0, 5) sizes left and top.
    return Qt::Edges()
        .setFlag(Qt::LeftEdge, point.x() < kCorner)
        .setFlag(Qt::RightEdge, point.x() >= width() - kCorner)
        .setFlag(Qt::TopEdge, point.y() < kCorner)
        .setFlag(Qt::BottomEdge, point.y() >= height() - kCorner);
}

QRect TvqDataSourceControlBase::TrackedBounds(QPoint offset) const {
    QRect bounds = tracking_->Bounds;
    const Qt::Edges edges = tracking_->Edges;
    const QPoint corner = AdjustPosition(bounds.topLeft() + offset);
    if (!edges)
        bounds.moveTo(corner);
    // QRect's right() is the last column inside: with bounds from 100 to 299 and a minimum width
    // of 80, left stops at 220. Without the limit, setGeometry would keep the minimum by pushing
    // the right edge out.
    if (edges & Qt::LeftEdge)
        bounds.setLeft(std::min(corner.x(), bounds.right() + 1 - minimumWidth()));
    if (edges & Qt::TopEdge)
        bounds.setTop(std::min(corner.y(), bounds.bottom() + 1 - minimumHeight()));
    if (edges & Qt::RightEdge)
        bounds.setRight(bounds.right() + offset.x());
    if (edges & Qt::BottomEdge)
        bounds.setBottom(bounds.bottom() + offset.y());
    return bounds;
}

void TvqDataSourceControlBase::mousePressEvent(QMouseEvent* event) {
    const Qt::Edges edges = EdgesAt(event->pos());
    // The start is in the parent's coordinates, as the widget's own shift with it during the drag.
    if (event->button() == Qt::LeftButton && (edges || GetCaptionRect().contains(event->pos())))
        tracking_ = {edges, mapToParent(event->pos()), geometry()};
}

void TvqDataSourceControlBase::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_ && event->buttons().testFlag(Qt::LeftButton))
        setGeometry(TrackedBounds(mapToParent(event->pos()) - tracking_->Start));
    else
        setCursor(CursorFor(EdgesAt(event->pos())));
}

void TvqDataSourceControlBase::mouseReleaseEvent(QMouseEvent*) {
    // A click on the caption without any move also gets here.
    if (std::exchange(tracking_, {}))
        TrackingEnded();
}
