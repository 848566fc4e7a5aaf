/*
 * Works out where a link's line runs between two windows, keeps the result, and answers hits and
 * commands on it. RecalculateLink only drops the kept line, and Line works it out again at the
 * next request. RouteLink picks the window edges from the two rows alone, while CalculateLine adds
 * what the link says about rows and cardinality. The menu, the properties and deletion all pass
 * through EditableLink.
 */
#include "querybuilder/component/widgets/LinkControl.h"

#include <algorithm>

#include <QPainterPath>

#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/widgets/WorkArea.h"

namespace {

constexpr int kStubLength = 16;
constexpr int kHitTolerance = 6;

// A row from 100 to 299 with its middle at height 50 gives the edge (299, 50) and the stub end
// (315, 50) on the right, or (100, 50) and (84, 50) on the left.
TvqLinkEnd EndAt(const QRect& row, bool rightEdge) {
    const QPoint edge(rightEdge ? row.right() : row.left(), row.top() + row.height() / 2);
    return {edge, edge + QPoint(rightEdge ? kStubLength : -kStubLength, 0)};
}

// The field's rectangle is relative to its window; adding the window's corner puts both ends of a
// link into the same coordinates.
QRect RowOf(const TvqDatasource& datasource, const TSQLQualifiedName* field) {
    return datasource.GetFieldRect(field).translated(datasource.GetBounds().topLeft());
}

}  // namespace

// left and right are the sides of the link, not places on the screen, so both orders are tried. A
// gap needs at least one free pixel column: after a right edge at 299 the other window must start
// at 301 or later.
TvqLinkLine RouteLink(const QRect& left, const QRect& right) {
    if (right.left() > left.right() + 1)
        return {EndAt(left, true), EndAt(right, false)};
    if (left.left() > right.right() + 1)
        return {EndAt(left, false), EndAt(right, true)};
    // Windows one above the other are joined round the side whose edges lie nearer, unless the work area ends too
    // close to their left edges for the stubs and their marks, which would be cut off there.
    const bool rightEdges = std::abs(left.left() - right.left()) > std::abs(left.right() - right.right()) ||
                            std::min(left.left(), right.left()) < kStubLength;
    // With left edges at 100 and 140 and right edges at 300 and 310, the distances are 40 and 10,
    // so both ends leave on the right. Equal distances choose the left.
    return {EndAt(left, rightEdges), EndAt(right, rightEdges)};
}

TvqQueryBuilderLinkControl::TvqQueryBuilderLinkControl(TvqLink& link, TvqQueryBuilderWorkArea& workArea)
    : QObject(&workArea), link_(&link), workArea_(workArea) {}

void TvqQueryBuilderLinkControl::ShowControl(bool visible) {
    visible_ = visible;
    // Needed for hiding as well, because Line returns a kept line without looking at visible_.
    RecalculateLink();
}

// The model may be in the middle of a change, so the line is only worked out when it is needed.
void TvqQueryBuilderLinkControl::RecalculateLink() {
    line_.reset();
    workArea_.Surface().update();
}

// The pointer holds only until the next RecalculateLink. A line that could not be worked out is
// not remembered, so the next call tries again.
const TvqLinkLine* TvqQueryBuilderLinkControl::Line() {
    if (!line_ && visible_)
        line_ = CalculateLine();
    return line_ ? &*line_ : nullptr;
}

std::optional<TvqLinkLine> TvqQueryBuilderLinkControl::CalculateLine() const {
    const TvqDatasource* const left = link_->LeftDatasource();
    const TvqDatasource* const right = link_->RightDatasource();
    if (!left || !right || !left->Window() || !right->Window())
        return {};
    TvqLinkLine line = RouteLink(RowOf(*left, link_->LeftField()), RowOf(*right, link_->RightField()));
    line.Left.AllRows = link_->AllFromLeft();
    line.Right.AllRows = link_->AllFromRight();
    line.Left.Cardinality = link_->LeftCardinality();
    line.Right.Cardinality = link_->RightCardinality();
    return line;
}

bool TvqQueryBuilderLinkControl::IsAt(QPoint point) {
    if (!Line())
        return false;
    const auto points = Line()->Points();
    QPainterPath path;
    path.addPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())));
    QPainterPathStroker stroker;
    // 13 pixels wide, which is the line itself and 6 on either side.
    stroker.setWidth(2 * kHitTolerance + 1);
    // The outline of the stroke is tested, since contains on the bare path would test the area it
    // encloses.
    return stroker.createStroke(path).contains(point);
}

// Only lmDeny shuts the user out here; lmAllowRelationsOnly limits which links can be drawn but
// leaves existing ones editable.
TvqLink* TvqQueryBuilderLinkControl::EditableLink() const {
    return visible_ && link_->QueryBuilder().LinkOptions.LinkManipulations != TvqLinkManipulations::lmDeny ? link_.Get()
                                                                                                           : nullptr;
}

void TvqQueryBuilderLinkControl::ShowMenu(QPoint screenPoint) {
    if (TvqLink* const link = EditableLink())
        PopupMenuAt(workArea_, *link, link->FillPopupMenu(this), screenPoint);
}

void TvqQueryBuilderLinkControl::ShowProperties() {
    if (TvqLink* const link = EditableLink())
        link->ShowProperties();
}

void TvqQueryBuilderLinkControl::DeleteLink() {
    // The handler is asked only about a link that EditableLink has let through, and can still
    // refuse.
    if (TvqLink* const link = EditableLink(); link && Allows(link->QueryBuilder().OnLinkDeleting, *link))
        link->Remove();
}
