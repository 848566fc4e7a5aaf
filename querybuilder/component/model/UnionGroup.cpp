/*
 * Keeps a bracketed list of SELECTs and nested bracket groups as a tree, and rearranges it without
 * losing track of the set operators. LoadParts empties the parsed template into parts_, and
 * CreateAST fills a clone of that template from the parts again. New parts come in through Adopt,
 * existing ones change groups through TakePart, and RemovePart drops them. TakePart leaves
 * operators alone, so MovePart and RemovePart call PassOperatorOn as well, while the four bracket
 * moves do without it because the SELECTs keep their reading order.
 */
#include "querybuilder/component/model/UnionGroup.h"

#include "platform/system/Exception.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/Owners.h"
#include "querybuilder/component/model/SelectListLoader.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

namespace {

// Null both for a node that is no TSQLSubSelectStatement, such as plain brackets, and for a
// statement without WITH.
TSQLWithClause* WithClauseOf(TSQLSubQueryExpressions& queries) {
    auto* const statement = NodeAs<TSQLSubSelectStatement>(&queries);
    return statement ? statement->WithClause.get() : nullptr;
}

}  // namespace

TvqUnionGroup::TvqUnionGroup(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                             std::unique_ptr<TSQLSubQueryExpression> expression)
    : TvqQueryBase(queryBuilder, parent, std::move(expression)) {}

// The cast relies on the constructor having been given a TSQLSubQueryExpressions node; AddPart
// tests for that type before it makes a group.
TSQLSubQueryExpressions& TvqUnionGroup::Template() const {
    return static_cast<TSQLSubQueryExpressions&>(PartExpression());
}

int TvqUnionGroup::IndexOfPart(const TvqQueryBase& part) const {
    return IndexIn(parts_, &part);
}

TvqUnionSubQuery* TvqUnionGroup::GetFirstUnionSubQuery() const {
    for (const auto& part : parts_) {
        if (TvqUnionSubQuery* const first = part->GetFirstUnionSubQuery())
            return first;
    }
    return nullptr;
}

std::vector<TvqUnionSubQuery*> TvqUnionGroup::UnionSubQueries() const {
    std::vector<TvqUnionSubQuery*> list;
    for (const auto& part : parts_) {
        // An empty nested group adds nothing, so the list can be shorter than parts_ and even be
        // empty while parts_ is not.
        if (const auto* const nested = dynamic_cast<const TvqUnionGroup*>(part.get()))
            std::ranges::copy(nested->UnionSubQueries(), std::back_inserter(list));
        else
            list.push_back(part->GetFirstUnionSubQuery());
    }
    return list;
}

void TvqUnionGroup::LoadParts() {
    if (TSQLWithClause* const with = WithClauseOf(Template()))
        LoadSubQueries(*this, *with);
    // The exchange leaves the template without queries. CreateAST clones the template and adds the
    // parts, so queries left here would be written twice.
    for (auto& query : std::exchange(Template().Items, {})) {
        // Read before the move, because the query node belongs to the new part afterwards.
        const TOperator written{query->SetOperator, query->AllFlag};
        AddPart(std::move(query)).SetOperator(written);
    }
    MarkChanged();
}

TvqQueryBase& TvqUnionGroup::AddPart(std::unique_ptr<TSQLSubQueryExpression> expression) {
    if (!expression->Is<TSQLSubQueryExpressions>())
        return AddUnionSubQuery(std::move(expression));
    // LoadParts comes back here for brackets inside these brackets, so any depth is loaded, and
    // the group has its parts before it is adopted.
    auto group = std::make_unique<TvqUnionGroup>(QueryBuilder(), this, std::move(expression));
    group->LoadParts();
    return Adopt(std::move(group));
}

TvqUnionSubQuery& TvqUnionGroup::AddUnionSubQuery(std::unique_ptr<TSQLSubQueryExpression> select) {
    auto part = std::make_unique<TvqUnionSubQuery>(*this, std::move(select));
    part->Load();
    return static_cast<TvqUnionSubQuery&>(Adopt(std::move(part)));
}

