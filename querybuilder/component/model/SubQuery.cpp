/*
 * Models a query or sub-query as a union of parts that can be edited, and writes it back as a
 * statement. Load takes the parts and the closing ORDER BY out of the parsed statement, and
 * CreateAST joins them again. A nested sub-select is replaced in its node by a proxy that owns a
 * TvqSubQuery and asks it for its current SQL tree, so edits inside show up in the outer query.
 * TvqQuery is the root: it loads itself within an update, can take over the content of another
 * query and reports changes to the query builder.
 */
#include "querybuilder/component/model/SubQuery.h"

#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/SelectListLoader.h"
#include "querybuilder/component/model/UnionSubQuery.h"

// Stands in a node of the model for a sub-select, and owns the sub-query in which that is edited.
class TvqSubSelectStatementProxy : public TSQLSubSelectStatementProxy {
    AST_NODE(TvqSubSelectStatementProxy, TSQLSubSelectStatementProxy);

    TvqSubSelectStatementProxy(TvqQueryBuilderControlOwner& owner, std::unique_ptr<TSQLSubSelectStatement> statement)
        : TSQLSubSelectStatementProxy(owner.SQLContext()),
          subQuery_(std::make_unique<TvqSubQuery>(owner.QueryBuilder(), &owner, std::move(statement))) {
        // Loading comes first: once the controls are ready they show the active part, which Load
        // selects.
        subQuery_->Load();
        TvqSubQuery::CreateControlsOf(*subQuery_);
    }

    // The sub-query is retired while it is still intact; the member itself is destroyed after this
    // body.
    ~TvqSubSelectStatementProxy() override {
        if (subQuery_)
            TvqSubQuery::Retire(*subQuery_);
    }

    TvqSubQuery& SubQuery() const { return *subQuery_; }

    // Returns a copy made for the caller's context, so changes to it don't reach the model.
    std::unique_ptr<TSQLSubSelectStatement> CreateStatement(TvqBaseSQLContext& context) const override {
        return CloneNode(NodeCast<TSQLSubSelectStatement>(*subQuery_->GetAST()), context);
    }

private:
    std::unique_ptr<TvqSubQuery> subQuery_;
};

namespace {

// The search stops at the first sub-query on each branch. Those nested deeper are children of that
// one.
void CollectChildSubQueries(const TvqQueryBuilderControlOwner& object, std::vector<TvqSubQuery*>& list) {
    for (TvqQueryBuilderControlOwner* const child : object.Children()) {
        if (auto* const subQuery = dynamic_cast<TvqSubQuery*>(child))
            list.push_back(subQuery);
        else
            CollectChildSubQueries(*child, list);
    }
}

// The grammars differ in who gets a closing ORDER BY. It belongs to a single SELECT, and else to the whole union, but
// stays where it is when other clauses of the SELECT stand between the two places.
void PlaceTrailingOrderBy(TSQLSubSelectStatement& statement) {
    // Needs at least one item, which Load ensures. A last part that is not a plain SELECT is left
    // alone.
    auto* const last = NodeAs<TSQLSubQuerySelectExpression>(statement.Items.back());
    if (!last)
        return;
    const bool single = statement.GetCount() == 1;
    auto& wanted = single ? last->OrderBy : statement.OrderBy;
    auto& other = single ? statement.OrderBy : last->OrderBy;
    if (wanted || !other)
        return;
    // The move is tried out and judged by its text. If a row limit stands between the two places,
    // the swapped statement reads differently and the swap is undone.
    const QString text = statement.GetServerSQL();
    std::swap(wanted, other);
    if (statement.GetServerSQL() != text)
        std::swap(wanted, other);
}

QString MenuCaption(const TvqSubQuery& subQuery) {
    return ShortenSQLCaption(subQuery.GetSQL(subQuery.SQLContext().PlainBuilder()));
}

}  // namespace

TvqSubQuery::TvqSubQuery(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                         std::unique_ptr<TSQLSubSelectStatement> statement)
    : TvqUnionGroup(queryBuilder, parent, std::move(statement)) {}

TvqSubQuery* TvqSubQuery::ParentSubQuery() const {
    return IsRoot() ? nullptr : ParentOwner()->Enclosing<TvqSubQuery>();
}

std::vector<TvqSubQuery*> TvqSubQuery::ChildSubQueries() const {
    std::vector<TvqSubQuery*> list;
    CollectChildSubQueries(*this, list);
    return list;
}

TSQLSubSelectStatement& TvqSubQuery::GetSubSelectStatement() const {
    return static_cast<TSQLSubSelectStatement&>(Template());
}

