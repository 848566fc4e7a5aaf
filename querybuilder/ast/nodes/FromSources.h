#pragma once

#include "querybuilder/ast/nodes/Statements.h"

// A table, view or synonym, or the name of a WITH query.
class TSQLFromObject : public TSQLFromSource {
    AST_NODE(TSQLFromObject, TSQLFromSource, WithItem, ObjectName);

    TSQLDatabaseObject* GetOwnName() const override { return ObjectName.get(); }
    bool BuildReference(TSQLWriter out) const override;
    void BuildReferenceSuffix(TSQLWriter out) const override;
    void BuildSource(TSQLWriter out) const override;
    void BuildAlias(TSQLWriter out) const override;
    void LoadFields() override;

    TWeakRef<TSQLWithClauseItem> WithItem;
    std::unique_ptr<TSQLDatabaseObject> ObjectName;
};

// A table function or a procedure with its arguments.
class TSQLFromFunction : public TSQLFromSource {
    AST_NODE(TSQLFromFunction, TSQLFromSource, FunctionName, FunctionArguments);

    TSQLDatabaseObject* GetOwnName() const override { return FunctionName.get(); }
    bool BuildReference(TSQLWriter out) const override { return BuildAliasReference(out); }
    void BuildSource(TSQLWriter out) const override;
    void BuildFunctionName(TSQLWriter out) const;
    void BuildArguments(TSQLWriter out) const;
    QString GetFunctionNameSQL(TSQLBuilder& builder) const;
    void LoadFields() override;

    std::unique_ptr<TSQLDatabaseObject> FunctionName;
    std::unique_ptr<TastNodeWithList> FunctionArguments;

private:
    void QueryFields(TvqMetadataObject* object);
};

// A table function that is built into the dialect.
class TSQLFromBuiltInFunction : public TSQLFromFunction {
    AST_NODE(TSQLFromBuiltInFunction, TSQLFromFunction);
};

// A derived table.
class TSQLFromQuery : public TSQLFromSource {
    AST_NODE(TSQLFromQuery, TSQLFromSource, Statement, ColumnAliases, Lateral);

    bool BuildReference(TSQLWriter out) const override { return BuildAliasReference(out); }
    void BuildSource(TSQLWriter out) const override { out.FromSubQuery(Statement); }
    void DoBuildSQL(TSQLWriter out) const override;
    void LoadFields() override;

    std::unique_ptr<TSQLSubSelectStatement> Statement;
    std::unique_ptr<TastNodeWithList> ColumnAliases;
    bool Lateral = false;  // the statement sees the sources before it
};

// A source that a dialect assembles from tokens and other nodes.
class TSQLFromNodesList : public TSQLFromSource {
    AST_NODE(TSQLFromNodesList, TSQLFromSource, SourceNode, ColumnAliases);

    void BuildSource(TSQLWriter out) const override { out.Node(SourceNode); }
    void DoBuildSQL(TSQLWriter out) const override;
    void LoadFields() override;

    TastNodePtr SourceNode;
    std::unique_ptr<TastNodeWithList> ColumnAliases;
};

// A source that names the object, by its alternate name when it has one.
std::unique_ptr<TSQLFromObject> CreateFromMetadataObject(TvqBaseSQLContext& context, TvqMetadataObject& object,
                                                         const TastTokenIdentifier* alias = nullptr);
