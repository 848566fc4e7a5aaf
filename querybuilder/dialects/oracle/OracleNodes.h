/*
 * Defines the tree nodes for what Oracle adds to a SELECT outside the MODEL clause. Some are
 * clauses, some are sources for the FROM list, and four are extenders, which hold the extra
 * clauses for a common node instead of deriving from it. An extender's BuildSQL receives the node
 * it extends and writes both together. That way the common nodes need no Oracle fields, and a
 * clause that is absent is simply a null pointer in its extender.
 */
#pragma once

#include "querybuilder/ast/nodes/FromSources.h"

// With None neither keyword is written, and Oracle then waits for locked rows without a limit.
// Only Wait makes use of the WaitTime below.
enum class ToraWaitMode { None, NoWait, Wait };

// Its items are the columns after OF.
class ToraSQLForUpdateClause : public TastNodeWithList {
    AST_NODE(ToraSQLForUpdateClause, TastNodeWithList, WaitMode, WaitTime);

    void DoBuildSQL(TSQLWriter out) const override;

    ToraWaitMode WaitMode = ToraWaitMode::None;
    QString WaitTime;  // the seconds, as they were written
};

// START WITH is written first, whichever order the text had.
class ToraSQLHierarchicalQueryClause : public TastNode {
    AST_NODE(ToraSQLHierarchicalQueryClause, TastNode, StartWith, ConnectBy, NoCycle);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr StartWith;
    TSQLExpressionPtr ConnectBy;
    // Written right after CONNECT BY. It makes Oracle return rows even when the data contains a
    // loop, instead of failing.
    bool NoCycle = false;
};

enum class ToraRestrictionKind { ReadOnly, CheckOption };

// Shared by two extenders: one for a subquery in FROM, the other for the statement at the top.
class ToraSQLSubQueryRestrictionClause : public TastNode {
    AST_NODE(ToraSQLSubQueryRestrictionClause, TastNode, RestrictionKind, ConstraintName);

    void DoBuildSQL(TSQLWriter out) const override;

    // ReadOnly is the default, so a parser that meets WITH CHECK OPTION has to set the kind
    // explicitly.
    ToraRestrictionKind RestrictionKind = ToraRestrictionKind::ReadOnly;
    TSQLExpressionPtr ConstraintName;  // the grammar reads a condition there
};

enum class ToraPartitionKind { Partition, SubPartition };

// The partition that a table reference is confined to.
class ToraSQLPartitionClause : public TastNode {
    AST_NODE(ToraSQLPartitionClause, TastNode, PartitionKind, PartitionName);

    void DoBuildSQL(TSQLWriter out) const override;

    // Selects only the keyword; partition and subpartition names are both held in PartitionName.
    ToraPartitionKind PartitionKind = ToraPartitionKind::Partition;
    std::unique_ptr<TastTokenIdentifier> PartitionName;
};

class ToraSQLSampleClause : public TastNode {
    AST_NODE(ToraSQLSampleClause, TastNode, Block, Percent, Seed);

    void DoBuildSQL(TSQLWriter out) const override;

    // Samples whole data blocks instead of single rows.
    bool Block = false;
    // Kept as text, like Seed, so a value such as 0.5 is written again without rounding or
    // reformatting.
    QString Percent;
    QString Seed;  // empty without SEED
};

// A collection used as a row source. The expression goes into the brackets of TABLE(...), and only
// BuildSource is overridden, so the alias is left to the base class.
class ToraSQLFromCollection : public TSQLFromSource {
    AST_NODE(ToraSQLFromCollection, TSQLFromSource, CollectionExpression);

    void BuildSource(TSQLWriter out) const override { out.Keyword("Table").Bracketed(CollectionExpression); }

    TSQLExpressionPtr CollectionExpression;
};

// A view without its sub-views.
class ToraSQLFromObjectOnly : public TSQLFromObject {
    AST_NODE(ToraSQLFromObjectOnly, TSQLFromObject);

    void BuildSource(TSQLWriter out) const override;
};

// Holds the restriction that belongs inside the brackets of a subquery in FROM, not after its
// alias.
class ToraSQLFromQueryExtender : public TastExtender {
    AST_NODE(ToraSQLFromQueryExtender, TastExtender, Restriction);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<ToraSQLSubQueryRestrictionClause> Restriction;
};

// Partition and Sample are independent, and either may be null. Both end up between the object
// name and its alias.
class ToraSQLFromObjectExtender : public TastExtender {
    AST_NODE(ToraSQLFromObjectExtender, TastExtender, Partition, Sample);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<ToraSQLPartitionClause> Partition;
    std::unique_ptr<ToraSQLSampleClause> Sample;
};

// For one SELECT.
class ToraSQLSubQueryExtender : public TastExtender {
    AST_NODE(ToraSQLSubQueryExtender, TastExtender, HierarchicalQuery, ModelClause);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<ToraSQLHierarchicalQueryClause> HierarchicalQuery;
    // Held through the base node type, so this header does not depend on the MODEL nodes.
    TastNodePtr ModelClause;
};

// For the statement at the top only.
class ToraSQLSelectStatementExtender : public TastExtender {
    AST_NODE(ToraSQLSelectStatementExtender, TastExtender, ForUpdate, Restriction);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<ToraSQLForUpdateClause> ForUpdate;
    std::unique_ptr<ToraSQLSubQueryRestrictionClause> Restriction;
};
