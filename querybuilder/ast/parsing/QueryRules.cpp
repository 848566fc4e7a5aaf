/*
 * Turns parse tree nodes for names, queries and sources into syntax tree nodes. AddQueryRules
 * enters each function under the name of a rule or label; most make a node of their own, while a
 * clause function writes into an object it is given. The functions pick children by name and hand
 * them back to the builder, which makes the nested nodes. Since these lookups see direct children
 * only, a keyword inside a nested rule does not count for the outer one.
 */
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/BareName.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/parsing/CommonRules.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;

// Names

TastNodePtr Identifier(TBuilder& builder, const TNode& node) {
    // Goes down to the token itself, so it works for a token as well as for a rule around one.
    const TvqToken& token = *node.FirstToken().Token;
    if (token.IsQuotedName()) {
        const QStringView text = token.Text;
        // The first and last characters of the token are passed as its quotes, which also covers
        // brackets, where the two differ.
        return builder.New<TastTokenIdentifier>(DequoteIdentifier(text, text.first(1), text.last(1)), true);
    }
    // When SQL is read, an unquoted name that the syntax provider does not accept as an identifier
    // becomes a bare name node. The provider is asked for only in that case.
    if (builder.ReadsSQL && !builder.Context.RequireSyntaxProvider().IsSafeUnquotedIdentifier(token.Text))
        return builder.New<TastTokenBareName>(token.Text, false);
    return builder.New<TastTokenIdentifier>(token.Text, false);
}

// Any symbol but "@" separates two parts; a part that is left out before one is an empty identifier.
template <typename Name>
TastNodePtr DottedName(TBuilder& builder, const TNode& node) {
    auto name = builder.New<Name>();
    // True while a part is expected: at the start and after each separator.
    bool partDue = true;
    for (const TNode& child : node.Children) {
        // Must come before the test for symbols, where the link sign would count as a separator.
        // What follows it goes to LinkPart and not among the items.
        if (child.Name() == "@") {
            builder.Fill(name->LinkPart, node.After("@"));
            break;
        }
        if (child.IsFixedToken() && !child.Element->IsKeyword) {
            // A separator that comes while a part is still due means the part was left out. For
            // a..b the second dot adds an empty identifier, giving a, empty, b; a leading dot does
            // the same. Keywords are not separators, so they can serve as parts.
            if (std::exchange(partDue, true))
                name->Add(builder.New<TastTokenIdentifier>());
        } else if (std::exchange(partDue, false)) {
            name->Add(builder.Build<TastToken>(&child));
        }
    }
    // The parts were added in the order of the text, but the items are kept with the last one
    // first: a.b becomes b, a.
    std::ranges::reverse(name->Items);
    return name;
}

TastNodePtr ColumnAliasList(TBuilder& builder, const TNode& node) {
    auto list = builder.New<TastAliasExpressionsList>();
    // Each name is wrapped in an alias expression, because the list holds those and not plain
    // tokens.
    for (const TNode* alias : builder.Operands(node))
        list->Add(builder.New<TSQLAliasExpression>(builder.Build<TastToken>(alias)));
    return list;
}

// Queries

void AddQueries(TBuilder& builder, const TNode& node, TSQLSubQueryExpressions& queries) {
    for (const TNode* term : builder.Operands(node))
        queries.Add(builder.Build<TSQLSubQueryExpression>(term));
}

// Serves both the outer statement and a subquery. The WITH and ORDER BY clauses are looked up as
// optional, but a QueryExpression child must exist, since its pointer is used unchecked.
template <typename Statement>
TastNodePtr WholeQuery(TBuilder& builder, const TNode& node) {
    auto statement = builder.New<Statement>();
    builder.Fill(statement->WithClause, node.Find("WithClause"));
    AddQueries(builder, *node.Find("QueryExpression"), *statement);
    builder.Fill(statement->OrderBy, node.Find("OrderByClause"));
    return statement;
}

TastNodePtr WithItem(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLWithClauseItem>();
    builder.Fill(item->QueryName, node.Find("Identifier"));
    builder.Fill(item->ColumnAliases, node.Find("ColumnAliasList"));
    builder.Fill(item->Query, node.Find("SubQuery"));
    return item;
}

TastNodePtr WithClause(TBuilder& builder, const TNode& node) {
    auto clause = BuildList<TSQLWithClause>(builder, node);
    // The word itself is the modifier, so its token node is passed on.
    builder.Fill(clause->Modifier, node.Find("RECURSIVE"));
    return clause;
}

TastNodePtr QueryExpression(TBuilder& builder, const TNode& node) {
    auto queries = builder.New<TSQLSubQueryExpressions>();
    AddQueries(builder, node, *queries);
    return queries;
}