TvqQueryBase& TvqUnionGroup::Adopt(std::unique_ptr<TvqQueryBase> part) {
    TvqQueryBase& adopted = *parts_.emplace_back(std::move(part));
    CreateControlsOf(adopted);
    return adopted;
}

bool TvqUnionGroup::CanHaveUnions() const {
    return Supports(SubQuery().IsRoot() ? &TvqBaseSyntaxProvider::SupportsUnions
                                        : &TvqBaseSyntaxProvider::SupportsUnionsInSubQueries,
                    true);
}

bool TvqUnionGroup::CanHaveBrackets() const {
    return Supports(SubQuery().IsRoot() ? &TvqBaseSyntaxProvider::SupportsUnionBrackets
                                        : &TvqBaseSyntaxProvider::SupportsUnionBracketsInSubQueries,
                    true);
}

void TvqUnionGroup::RequireUnions() const {
    if (CanHaveUnions())
        return;
    throw Exception(SubQuery().IsRoot()
                        ? Localized("vqQBDialectDontSupportUnions", "The server doesn't support unions.")
                        : Localized("vqQBDialectDontSupportUnionsInSubQueries",
                                    "The server doesn't support unions in sub-queries."));
}

TvqUnionSubQuery& TvqUnionGroup::NewUnionSubQuery() {
    // Checked ahead of Update, so that a refusal leaves the union as it was.
    RequireUnions();
    TvqUnionSubQuery* part = nullptr;
    Update([&] { part = &AddUnionSubQuery(CreateEmptySelect(SQLContext())); });
    return *part;
}

TvqUnionGroup& TvqUnionGroup::EncloseInBrackets(TvqQueryBase& part) {
    if (!CanHaveBrackets()) {
        throw Exception(
            SubQuery().IsRoot()
                ? Localized("vqQBDialectDontSupportUnionsBrackets", "The server doesn't support brackets in unions.")
                : Localized("vqQBDialectDontSupportUnionsBracketsInSubQuery",
                            "The server doesn't support brackets in unions in sub-queries."));
    }
    TvqUnionGroup* group = nullptr;
    Update([&] {
        // An empty group is appended, moved to the place of the part, and then takes the part in.
        // Enclosing B in [A, B, C] gives [A, B, C, ()], then [A, (), B, C], then [A, (B), C]. The
        // index is read while the group still stands last, so taking the group out does not shift
        // it.
        group = &static_cast<TvqUnionGroup&>(AddPart(std::make_unique<TSQLSubQueryExpressions>(SQLContext())));
        TakePart(*group, IndexOfPart(part));
        group->TakePart(part, 0);
    });
    return *group;
}

void TvqUnionGroup::RemoveBrackets() {
    Update([&] {
        TvqUnionGroup& parent = *ParentGroup();
        // The parts go in front of the group in their old order and push it to the right. They
        // have to leave before RemovePart, which would otherwise drop them with the group.
        parent.TakeParts(*this, 0, GetPartCount() - 1, parent.IndexOfPart(*this));
        // Must stay the last step, since it destroys this object. The group is empty by now, so
        // PassOperatorOn finds no first SELECT in it and changes nothing.
        parent.RemovePart(*this);
    });
}

void TvqUnionGroup::RemovePart(TvqQueryBase& part) {
    // Has to run while the part is still in parts_, as it compares the part with the first SELECT
    // of the group.
    PassOperatorOn(part);
    Retire(part);
    // The extracted pointer is not kept, so the part is destroyed here.
    ExtractFrom(parts_, part);
    MarkChanged();
}