void TvqSubQuery::Load() {
    // An empty statement gets an empty SELECT, for the code below and CreateAST count on a first
    // part.
    if (Template().GetCount() == 0)
        Template().Add(CreateEmptySelect(SQLContext()));
    PlaceTrailingOrderBy(GetSubSelectStatement());
    // The parts must exist before the order is loaded, since its keys become rows in the grid of
    // the first SELECT.
    LoadParts();
    LoadOrderBy();
    activeUnionSubQuery_ = GetFirstUnionSubQuery();
    if (GetPartCount() > 1)
        unionClosing_ = dynamic_cast<TvqUnionSubQuery*>(&GetPart(GetPartCount() - 1));
}

// Only the order of the whole query goes into the grid. That of one SELECT of a union, or of a query in brackets, stays
// in its node.
void TvqSubQuery::LoadOrderBy() {
    TvqUnionSubQuery* const only = GetOnlySelect();
    std::unique_ptr<TSQLOrderByClause> clause = std::move(GetSubSelectStatement().OrderBy);
    // Remembers where the clause stood, so that CreateAST can put the order of a single SELECT
    // back in the same place.
    ordersStatement_ = clause != nullptr;
    if (!clause && only)
        clause = std::move(only->Template().OrderBy);
    if (clause)
        TvqSelectListLoader::LoadOrderBy(GetFirstUnionSubQuery()->SelectList(), std::move(clause), !only);
}

// The grammars read a closing ORDER BY or row limit into the last SELECT, but the server applies it to the whole union.
void TvqSubQuery::KeepUnionClosingLast(const TvqUnionSubQuery* leaving) {
    TvqUnionSubQuery* const holder = unionClosing_.Get();
    // A part about to leave is still counted. With three parts the last index is 2, or 1 if the
    // third is the one leaving. If the only part leaves, it is -1 and there is no target.
    const int last = GetPartCount() - (leaving && &GetPart(GetPartCount() - 1) == leaving ? 2 : 1);
    auto* const target = last >= 0 ? dynamic_cast<TvqUnionSubQuery*>(&GetPart(last)) : nullptr;
    if (!holder || !target || holder == target)
        return;
    SQLContext().RequireSyntaxProvider().MoveUnionClosing(holder->Template(), target->Template());
    // The new holder is stored before the parts are marked. DoChanged calls this method again, and
    // that call ends at once because holder and target are the same.
    unionClosing_ = target;
    holder->MarkChanged();
    target->MarkChanged();
}

TvqUnionSubQuery* TvqSubQuery::GetOnlySelect() const {
    return GetPartCount() == 1 ? dynamic_cast<TvqUnionSubQuery*>(&GetPart(0)) : nullptr;
}

std::unique_ptr<TastNode> TvqSubQuery::CreateAST() const {
    auto statement = NodeCast<TSQLSubSelectStatement>(TvqUnionGroup::CreateAST());
    const bool single = GetOnlySelect() != nullptr;
    // Without sort keys nothing is assigned, so an order that stayed in the node of a union's
    // SELECT or of a query in brackets is kept.
    if (auto clause = GetFirstUnionSubQuery()->SelectList().BuildOrderBy(!single))
        (single && !ordersStatement_ ? statement->GetFirstSelect()->OrderBy : statement->OrderBy) = std::move(clause);
    return statement;
}

TvqUnionSubQuery* TvqSubQuery::ActiveUnionSubQuery() const {
    return activeUnionSubQuery_.Get();
}

void TvqSubQuery::SetActiveUnionSubQuery(TvqUnionSubQuery& part) {
    const TvqUnionSubQuery* const old = ActiveUnionSubQuery();
    // A retired part is refused, and choosing the part that is already active does nothing.
    if (&part == old || part.IsRetired())
        return;
    activeUnionSubQuery_ = &part;
    // The new page is shown before the old one is hidden.
    ShowActiveUnionSubQuery();
    if (old && old->Page())
        old->Page()->ShowControl(false);
    if (part.Page())
        QueryBuilder().SelectInStructureTree(part);
}

void TvqSubQuery::ShowActiveUnionSubQuery() {
    const TvqUnionSubQuery* const part = ActiveUnionSubQuery();
    if (part && part->Page()) {
        part->Button()->Press();
        part->Page()->ShowControl(true);
    }
}

QString TvqSubQuery::GetTabCaption() const {
    QString caption = caption_;
    if (caption.isEmpty())
        caption = IsRoot() ? Localized("vqQBMainQuery", "Main") : MenuCaption(*this);
    // Fires last, after the caption has been chosen, and does so for one set through SetCaption
    // too.
    Fire(QueryBuilder().OnGetTabHeaderText, *this, caption);
    return caption;
}