TastNodePtr SetOperation(TBuilder& builder, const TNode& node) {
    // The operand is the query after the operator, and the operator is stored on it. In A UNION B
    // it is B that carries the union.
    auto query = builder.Build<TSQLSubQueryExpression>(builder.Operand(node));
    const TNode& word = node.FirstToken();
    // For a query typed with union in small letters, this keeps either that text or the spelling
    // held by the grammar, which for a bare keyword has a leading capital.
    query->SetOperator = builder.Rules.SetOperatorsAsWritten ? word.Text() : word.Element->Spelling;
    query->AllFlag = node.Has("ALL");
    return query;
}

TastNodePtr QuerySpecification(TBuilder& builder, const TNode& node) {
    auto select = builder.New<TSQLSubQuerySelectExpression>();
    builder.Fill(select->FromClause, node.Find("FromClause"));
    // The condition has no fixed rule name to look for, so it is found as the child next to its
    // keyword. Without the keyword, After gives null.
    builder.Fill(select->WhereCondition, node.After("WHERE"));
    builder.Fill(select->GroupBy, node.Find("GroupByClause"));
    builder.Fill(select->HavingCondition, node.After("HAVING"));
    builder.Fill(select->OrderBy, node.Find("OrderByClause"));
    return select;
}

// Creates no node: it writes the mode and the list into the select expression it receives. Names
// are compared whole, so DISTINCTROW is not taken for DISTINCT. With none of the words, SelectMode
// is left as it was.
void SelectClause(TBuilder& builder, const TNode& node, TSQLSubQuerySelectExpression& select) {
    if (node.Has("ALL"))
        select.SelectMode = builder.New<TSQLSubQuerySelectModeAll>();
    else if (node.Has("DISTINCT"))
        select.SelectMode = builder.New<TSQLSubQuerySelectModeDistinct>();
    else if (node.Has("DISTINCTROW"))
        select.SelectMode = builder.New<TSQLSubQuerySelectModeDistinctRow>();
    else if (node.Has("UNIQUE"))
        select.SelectMode = builder.New<TSQLSubQuerySelectModeUnique>();
    builder.Fill(select.SelectList, node.Find("SelectList"));
}

TastNodePtr AllColumns(TBuilder& builder, const TNode&) {
    return builder.New<TSQLSelectItemAllColumns>();
}

TastNodePtr TableColumns(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLSelectItemAllTableColumns>();
    builder.Fill(item->TableName, builder.Operand(node));
    return item;
}

TastNodePtr Item(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLSelectItemExpression>();
    builder.Fill(item->Expression, builder.Operand(node));
    builder.Fill(item->Alias, node.Find("alias"));
    return item;
}

TastNodePtr EqualsItem(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLSelectItemExpression>();
    // The alias comes before the expression here, so the expression is operand 1, whereas Item
    // takes its expression from the first operand.
    item->Alias = builder.New<TSQLAliasEqualsExpression>(builder.Build<TastToken>(builder.Operand(node)));
    builder.Fill(item->Expression, builder.Operand(node, 1));
    return item;
}

// The word AS may be missing, and AsKeyword records whether it was written. Select items and table
// sources use this with different alias types.
template <typename Alias>
TastNodePtr AliasAfterAs(TBuilder& builder, const TNode& node) {
    auto alias = builder.New<Alias>();
    alias->AsKeyword = node.Has("AS");
    builder.Fill(alias->Alias, builder.Operand(node));
    return alias;
}

TastNodePtr OrderByClause(TBuilder& builder, const TNode& node) {
    auto clause = BuildList<TSQLOrderByClause>(builder, node);
    clause->Siblings = node.Has("SIBLINGS");
    return clause;
}

TastNodePtr OrderByItem(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLOrderByItem>();
    builder.Fill(item->Expression, builder.Operand(node));
    // Any other direction, or none, counts as ascending.
    item->Descending = node.Has("DESC") || node.Has("DESCENDING");
    // Which gives 0 for neither word, 1 for FIRST and 2 for LAST, so the values of TSQLNullsOrder
    // must keep that order.
    item->NullsOrder = static_cast<TSQLNullsOrder>(node.Which({"FIRST", "LAST"}));
    return item;
}

// Sources

TastNodePtr FromClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<TSQLFromClause>();
    // The sources go straight into the clause's own items, without a group in between. With no
    // list the clause stays, with nothing added.
    if (const TNode* list = node.Find("FromList"))
        builder.AddAll(clause->Items, *list);
    return clause;
}

TastNodePtr Table(TBuilder& builder, const TNode& node) {
    auto table = builder.New<TSQLFromObject>();
    builder.Fill(table->ObjectName, builder.Operand(node));
    return table;
}

