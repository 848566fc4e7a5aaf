/*
 * Keeps one join condition together with what the model derives from it: the two fields of a
 * simple link, the item it joins, and the sides that keep all rows. The condition is the source,
 * and the fields point into it, so they are found again whenever it is replaced. Left and right
 * are relative to joinGroup_, not to the order in the text, so a change of joinGroup_ has to be
 * followed by the fields and the sides. An ON link gets its kind through its item; a WHERE link
 * writes it into the condition itself.
 */
#include "querybuilder/component/model/Link.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

namespace {

// The comparison, when it is "=", "*=" or "=*".
TSQLExpressionOperatorBinary* StarComparison(const TSQLExpressionPtr& condition) {
    static const QStringList kOperators{"=", "*=", "=*"};
    auto* const binary = BelowBrackets<TSQLExpressionOperatorBinary>(condition);
    return binary && kOperators.contains(binary->GetOperatorText()) ? binary : nullptr;
}

}  // namespace

// The condition is null until Load has run, and Load must come before anything that reads it. The
// item is only pointed to, not owned.
TvqLink::TvqLink(TvqDatasourceGroup& group, TvqDatasourceBase& joinGroup, bool inWhere)
    : TvqQueryBuilderControlOwner(group.QueryBuilder(), &group), joinGroup_(&joinGroup), inWhere_(inWhere) {}

TvqLink::~TvqLink() = default;

TvqDatasourceGroup& TvqLink::Group() const {
    return static_cast<TvqDatasourceGroup&>(*ParentOwner());
}

TvqUnionSubQuery& TvqLink::UnionSubQuery() const {
    return Group().UnionSubQuery();
}

void TvqLink::Load(TSQLExpressionPtr condition) {
    LoadSubQueries(*this, *condition);
    condition_ = std::move(condition);
    FindFields();
    // An ON link skips this, as its sides come from the kind of the join and not from marks in the
    // condition.
    if (inWhere_)
        outer_ = ReadOuterNotation();
}

void TvqLink::FindFields() {
    // Clearing both first leaves the link not simple on every early return below.
    leftField_ = rightField_ = nullptr;
    const auto columns = FindColumnPair(*condition_);
    if (!columns)
        return;
    auto [left, right] = *columns;
    const TvqDatasource* leftEnd = UnionSubQuery().DatasourceOf(left->GetBoundSource());
    const TvqDatasource* rightEnd = UnionSubQuery().DatasourceOf(right->GetBoundSource());
    if (!leftEnd || !rightEnd)
        return;
    // The right end must lie in joinGroup_, however the condition is written: for b.id = a.id with
    // b as the joined item, a.id becomes the left field.
    if (joinGroup_->Contains(*leftEnd)) {
        std::swap(left, right);
        std::swap(leftEnd, rightEnd);
    }
    const int leftIndex = Group().IndexOfItem(*leftEnd);
    // In ON the left end must be in the same group and before the joined item; an index of -1
    // fails the test. WHERE has no such order.
    const bool leftComesFirst = inWhere_ || (leftIndex >= 0 && leftIndex < Group().IndexOfItem(*joinGroup_));
    // If both columns belong to the joined item, the swap above changes nothing here and the link
    // is not simple.
    if (leftComesFirst && !joinGroup_->Contains(*leftEnd) && joinGroup_->Contains(*rightEnd)) {
        leftField_ = left;
        rightField_ = right;
    }
}

void TvqLink::SetCondition(TSQLExpressionPtr condition) {
    PrepareNode(*condition);
    // This is collected before Load takes the condition over.
    const std::vector<TvqDatasource*> used = UnionSubQuery().DatasourcesOf(*condition);
    Update([&] {
        Load(std::move(condition));
        joinGroup_->MarkChanged();
        if (inWhere_) {
            joinGroup_ = used.empty() ? joinGroup_ : used.back();
            // Load read the sides relative to the former joinGroup_, so they are read again for
            // the new one.
            outer_ = ReadOuterNotation();
        } else {
            std::vector<TvqDatasourceBase*> items(used.begin(), used.end());
            // The present item takes part in the search, so the link still has an item when the
            // condition uses no datasource.
            items.push_back(joinGroup_);
            Group().MarkJoinsChanged();
            TvqDatasourceBase* const old = std::exchange(joinGroup_, &UnionSubQuery().FindJoinGroup(items));
            // A link that has changed its item counts as new, so that the next rebuild does not
            // take its position for a fixed order.
            isNew_ |= joinGroup_ != old;
            Group().MoveLink(*this, *joinGroup_->Group());
        }
        // The fields found by Load were judged by the old item and group, which may both have
        // changed since.
        FindFields();
        MarkChanged();
    });
}

