/*
 * Holds the syntax tree of Oracle's MODEL clause as nodes that own their parts and write
 * themselves back as SQL. The whole clause owns clause-wide options, the choice of returned rows,
 * any number of reference models as list items, and one main model. Both kinds of model share the
 * same column clauses and cell options, but a reference model brings its own subquery while the
 * main model carries the rules. Ownership runs strictly downwards through unique_ptr, and a null
 * pointer or the value None stands for a part that the text left out. Each class repeats its data
 * members in its AST_NODE line, so a new field belongs in both places.
 */
#pragma once

#include "querybuilder/ast/nodes/ReshapingClause.h"
#include "querybuilder/ast/nodes/Statements.h"

// The parts of the MODEL clause.

class ToraSQLQueryPartitionClause : public TastNodeWithList {
    AST_NODE(ToraSQLQueryPartitionClause, TastNodeWithList);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("Partition By").Space().List(Items); }
};

// None means that the query states neither option, which is kept apart from KEEP NAV although
// Oracle then behaves the same. With IGNORE NAV a missing or null numeric cell counts as 0.
enum class ToraNavOption { None, IgnoreNav, KeepNav };
// UNIQUE DIMENSION demands that partition and dimension columns identify each cell; UNIQUE SINGLE
// REFERENCE demands uniqueness only for the single cells that rules read on their right side.
enum class ToraUniqueOption { None, UniqueDimension, UniqueSingleReference };

// The same node type serves the whole clause, a reference model and the main model, so a change to
// it shows in all three places.
class ToraSQLModelCellReferenceOptions : public TastNode {
    AST_NODE(ToraSQLModelCellReferenceOptions, TastNode, NavOption, UniqueOption);

    void DoBuildSQL(TSQLWriter out) const override;

    ToraNavOption NavOption = ToraNavOption::None;
    ToraUniqueOption UniqueOption = ToraUniqueOption::None;
};

// There is no None here: a query without RETURN ROWS has no ToraSQLModelReturnRowsClause node, and
// ToraSQLModelClause::ReturnRows stays null.
enum class ToraReturnRows { All, Updated };

class ToraSQLModelReturnRowsClause : public TastNode {
    AST_NODE(ToraSQLModelReturnRowsClause, TastNode, ReturnRows);

    void DoBuildSQL(TSQLWriter out) const override;

    ToraReturnRows ReturnRows = ToraReturnRows::All;
};

// A dimension or a measure.
class ToraSQLModelColumn : public TastNode {
    AST_NODE(ToraSQLModelColumn, TastNode, Expression, Alias);

    // The alias follows the expression without AS, so a measure built from sum(x) and s reads
    // sum(x) s.
    void DoBuildSQL(TSQLWriter out) const override { out.Node(Expression).Spaced(Alias); }

    TSQLExpressionPtr Expression;
    std::unique_ptr<TSQLAliasExpressionAlias> Alias;
};

// One list type holds both dimensions and measures; only the field of ToraSQLModelColumnClauses
// that owns the list tells which it is.
class ToraSQLModelColumnsList : public TSQLExpressionsList {
    AST_NODE(ToraSQLModelColumnsList, TSQLExpressionsList);
};

// Oracle expects the order PARTITION BY, DIMENSION BY, MEASURES, and the fields stand in that
// order. The partition part is optional in Oracle, while dimensions and measures are required.
class ToraSQLModelColumnClauses : public TastNode {
    AST_NODE(ToraSQLModelColumnClauses, TastNode, QueryPartition, PartitionAlias, Dimensions, Measures);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<ToraSQLQueryPartitionClause> QueryPartition;
    // Belongs to the partition clause but is kept beside it, because ToraSQLQueryPartitionClause
    // writes nothing beyond its list.
    std::unique_ptr<TastTokenIdentifier> PartitionAlias;
    std::unique_ptr<ToraSQLModelColumnsList> Dimensions;
    std::unique_ptr<ToraSQLModelColumnsList> Measures;
};

// The left side of a rule. Its items are one condition or expression for each dimension.
class ToraSQLModelCellAssignment : public TastNodeWithList {
    AST_NODE(ToraSQLModelCellAssignment, TastNodeWithList, Measure);