// When a group's first SELECT leaves, the next one gets the operator before the group, and gives up its own.
void TvqUnionGroup::PassOperatorOn(TvqQueryBase& leaving) {
    // Looks at SELECTs rather than parts, so that a leaving group counts with all it contains. A
    // part that does not hold the first SELECT keeps its operator, and an empty group has no first
    // SELECT to match.
    const std::vector<TvqUnionSubQuery*> all = UnionSubQueries();
    if (all.empty() || leaving.GetFirstUnionSubQuery() != all.front())
        return;
    const auto* const group = dynamic_cast<const TvqUnionGroup*>(&leaving);
    const size_t next = group ? group->UnionSubQueries().size() : 1;
    // In A UNION (B EXCEPT C), when B leaves the brackets, C gets UNION and B gets EXCEPT. If the
    // leaving part holds all the SELECTs of this group, there is no next one inside. The group
    // then counts as leaving its parent, where the SELECT after it may have become first.
    if (next < all.size())
        leaving.SwapOperators(*all[next]);
    else if (ParentGroup())
        ParentGroup()->PassOperatorOn(*this);
}

void TvqUnionGroup::TakePart(TvqQueryBase& part, int index) {
    // The source may be this same group, so the index is applied after the extraction. An index
    // beyond either end is clamped to that end.
    TvqUnionGroup& from = *part.ParentGroup();
    auto taken = ExtractFrom(from.parts_, part);
    // Ownership moves with the pointer, so the part keeps its address and references to it stay
    // valid.
    parts_.insert(parts_.begin() + std::clamp(index, 0, GetPartCount()), std::move(taken));
    SetParentOwner(part, this);
    from.MarkChanged();
    part.MarkChanged();
}

void TvqUnionGroup::TakeParts(TvqUnionGroup& from, int first, int last, int index) {
    Update([&] {
        // Taking a part closes the gap behind it, so the next one to take is again at first, while
        // the target place moves on by one. With last below first nothing is taken.
        for (int i = 0; i <= last - first; ++i)
            TakePart(from.GetPart(first), index + i);
    });
}

void TvqUnionGroup::MovePart(TvqQueryBase& part, int index) {
    // Walks outwards from the target group, and gives up if the part is that group or encloses it,
    // since a group cannot be put inside itself.
    for (const TvqQueryBase* target = this; target; target = target->ParentGroup()) {
        if (target == &part)
            return;
    }
    // The order and the operators are noted before anything moves, for the comparison at the end.
    const std::vector<TvqUnionSubQuery*> order = SubQuery().UnionSubQueries();
    std::vector<TOperator> operators;
    std::ranges::transform(order, std::back_inserter(operators), &TvqQueryBase::GetOperator);
    Update([&] {
        // The first call serves the group being left, the second the group being entered. In A
        // UNION B EXCEPT C, moving C to index 0 changes nothing at first. Then C stands in front,
        // swaps operators with A, and the result is C EXCEPT A UNION B.
        part.ParentGroup()->PassOperatorOn(part);
        TakePart(part, index);
        PassOperatorOn(part);
        // ORDER BY is edited in the grid of the first SELECT, so it has to follow when another
        // SELECT becomes the first.
        TvqSelectListLoader::PassOrderOn(order.front()->SelectList(), SubQuery().GetFirstUnionSubQuery()->SelectList());
        // Where only a bracket was passed, every operator stays between the same two SELECTs.
        if (order == SubQuery().UnionSubQueries()) {
            // Taking B out to the left of its brackets in A UNION (B EXCEPT C) leaves the order A,
            // B, C. The swap above gave B the EXCEPT and C the UNION, so the noted operators are
            // put back to get A UNION B EXCEPT (C).
            for (size_t i = 0; i < order.size(); ++i)
                order[i]->SetOperator(operators[i]);
        }
    });
}

void TvqUnionGroup::MoveInFromLeft(TvqQueryBase& part) {
    TvqUnionGroup& parent = *ParentGroup();
    // Takes the run from the given part up to the left bracket. With [A, B, (C)], passing A gives
    // [(A, B, C)] and passing B gives [A, (B, C)].
    TakeParts(parent, parent.IndexOfPart(part), parent.IndexOfPart(*this) - 1, 0);
}