std::vector<TvqDatasource*> TvqLink::ReferencedDatasources() const {
    return UnionSubQuery().DatasourcesOf(*condition_);
}

TvqDatasource* TvqLink::LeftDatasource() const {
    if (IsSimple())
        return UnionSubQuery().DatasourceOf(leftField_->GetBoundSource());
    std::vector<TvqDatasource*> candidates = ReferencedDatasources();
    // What remains are the datasources outside the joined item, and the last of them becomes the
    // left end.
    std::erase_if(candidates, [&](const TvqDatasource* each) { return joinGroup_->Contains(*each); });
    if (candidates.empty()) {
        candidates = UnionSubQuery().GetDatasources();
        // When the condition uses only the joined item, the line goes to the datasource listed
        // just before it: with a, b, c and a condition on c alone, that is b. If the right end is
        // the first, nothing remains and the result is null.
        candidates.erase(std::ranges::find(candidates, RightDatasource()), candidates.end());
    }
    return candidates.empty() ? nullptr : candidates.back();
}

TvqDatasource* TvqLink::RightDatasource() const {
    return IsSimple() ? UnionSubQuery().DatasourceOf(rightField_->GetBoundSource())
                      : joinGroup_->GetDatasources().front();
}

const TSQLQualifiedName* TvqLink::LeftField() const {
    return leftField_;
}

const TSQLQualifiedName* TvqLink::RightField() const {
    return rightField_;
}

std::pair<TvqCardinality, TvqCardinality> TvqLink::FindCardinalities() const {
    if (IsSimple()) {
        const TvqDatasource& left = *LeftDatasource();
        const TvqDatasource& right = *RightDatasource();
        // The relation may be found from either end. The second search starts from the right one,
        // so its two cardinalities are returned the other way round.
        if (const auto* const relation = left.FindRelation(*leftField_, right, *rightField_))
            return {relation->KeyCardinality, relation->ChildCardinality};
        if (const auto* const relation = right.FindRelation(*rightField_, left, *leftField_))
            return {relation->ChildCardinality, relation->KeyCardinality};
    }
    return {TvqCardinality::None, TvqCardinality::None};
}

void TvqLink::JoinInto(TvqDatasourceBase& item) {
    if (joinGroup_ == &item)
        return;
    joinGroup_->InvalidateAST();
    joinGroup_ = &item;
    // The ends change places, so fields and sides must be swapped together: a LEFT JOIN b becomes
    // b RIGHT JOIN a. For a link that is not simple, both fields are null and stay so.
    std::swap(leftField_, rightField_);
    outer_ = outer_.Swapped();
}

void TvqLink::MoveToWhere() {
    if (inWhere_)
        return;
    // This is set first because WriteOuterNotation asks CanBeOuter, which answers by where the
    // link stands.
    inWhere_ = true;
    // A full join loses both sides here. The marks must be written while joinGroup_ is still the
    // old item, since it tells which columns are on the right.
    WriteOuterNotation(outer_.Left && outer_.Right ? TvqOuterSides{} : outer_);
    joinGroup_->InvalidateAST();
    // In WHERE the link points at a single datasource, no longer at brackets.
    joinGroup_ = RightDatasource();
    Group().MoveLink(*this, UnionSubQuery().DatasourceGroup());
    MarkChanged();
}

// In WHERE no server keeps all rows of both sides, so one side replaces the other there.
void TvqLink::SetAllFromLeft(bool value) {
    // With Right already set, choosing Left gives Full in ON but only Left in WHERE.
    SetJoinKind(JoinKindOf(TvqOuterSides{value, outer_.Right && !(value && inWhere_)}));
}

void TvqLink::SetAllFromRight(bool value) {
    SetJoinKind(JoinKindOf(TvqOuterSides{outer_.Left && !(value && inWhere_), value}));
}

bool TvqLink::CanBeOuter() const {
    return !inWhere_ || Supports(&TvqBaseSyntaxProvider::SupportsOracleOuterJoin) ||
           (Supports(&TvqBaseSyntaxProvider::SupportsStarOuterJoin) && StarComparison(condition_));
}

