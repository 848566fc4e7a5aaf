/*
 * Writes queries back as SQL and hands their result columns outward. A statement writes its WITH
 * clause, then its queries joined by set operators, then the ORDER BY for all of them. Each SELECT
 * in turn writes its own parts in clause order and leaves out those it lacks. Derived tables and
 * WITH queries take their fields from the first SELECT, so its ResultFields must be built before
 * they ask. A proxy holds no query of its own and creates a statement whenever one is needed.
 */
#include "querybuilder/ast/nodes/Statements.h"

#include "platform/system/Exception.h"

namespace {

[[noreturn]] void RaiseProxyMisuse(const QString& operation) {
    throw Exception(operation + " can't be called with TSQLSubSelectStatementProxy");
}

}  // namespace

QString TSQLSubQueryExpression::GetSetOperatorSQL(TSQLBuilder& builder) const {
    return builder.Build([this](TSQLWriter out) { WriteSetOperator(out); });
}

void TSQLSubQuerySelectExpression::BuildSelectPart(TSQLWriter out, const std::function<void()>& beforeMode,
                                                   const std::function<void()>& afterMode) const {
    out.Keyword("Select").Indented(out.Format.IndentInPart, [&] {
        // Both functions default to empty ones, which must not be called.
        if (beforeMode)
            beforeMode();
        out.Spaced(SelectMode);
        if (afterMode)
            afterMode();
        // Without a line break, the space is written only if items follow, so that an empty list
        // leaves no blank at the end.
        if (out.Format.NewLineAfterPartKeywords)
            out.Builder.NewLine();
        else if (SelectList && SelectList->GetCount() > 0)
            out.Space();
        out.List(SelectList, out.Format.SelectListFormat.NewLineAfterItem);
    });
}

void TSQLSubQuerySelectExpression::BuildFromPart(TSQLWriter out) const {
    if (FromClause)
        out.Part("From", 0, [&] { out.Node(FromClause); });
}

void TSQLSubQuerySelectExpression::BuildWherePart(TSQLWriter out) const {
    if (WhereCondition)
        out.Part("Where", 0, [&] { out.Condition(WhereCondition, out.Format.WhereFormat); });
}

void TSQLSubQuerySelectExpression::BuildGroupByPart(TSQLWriter out) const {
    if (GroupBy)
        out.Part("Group By", 1, [&] { out.Node(GroupBy); });
}

void TSQLSubQuerySelectExpression::BuildHavingPart(TSQLWriter out) const {
    if (HavingCondition)
        out.Part("Having", 1, [&] { out.Condition(HavingCondition, out.Format.HavingFormat); });
}

void TSQLSubQuerySelectExpression::BuildOrderByPart(TSQLWriter out) const {
    if (OrderBy)
        OrderBy->BuildPart(out);
}

void TSQLSubQuerySelectExpression::DoBuildSQL(TSQLWriter out) const {
    BuildSelectPart(out);
    BuildFromPart(out);
    BuildWherePart(out);
    BuildGroupByPart(out);
    BuildHavingPart(out);
    BuildOrderByPart(out);
}

TSQLSubQueryExpression& TSQLSubQueryExpressions::Add(std::unique_ptr<TSQLSubQueryExpression> query) {
    return TastList::Add(std::move(query));
}

// Goes depth first: for "(A union B) union C" it enters the brackets and returns A. A nested set
// operation without any SELECT gives null, and the search goes on with the next query.
TSQLSubQuerySelectExpression* TSQLSubQueryExpressions::GetFirstSelect() const {
    for (const auto& query : Items) {
        const auto* const nested = NodeAs<TSQLSubQueryExpressions>(query);
        if (auto* const select = nested ? nested->GetFirstSelect() : NodeAs<TSQLSubQuerySelectExpression>(query))
            return select;
    }
    return nullptr;
}

