/*
 * Defines the nodes for the small parts of a SELECT: the mode words, the select items, and the
 * lists of GROUP BY and ORDER BY. The concrete nodes write their own text through DoBuildSQL, and
 * the list nodes hand their items to the writer's List. The list nodes leave the clause keywords
 * out of that text, so the code that writes the query has to add them.
 */
#pragma once

#include "querybuilder/ast/nodes/Aliases.h"
#include "querybuilder/ast/nodes/BoundNames.h"
#include "querybuilder/ast/nodes/ExpressionItem.h"

// The modes below write the space before their keyword themselves, so the code that writes
// "Select" must not add another: "Select" followed by " Distinct" gives "Select Distinct".
class TSQLSubQuerySelectMode : public TastNode {
    AST_NODE(TSQLSubQuerySelectMode, TastNode);
};

class TSQLSubQuerySelectModeAll : public TSQLSubQuerySelectMode {
    AST_NODE(TSQLSubQuerySelectModeAll, TSQLSubQuerySelectMode);

    void DoBuildSQL(TSQLWriter out) const override { out.Space().Keyword("All"); }
};

class TSQLSubQuerySelectModeDistinct : public TSQLSubQuerySelectMode {
    AST_NODE(TSQLSubQuerySelectModeDistinct, TSQLSubQuerySelectMode);

    void DoBuildSQL(TSQLWriter out) const override { out.Space().Keyword("Distinct"); }
};

class TSQLSubQuerySelectModeDistinctRow : public TSQLSubQuerySelectMode {
    AST_NODE(TSQLSubQuerySelectModeDistinctRow, TSQLSubQuerySelectMode);

    void DoBuildSQL(TSQLWriter out) const override { out.Space().Keyword("DistinctRow"); }
};

class TSQLSubQuerySelectModeUnique : public TSQLSubQuerySelectMode {
    AST_NODE(TSQLSubQuerySelectModeUnique, TSQLSubQuerySelectMode);

    void DoBuildSQL(TSQLWriter out) const override { out.Space().Keyword("Unique"); }
};

class TSQLSelectItem : public TastNode {
    AST_NODE(TSQLSelectItem, TastNode);
};

class TSQLSelectItemAllColumns : public TSQLSelectItem {
    AST_NODE(TSQLSelectItemAllColumns, TSQLSelectItem);

    void DoBuildSQL(TSQLWriter out) const override { out.Text("*"); }
};

// table.*
class TSQLSelectItemAllTableColumns : public TSQLSelectItem {
    AST_NODE(TSQLSelectItemAllTableColumns, TSQLSelectItem, TableName);

    void DoBuildSQL(TSQLWriter out) const override;

    // PrepareAndFixup treats this name as a qualifier: it is bound with BindQualifier unless it
    // already has a source.
    std::unique_ptr<TSQLDatabaseObject> TableName;
};

class TSQLSelectItemExpression : public TSQLSelectItem {
    AST_NODE(TSQLSelectItemExpression, TSQLSelectItem, Alias, Expression);

    // The column that the expression is below any brackets, or null.
    TSQLObjectColumn* GetColumn() const;
    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLAliasExpression> Alias;
    TSQLExpressionPtr Expression;
};

class TSQLSelectItems : public TastNode, public TastList<TSQLSelectItem> {
    AST_NODE(TSQLSelectItems, TastNode, Items);

    void DoBuildSQL(TSQLWriter out) const override { out.List(Items); }
};

// The items of GROUP BY; the query writes the keywords.
class TSQLGroupByList : public TSQLExpressionsList {
    AST_NODE(TSQLGroupByList, TSQLExpressionsList);

    // The line break comes from the GROUP BY settings of the format, so changing it does not touch
    // other expression lists.
    void DoBuildSQL(TSQLWriter out) const override { out.List(Items, out.Format.GroupByFormat.NewLineAfterItem); }
};

// None is the value a new item starts with, so First or Last is there only once something has set
// it.
enum class TSQLNullsOrder { None, First, Last };

class TSQLOrderByItem : public TastNode {
    AST_NODE(TSQLOrderByItem, TastNode, Expression, Descending, NullsOrder, ItemSuffix);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr Expression;
    bool Descending = false;
    TSQLNullsOrder NullsOrder = TSQLNullsOrder::None;
    TastNodePtr ItemSuffix;
};

// Writes only its items, unless asked for the whole part of a query.
class TSQLOrderByClause : public TastNode, public TastList<TSQLOrderByItem> {
    AST_NODE(TSQLOrderByClause, TastNode, Siblings, Items);

    void BuildPart(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override { out.List(Items); }

    // DoBuildSQL does not look at this flag, so its text alone cannot tell apart two clauses that
    // differ only here.
    bool Siblings = false;
};