    // The bracket follows the measure directly. With Measure sales and the items 'Bolt' and 2001,
    // the cell reads sales['Bolt', 2001], and the position of an item decides which dimension it
    // addresses.
    void DoBuildSQL(TSQLWriter out) const override { out.Node(Measure).Text("[").List(Items).Text("]"); }

    std::unique_ptr<TSQLObjectColumn> Measure;
};

// On a single rule, None leaves the choice to the mode of the whole rules clause, and any other
// value overrides it for that rule. UPDATE changes existing cells only, while the two UPSERT modes
// can also create cells.
enum class ToraUpdateMode { None, Update, Upsert, UpsertAll };
// SEQUENTIAL applies the rules as they are listed, so the order of the items in the rules clause
// carries meaning. AUTOMATIC lets Oracle order them by their dependencies.
enum class ToraOrderMode { None, Automatic, Sequential };

// One assignment, such as UPDATE s[ANY] ORDER BY y = s[CV() - 1]: the mode comes first, then the
// target cell, then the order, then the value after the equals sign.
class ToraSQLModelRuleItem : public TastNode {
    AST_NODE(ToraSQLModelRuleItem, TastNode, UpdateMode, CellAssignment, OrderBy, Expression);

    void DoBuildSQL(TSQLWriter out) const override;

    ToraUpdateMode UpdateMode = ToraUpdateMode::None;
    std::unique_ptr<ToraSQLModelCellAssignment> CellAssignment;
    // Matters when the left side addresses several cells and the value of one depends on another,
    // since it fixes the order in which they are computed.
    std::unique_ptr<TSQLOrderByClause> OrderBy;
    TSQLExpressionPtr Expression;
};

// Its items are the rules.
class ToraSQLModelRulesClause : public TastNodeWithList {
    AST_NODE(ToraSQLModelRulesClause, TastNodeWithList, UpdateMode, OrderMode, IterateCount, UntilCondition);

    void DoBuildSQL(TSQLWriter out) const override;

    // The default for rules whose own UpdateMode is None.
    ToraUpdateMode UpdateMode = ToraUpdateMode::None;
    ToraOrderMode OrderMode = ToraOrderMode::None;
    // The number in ITERATE (n), null when the rules run once. It stays a token, so the node does
    // not convert it to an integer.
    std::unique_ptr<TastTokenNumber> IterateCount;
    // Oracle accepts UNTIL only after ITERATE, so a condition here needs IterateCount as well. It
    // is tested after each round and can end the loop before the count is reached.
    TSQLExpressionPtr UntilCondition;
};

// A model that the rules can only read.
class ToraSQLModelReference : public TastNode {
    AST_NODE(ToraSQLModelReference, TastNode, ModelName, SubQuery, ColumnClauses, CellReferenceOptions);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenIdentifier> ModelName;
    // The rows of a reference model come from this query of its own; the main model has no such
    // field because it works on the rows of the SELECT around it.
    std::unique_ptr<TSQLSubSelectStatement> SubQuery;
    std::unique_ptr<ToraSQLModelColumnClauses> ColumnClauses;
    std::unique_ptr<ToraSQLModelCellReferenceOptions> CellReferenceOptions;
};

// Differs from a reference model in owning rules and in having no subquery.
class ToraSQLModelMain : public TastNode {
    AST_NODE(ToraSQLModelMain, TastNode, ModelName, ColumnClauses, CellReferenceOptions, RulesClause);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenIdentifier> ModelName;
    std::unique_ptr<ToraSQLModelColumnClauses> ColumnClauses;
    std::unique_ptr<ToraSQLModelCellReferenceOptions> CellReferenceOptions;
    std::unique_ptr<ToraSQLModelRulesClause> RulesClause;
};

// The whole clause. Its items are the reference models.
class ToraSQLModelClause : public TSQLReshapingClause {
    AST_NODE(ToraSQLModelClause, TSQLReshapingClause, CellReferenceOptions, ReturnRows, MainModel);

    void DoBuildSQL(TSQLWriter out) const override;

    // These options apply to the clause as a whole; a model can state its own in its
    // CellReferenceOptions.
    std::unique_ptr<ToraSQLModelCellReferenceOptions> CellReferenceOptions;
    std::unique_ptr<ToraSQLModelReturnRowsClause> ReturnRows;
    std::unique_ptr<ToraSQLModelMain> MainModel;
};