TastNodePtr TableFunction(TBuilder& builder, const TNode& node) {
    auto function = builder.New<TSQLFromFunction>();
    builder.Fill(function->FunctionName, builder.Operand(node));
    builder.Fill(function->FunctionArguments, node.Find("ArgumentList"));
    return function;
}

TastNodePtr DerivedTable(TBuilder& builder, const TNode& node) {
    auto table = builder.New<TSQLFromQuery>();
    builder.Fill(table->Statement, node.Find("SubQuery"));
    builder.Fill(table->ColumnAliases, node.Find("ColumnAliasList"));
    return table;
}

// Called only when the node has the word JOIN. What is neither a cross nor an outer join becomes
// an inner one.
std::unique_ptr<TSQLJoinKind> JoinKind(TBuilder& builder, const TNode& node) {
    if (node.Has("CROSS"))
        return builder.New<TSQLJoinKindCross>();

    std::unique_ptr<TSQLJoinKindOuter> outer;
    if (node.Has("LEFT"))
        outer = builder.New<TSQLJoinKindLeft>();
    else if (node.Has("RIGHT"))
        outer = builder.New<TSQLJoinKindRight>();
    else if (node.Has("FULL"))
        outer = builder.New<TSQLJoinKindFull>();
    if (outer) {
        outer->OuterKeyword = node.Has("OUTER");
        return outer;
    }
    auto inner = builder.New<TSQLJoinKindInner>();
    // A dialect setting can make a plain JOIN count as one written with INNER.
    inner->InnerKeyword = node.Has("INNER") || builder.Rules.BareJoinHasInnerKeyword;
    return inner;
}

// The joins between a source and its ON bind to that source first.
TastNodePtr JoinPart(TBuilder& builder, const TNode& node) {
    auto source = builder.Build<TSQLFromSource>(node.Find("FromSource"));
    // In a JOIN b JOIN c ON x ON y the part for b holds the join of c. Both go into a group, c
    // keeps the condition x, and the group is what gets joined to a on y.
    if (node.Has("JoinPart")) {
        auto group = builder.New<TSQLFromGroup>();
        group->Add(std::move(source));
        builder.AddAll(group->Items, node, "JoinPart");
        source = std::move(group);
    }
    // Comes after the grouping, so that kind and condition land on the group and not on its first
    // source. Without the word JOIN the kind is left unset here.
    if (node.Has("JOIN"))
        source->JoinKind = JoinKind(builder, node);
    builder.Fill(source->JoinCondition, node.After("ON"));
    return source;
}

}  // namespace

// The keys must equal the names in the grammar text, since a node is known by the name of its rule
// or label. A rule renamed there must be renamed here too.
void AddQueryRules(TvqBuildRules& rules) {
    rules["Identifier"].Node = Identifier;
    rules["QualifiedName"].Node = DottedName<TSQLQualifiedName>;
    rules["ObjectName"].Node = DottedName<TSQLDatabaseObject>;
    rules["ColumnReference"].Node = DottedName<TSQLObjectColumn>;
    rules["ColumnAliasList"].Node = ColumnAliasList;

    rules["SelectStatement"].Node = WholeQuery<TSQLSelectStatement>;
    rules["SubQuery"].Node = WholeQuery<TSQLSubSelectStatement>;
    rules["WithClause"].Node = WithClause;
    rules["WithItem"].Node = WithItem;
    rules["QueryExpression"].Node = QueryExpression;
    rules["setOperation"].Node = SetOperation;
    rules["QuerySpecification"].Node = QuerySpecification;
    // Entered as a clause because its result belongs to the select expression that
    // QuerySpecification makes.
    rules["SelectClause"].Clause = FilledBy(SelectClause);
    rules["SelectList"].Node = BuildList<TSQLSelectItems>;
    rules["allColumns"].Node = AllColumns;
    rules["tableColumns"].Node = TableColumns;
    rules["item"].Node = Item;
    rules["equalsItem"].Node = EqualsItem;
    rules["alias"].Node = AliasAfterAs<TSQLAliasExpressionAlias>;
    rules["GroupByClause"].Node = BuildList<TSQLGroupByList>;
    rules["OrderByClause"].Node = OrderByClause;
    rules["OrderByItem"].Node = OrderByItem;

    rules["FromClause"].Node = FromClause;
    rules["FromList"].Node = BuildList<TSQLFromGroup>;
    rules["table"].Node = Table;
    rules["tableFunction"].Node = TableFunction;
    rules["derivedTable"].Node = DerivedTable;
    rules["JoinPart"].Node = JoinPart;
    // Has both ways: Node builds the alias, and Clause names the field of the source that receives
    // it.
    rules["TableAlias"] = {.Node = AliasAfterAs<TSQLAliasObjectAlias>, .Clause = IntoField(&TSQLFromSource::Alias)};
}