void TSQLSubQueryExpressions::BuildQueries(TSQLWriter out) const {
    for (const auto& query : Items) {
        // The first query has an operator too, "Union" by default, but nothing stands before it to
        // join. Queries A and B, with AllFlag set on B, give "A Union All B".
        if (query != Items.front()) {
            query->WriteSetOperator(out.PartBreak());
            out.PartBreak();
        }
        // The brackets keep the grouping of the tree: without them "A except (B union C)" would
        // read as a flat chain.
        if (query->Is<TSQLSubQueryExpressions>())
            out.Bracketed(query);
        else
            out.Node(query);
    }
}

void TSQLSubSelectStatement::OfferResultFields(const TSQLSubSelectStatement* statement, TastOfferedFields& fields,
                                               const TastNodeWithList* columnAliases) {
    // A missing statement and one without a SELECT are treated alike: the fields are emptied, so
    // that none stay from an earlier call.
    if (const TSQLSubQuerySelectExpression* const select = statement ? statement->GetFirstSelect() : nullptr)
        fields = select->ResultFields;
    else
        fields.Clear();
    // Comes after the copy, because the column aliases replace the names that the SELECT gave.
    fields.Rename(columnAliases);
}

void TSQLSubSelectStatement::BuildWithPart(TSQLWriter out) const {
    if (WithClause)
        out.Node(WithClause).PartBreak();
}

void TSQLSubSelectStatement::BuildOrderByPart(TSQLWriter out) const {
    if (OrderBy)
        OrderBy->BuildPart(out);
}

// Inside the statement a table must keep the qualifier that tells it from a WITH query of the same name.
void TSQLSubSelectStatement::BuildSQL(TSQLWriter out) const {
    // The list is used as a stack: while this statement is written, those nested in it find its
    // WITH clause there along with those of the statements around it. Push and pop hang on the
    // same condition, so WithClause must not be set or reset in between.
    auto& withClauses = out.Builder.Surroundings.WithClauses;
    if (WithClause)
        withClauses.push_back(WithClause.get());
    TastNode::BuildSQL(out);
    if (WithClause)
        withClauses.pop_back();
}

void TSQLSubSelectStatement::DoBuildSQL(TSQLWriter out) const {
    out.Indented(out.Format.IndentGlobal, [&] {
        BuildWithPart(out);
        BuildQueries(out);
        BuildOrderByPart(out);
    });
}

// The substitute is created in the context of the caller, whereas BuildSQL below uses the proxy's
// own.
std::unique_ptr<TastNodeBase> TSQLSubSelectStatementProxy::CreateSubstitute(TvqBaseSQLContext& context) const {
    return CreateStatement(context);
}

// Replaces BuildSQL and not just DoBuildSQL, so the proxy registers no WITH clause. The created
// statement does that for itself when it is written, and lives only that long.
void TSQLSubSelectStatementProxy::BuildSQL(TSQLWriter out) const {
    out.Node(CreateStatement(Context()));
}

// Writing and cloning go through CreateStatement and never look at the proxy's own items, so a
// change made here would be lost. Assign, Add and Clear therefore raise an exception.
void TSQLSubSelectStatementProxy::Assign(const TastNodeBase&) {
    RaiseProxyMisuse("Assign");
}

TSQLSubQueryExpression& TSQLSubSelectStatementProxy::Add(std::unique_ptr<TSQLSubQueryExpression>) {
    RaiseProxyMisuse("Add");
}

void TSQLSubSelectStatementProxy::Clear() {
    RaiseProxyMisuse("Clear");
}

void TSQLWithClauseItem::DoBuildSQL(TSQLWriter out) const {
    out.Node(QueryName).ColumnList(ColumnAliases).Space().Keyword("As").Space().Text("(");
    // The new writer switches to the format for subqueries in FROM, so the query inside the
    // brackets does not follow the format of the statement around it.
    out.Indented(out.Format.IndentInPart, [&] { TSQLWriter(out.Builder, out.Builder.FromSubQueryFormat).Node(Query); });
    out.Text(")");
}

void TSQLWithClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("With").Spaced(Modifier).Builder.NewLineOrSeparator(out.Format.NewLineAfterPartKeywords, 1);
    // Asks for a line break after each named query, a choice that BuildSelectPart leaves to the
    // format.
    out.Indented(out.Format.IndentInPart, [&] { out.List(Items, true); });
}