void TvqUnionGroup::MoveInFromRight(TvqQueryBase& part) {
    TvqUnionGroup& parent = *ParentGroup();
    TakeParts(parent, parent.IndexOfPart(*this) + 1, parent.IndexOfPart(part), GetPartCount());
}

void TvqUnionGroup::MoveOutLeft(TvqQueryBase& part) {
    ParentGroup()->TakeParts(*this, 0, IndexOfPart(part), ParentGroup()->IndexOfPart(*this));
}

void TvqUnionGroup::MoveOutRight(TvqQueryBase& part) {
    // Takes the run from the given part up to the right bracket and puts it behind the group. With
    // [(A, B, C)], passing B gives [(A), B, C].
    ParentGroup()->TakeParts(*this, IndexOfPart(part), GetPartCount() - 1, ParentGroup()->IndexOfPart(*this) + 1);
}

// Brackets that the user has emptied are not written.
std::unique_ptr<TastNode> TvqUnionGroup::CreateAST() const {
    if (!GetFirstUnionSubQuery())
        return nullptr;
    auto queries = CloneNode(Template());
    // The operator and its ALL flag come from the model, as they may have changed since the
    // template was parsed.
    queries->SetOperator = GetOperatorText();
    queries->AllFlag = GetAll();
    for (const auto& part : parts_) {
        // A nested group without any SELECT yields null and is skipped.
        if (auto query = CloneFragment<TSQLSubQueryExpression>(*part))
            queries->Add(std::move(query));
    }
    return queries;
}

void TvqUnionGroup::DoChanged() {
    // A part's operator depends on its place among the others, so a change to the list refreshes
    // the operator controls of all direct parts.
    for (const auto& part : parts_)
        part->UpdateOperatorControl();
}

void TvqUnionGroup::CollectScope(TastScope& scope, bool includeOwnSources) const {
    TvqQueryBase::CollectScope(scope, includeOwnSources);
    if (const TSQLWithClause* const with = WithClauseOf(Template())) {
        for (const auto& item : *with)
            scope.WithItems.push_back(item.get());
    }
}

TvqPopupMenu TvqUnionGroup::CreatePopupMenu(IvqControl* control) {
    const TvqMenuItem remove{Localized("vqQBRemoveBrackets", "Remove Brackets"), [this] { RemoveBrackets(); }};
    // After ForgetControls both bracket pointers are null, so a null control must be sorted out
    // first or it would pass for a bracket.
    if (!control || (control != leftBracket_ && control != rightBracket_))
        return {remove};

    TvqUnionGroup& parent = *ParentGroup();
    const int index = parent.IndexOfPart(*this);
    const QString left = Localized("vqMoveLeft", "Move Left");
    const QString right = Localized("vqMoveRight", "Move Right");
    if (control == leftBracket_) {
        // Moving the left bracket left takes in the neighbour before it, and moving it right puts
        // the first part out. Putting out the last remaining part leaves empty brackets, which
        // still can take parts in or be removed.
        return {{left, [this, &parent, index] { MoveInFromLeft(parent.GetPart(index - 1)); }, index > 0},
                {right, [this] { MoveOutLeft(GetPart(0)); }, !parts_.empty()},
                {},
                remove};
    }
    return {{left, [this] { MoveOutRight(*parts_.back()); }, !parts_.empty()},
            {right, [this, &parent, index] { MoveInFromRight(parent.GetPart(index + 1)); },
             index + 1 < parent.GetPartCount()},
            {},
            remove};
}

void TvqUnionGroup::DoCreateControls(IvqHost& host) {
    leftBracket_ = AddControl(host.CreateBracket(*this, true));
    rightBracket_ = AddControl(host.CreateBracket(*this, false));
    CreateOperatorControl(host);
}

void TvqUnionGroup::ForgetControls() {
    TvqQueryBase::ForgetControls();
    leftBracket_ = rightBracket_ = nullptr;
}