void TvqLink::SetJoinKind(TvqJoinKind kind) {
    if (!inWhere_) {
        // The item owns the kind of an ON join, so it is changed there for all links that share
        // it. In WHERE, a link that is not simple ignores the call.
        joinGroup_->SetJoinKind(kind);
    } else if (IsSimple()) {
        WriteOuterNotation(OuterSidesOf(kind));
        MarkChanged();
    }
}

// "(+)" marks the side that may lack a row; "*" stands by the side that keeps all of its own.
TvqOuterSides TvqLink::ReadOuterNotation() const {
    TvqOuterSides sides;
    for (const TSQLObjectColumn* const column : CollectColumnReferences(*condition_)) {
        const TvqDatasource* const datasource = UnionSubQuery().DatasourceOf(column->GetBoundSource());
        // The mark counts for the opposite side: a.id = b.id(+) with b as the joined item means
        // that all rows of a are kept, which is Left.
        if (datasource && column->OuterJoinMark)
            (joinGroup_->Contains(*datasource) ? sides.Left : sides.Right) = true;
    }
    const auto* const comparison = StarComparison(condition_);
    if (!comparison || comparison->GetOperatorText() == "=")
        return sides;
    const TvqOuterSides stars{comparison->GetOperatorText() == "*=", comparison->GetOperatorText() == "=*"};
    // The operator follows the order in the text. For b.id =* a.id with b as the joined item, the
    // star is by a, so the sides are swapped and the result is Left.
    return UsesRightSide(*comparison->Operand) ? stars.Swapped() : stars;
}

void TvqLink::WriteOuterNotation(TvqOuterSides sides) {
    outer_ = CanBeOuter() ? sides : TvqOuterSides{};
    const bool marks = Supports(&TvqBaseSyntaxProvider::SupportsOracleOuterJoin);
    for (TSQLObjectColumn* const column : CollectColumnReferences(*condition_)) {
        // Every bound column is written, not just those that need a mark, so that marks from an
        // earlier kind disappear.
        if (const TvqDatasource* const datasource = UnionSubQuery().DatasourceOf(column->GetBoundSource()))
            column->OuterJoinMark = marks && (joinGroup_->Contains(*datasource) ? outer_.Left : outer_.Right);
    }
    if (auto* const comparison = StarComparison(condition_)) {
        // Where the dialect uses "(+)", the stars are cleared and the operator goes back to a
        // plain "=".
        TvqOuterSides stars = marks ? TvqOuterSides{} : outer_;
        if (UsesRightSide(*comparison->Operand))
            stars = stars.Swapped();
        comparison->Operator->Text = Format("%s=%s", stars.Left ? "*" : "", stars.Right ? "*" : "");
    }
}

bool TvqLink::UsesRightSide(const TSQLExpressionItem& operand) const {
    // One datasource of the joined item is enough to make the operand the right side.
    return std::ranges::any_of(UnionSubQuery().DatasourcesOf(operand),
                               [&](const TvqDatasource* each) { return joinGroup_->Contains(*each); });
}

void TvqLink::Remove() {
    Update([&] { Group().RemoveLink(*this); });
}

void TvqLink::RefreshControl() {
    // There is no control before DoCreateControls or after ForgetControls.
    if (control_)
        control_->OwnerChanged();
}

void TvqLink::DoCreateControls(IvqHost& host) {
    control_ = AddControl(host.CreateLinkControl(*this));
}

TvqPopupMenu TvqLink::CreatePopupMenu(IvqControl*) {
    if (QueryBuilder().LinkOptions.LinkManipulations == TvqLinkManipulations::lmDeny)
        return {};
    // The handlers capture this link, so the menu must not be used after the link is gone.
    TvqPopupMenu menu{{Localized("vqQBRemove", "Remove"), [this] { Remove(); }}, {}};
    // The captions need both ends, and the left one can be null.
    if (CanBeOuter() && LeftDatasource()) {
        const QString text = Localized("vqQBSelectAllRowsFrom", "Select all rows from %s");
        menu.push_back({.Caption = Format(text, LeftDatasource()->Caption()),
                        .OnClick = [this] { SetAllFromLeft(!AllFromLeft()); },
                        .Checked = AllFromLeft()});
        menu.push_back({.Caption = Format(text, RightDatasource()->Caption()),
                        .OnClick = [this] { SetAllFromRight(!AllFromRight()); },
                        .Checked = AllFromRight()});
        menu.emplace_back();
    }
    menu.push_back(PropertiesMenuItem());
    return menu;
}