void TvqSubQuery::SetCaption(const QString& text) {
    caption_ = text;
    UpdateTab();
}

void TvqSubQuery::UpdateTab() {
    // Changes can arrive before the tab is created; ControlsReady catches up by calling this
    // again.
    if (!tab_)
        return;
    tab_->SetCaption(GetTabCaption());
    tab_->RealignUnionControls();
}

void TvqSubQuery::DoChanged() {
    // The closing clauses move first, so that the processing in the base class and the tab
    // caption, which may be taken from the SQL, already see them in the right part.
    KeepUnionClosingLast();
    TvqUnionGroup::DoChanged();
    UpdateTab();
}

void TvqSubQuery::DoCreateControls(IvqHost& host) {
    tab_ = AddControl(host.CreateSubQueryTab(*this));
}

void TvqSubQuery::ControlsReady() {
    TvqUnionGroup::ControlsReady();
    ShowActiveUnionSubQuery();
    UpdateTab();
}

TvqQuery::TvqQuery(TvqQueryBuilder& queryBuilder, std::unique_ptr<TSQLSelectStatement> statement)
    : TvqSubQuery(queryBuilder, nullptr, std::move(statement)) {
    // Loading happens here and not in the base constructor because virtual calls reach TvqQuery's
    // overrides only from this body on.
    Update([&] {
        try {
            Load();
        } catch (...) {
            Retire(*this);  // a half-loaded model is not processed
            throw;
        }
    });
}

TvqQuery::~TvqQuery() {
    // Retired here and not in a base destructor, as the overrides of this class no longer apply
    // there.
    Retire(*this);
}

void TvqQuery::TakeOver(TvqQuery& other) {
    Update([&] {
        // Runs over a copy, since retiring may change the list of children. The old parts are
        // retired before the assignment below destroys them.
        for (TvqQueryBuilderControlOwner* const child : std::vector(Children()))
            Retire(*child);
        parts_ = std::move(other.parts_);
        partExpression_ = std::move(other.partExpression_);
        activeUnionSubQuery_ = other.activeUnionSubQuery_;
        unionClosing_ = other.unionClosing_;
        ordersStatement_ = other.ordersStatement_;
        // A copy again, because SetParentOwner moves the children away from the other query.
        // Controls follow in a second loop, when every child has its new parent.
        const std::vector<TvqQueryBuilderControlOwner*> children = other.Children();
        for (TvqQueryBuilderControlOwner* const child : children)
            SetParentOwner(*child, this);
        for (TvqQueryBuilderControlOwner* const child : children)
            CreateControlsOf(*child);
        ControlsReady();
        MarkChanged();
    });
}

void TvqQuery::DoChanged() {
    TvqSubQuery::DoChanged();
    // A query that the builder does not hold as its current one stays silent.
    if (QueryBuilder().query_.get() == this)
        QueryBuilder().QueryChanged();
}

void LoadSubQueries(TvqQueryBuilderControlOwner& owner, TastNode& node) {
    ReplaceSubSelects(node, [&](std::unique_ptr<TSQLSubSelectStatement> statement) {
        return std::make_unique<TvqSubSelectStatementProxy>(owner, std::move(statement));
    });
}

std::vector<TvqSubQuery*> CollectSubQueriesOf(const TastNode* node) {
    std::vector<TvqSubQuery*> list;
    const auto collect = [&](const TastNode& each) {
        if (const auto* const proxy = NodeAs<TvqSubSelectStatementProxy>(&each))
            list.push_back(&proxy->SubQuery());
    };
    if (node) {
        // The node is tested apart from the walk, for it may itself be a proxy. Null gives an
        // empty list.
        collect(*node);
        ForEachNode(*node, collect);
    }
    return list;
}

void AddSubQueriesToMenu(TvqPopupMenu& menu, const std::vector<TvqSubQuery*>& subQueries) {
    // The action keeps a bare pointer, so the menu must not be used after its sub-queries are
    // gone.
    for (TvqSubQuery* const subQuery : subQueries)
        menu.push_back({MenuCaption(*subQuery), [subQuery] { subQuery->QueryBuilder().SetActiveSubQuery(*subQuery); }});
}

QString ShortenSQLCaption(QString text) {
    constexpr int kMaxLength = 25;
    // "SELECT id FROM t" becomes "SEL id FRM t". The replacement is case-sensitive, so keywords in
    // lower case stay. Text over 25 characters is cut to 25, and the dots bring it to 29.
    text.replace("SELECT ", "SEL ").replace(" FROM ", " FRM ");
    return text.size() > kMaxLength ? text.left(kMaxLength) + " ..." : text;
}
