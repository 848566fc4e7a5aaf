/*
 * Paints a link whose line is already routed: first the polyline through its four points, then the
 * marks of the chosen style. Paint sets up the painter and restores it at the end, so a PaintMarks
 * override may change the pen, the brush and the origin without undoing it. The helpers read from
 * an end's Edge and Stub which way is outward, and so serve both sides alike. CreatePainter
 * chooses the style by class name.
 */
#include "querybuilder/component/widgets/LinkPainters.h"

#include <QPainter>
#include <QPalette>

#include "platform/widgets/SvgIcon.h"
#include "querybuilder/component/widgets/Appearance.h"

namespace {

// The sign by which horizontal distances are multiplied to lead away from the window.
int Outward(const TvqLinkEnd& end) {
    return end.Stub.x() > end.Edge.x() ? 1 : -1;
}

// Its tip is on the window's edge.
void DrawTriangle(QPainter& painter, const TvqLinkEnd& end, int length) {
    // For an edge at (299, 50) facing right and a length of 8, the base lies at x 307, from y 46
    // to 54.
    const int dx = length * Outward(end);
    painter.drawPolygon(QPolygon{end.Edge, end.Edge + QPoint(dx, -4), end.Edge + QPoint(dx, 4)});
}

// The centre lies one radius out, so the circle touches the window's edge without covering it.
void DrawCircle(QPainter& painter, const TvqLinkEnd& end, int radius) {
    painter.drawEllipse(end.Edge + QPoint(radius * Outward(end), 0), radius, radius);
}

void DrawJoinSymbol(QPainter& painter, const TvqLinkLine& line, bool leftIsOnTheRight) {
    constexpr int kRadius = 7;
    const QPoint sum = line.Left.Stub + line.Right.Stub;
    // The step from the middle towards line.Right as it lies on the screen: 7 normally, -7 when
    // the windows have changed sides.
    const int toRight = leftIsOnTheRight ? -kRadius : kRadius;
    const auto drawHalfBox = [&](int dx) {
        painter.drawPolygon(QPolygon{{0, -kRadius}, {dx, -kRadius}, {dx, kRadius}, {0, kRadius}});
    };
    // Moves the origin halfway between the stub ends and leaves it there, so nothing placed in
    // line coordinates can be drawn after this. Stubs ending at (315, 50) and (484, 90) put it at
    // (399, 70).
    painter.translate(QPoint(sum.x() / 2, sum.y() / 2));
    if (line.Left.AllRows)
        drawHalfBox(-toRight);
    if (line.Right.AllRows)
        drawHalfBox(toRight);
    painter.drawPolygon(QPolygon{{0, -kRadius}, {kRadius, 0}, {0, kRadius}, {-kRadius, 0}});
}

void DrawCardinality(QPainter& painter, const TvqLinkEnd& end) {
    if (end.Cardinality == TvqCardinality::None)
        return;
    static const QIcon kOne = SvgIcon("cardinality-one");
    static const QIcon kMany = SvgIcon("cardinality-many");
    painter.save();
    // Flat caps keep the thicker stub from reaching into the window.
    painter.setPen(QPen(painter.pen().color(), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(end.Edge, end.Stub);
    // Takes back the half pixel that Paint added, so that the icon lies on whole pixels.
    painter.translate(-0.5, -0.5);
    // Centred above the stub: for one from 299 to 315 at height 50 the mark starts at (301, 38)
    // and is 12 by 8.
    const QRect mark((end.Edge.x() + end.Stub.x()) / 2 - 6, end.Edge.y() - 12, 12, 8);
    (end.Cardinality == TvqCardinality::One ? kOne : kMany).paint(&painter, mark);
    painter.restore();
}

// The arrow depends on the other end: where that side keeps all its rows, this one may lack a
// match. The small dot is left out where a cardinality already marks the end.
void DrawAccessMark(QPainter& painter, const TvqLinkEnd& end, const TvqLinkEnd& other) {
    if (other.AllRows)
        DrawTriangle(painter, end, 4);
    else if (end.Cardinality == TvqCardinality::None)
        DrawCircle(painter, end, 2);
}

QColor FillColor(const TvqColor& color, const QPalette& palette, bool focused) {
    return ColorOf(color, palette, palette.color(focused ? QPalette::Highlight : QPalette::Button));
}

template <typename Painter>
std::unique_ptr<TvqQueryBuilderLinkPainter> Create(TvqUpdatablePersistent* owner) {
    return std::make_unique<Painter>(owner);
}

}  // namespace

void TvqQueryBuilderLinkPainter::Paint(QPainter& painter, const QPalette& palette, const TvqLinkLine& line,
                                       bool focused) const {
    const QColor color =
        ColorOf(LinkColor, palette, palette.color(focused ? QPalette::Link : QPalette::PlaceholderText));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on its coordinates, so with antialiasing it would blur over
    // two pixels without this shift.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(color, focused ? 2 : 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPolyline(line.Points().data(), 4);
    // Back to a thin pen, so that focus thickens the line but not the outlines of the marks.
    painter.setPen(QPen(color, 1));
    PaintMarks(painter, palette, line, focused);
    painter.restore();
}

void TvqQueryBuilderLinkPainterSimple::PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line,
                                                  bool) const {
    painter.setBrush(ColorOf(LinkShapesColor, palette, palette.base().color()));
    for (const TvqLinkEnd& end : {line.Left, line.Right})
        end.AllRows ? DrawTriangle(painter, end, 8) : DrawCircle(painter, end, 4);
}

void TvqQueryBuilderLinkPainterMSSQL::PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line,
                                                 bool focused) const {
    painter.setPen(ColorOf(LinkBorderColor, palette, painter.pen().color()));
    painter.setBrush(FillColor(focused ? LinkColorFocused : MarkColor, palette, focused));
    DrawJoinSymbol(painter, line, line.Left.Edge.x() > line.Right.Edge.x());
}

void TvqQueryBuilderLinkPainterAccess::PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line,
                                                  bool focused) const {
    // Both cardinalities come before the join symbol, which moves the origin.
    DrawCardinality(painter, line.Left);
    DrawCardinality(painter, line.Right);
    if (MarkStyle == TvqMarkStyle::msAccess) {
        // Filled in the line's own colour, so arrows and dots look solid.
        painter.setBrush(painter.pen().color());
        DrawAccessMark(painter, line.Left, line.Right);
        DrawAccessMark(painter, line.Right, line.Left);
    } else {
        painter.setBrush(FillColor(focused ? MarkColorFocused : MarkColor, palette, focused));
        DrawJoinSymbol(painter, line, line.Right.Stub.x() < line.Left.Stub.x());
    }
}

std::unique_ptr<TvqQueryBuilderLinkPainter> CreatePainter(const QString& className, TvqUpdatablePersistent* owner) {
    // A painter has to be made before it can be asked for its class name; one that does not match
    // is destroyed at once. The Access style is not compared, as it is also the answer for an
    // unknown or empty name.
    for (const auto create : {Create<TvqQueryBuilderLinkPainterSimple>, Create<TvqQueryBuilderLinkPainterMSSQL>}) {
        if (auto painter = create(owner); painter->ClassName() == className)
            return painter;
    }
    return Create<TvqQueryBuilderLinkPainterAccess>(owner);
}
