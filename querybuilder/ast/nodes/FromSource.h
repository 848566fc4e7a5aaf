#pragma once

#include "querybuilder/ast/nodes/Aliases.h"
#include "querybuilder/ast/nodes/BoundNames.h"
#include "querybuilder/ast/nodes/ExpressionItem.h"
#include "querybuilder/ast/nodes/JoinKinds.h"
#include "querybuilder/ast/nodes/OfferedFields.h"

class TvqMetadataObject;
class TvqQueryBuilderControlOwner;

// One item of a FROM clause. It writes itself in full there, and as the reference that qualifies its columns elsewhere.
class TSQLFromSource : public TastNode {
    AST_NODE(TSQLFromSource, TastNode, ModelObject, metadataObject_, Fields, JoinKind, JoinCondition, Alias);

    // Null unless the context's metadata container still holds the object.
    TvqMetadataObject* GetMetadataObject() const;
    void SetMetadataObject(TvqMetadataObject* object);
    // These are null where the source has none.
    const TastTokenIdentifier* GetAliasName() const { return Alias ? Alias->Alias.get() : nullptr; }
    virtual TSQLDatabaseObject* GetOwnName() const { return nullptr; }

    // The alias, else the source itself. False when it wrote nothing, so that the columns go unqualified.
    virtual bool BuildReference(TSQLWriter out) const;
    // What follows a qualified column: the database link.
    virtual void BuildReferenceSuffix(TSQLWriter) const {}
    virtual void BuildSource(TSQLWriter out) const = 0;
    virtual void BuildAlias(TSQLWriter out) const { out.Spaced(Alias); }
    void DoBuildSQL(TSQLWriter out) const override;
    QString GetSourceSQL(TSQLBuilder& builder) const;

    // Fills Fields. Without a better way it asks the server for the columns of the source's text.
    virtual void LoadFields();

    // The object of the query model that shows this source.
    TWeakRef<TvqQueryBuilderControlOwner> ModelObject;
    TastOfferedFields Fields{Context()};
    std::unique_ptr<TSQLJoinKind> JoinKind;  // null for the first source of a group, and after a comma
    TSQLExpressionPtr JoinCondition;
    std::unique_ptr<TSQLAliasObjectAlias> Alias;

protected:
    bool WorksOffline() const;
    // For a source that columns can name only by an alias.
    bool BuildAliasReference(TSQLWriter out) const;

private:
    TWeakRef<TvqMetadataObject> metadataObject_;
};

// Sources joined in order. Inside another group it is written in brackets.
class TSQLFromGroup : public TSQLFromSource, public TastList<TSQLFromSource> {
    AST_NODE(TSQLFromGroup, TSQLFromSource, Items);

    // The sources that are no groups, those of nested groups included, in order.
    std::vector<TSQLFromSource*> GetAllSources() const;

    void BuildSource(TSQLWriter out) const override { BuildSQL(out); }
    void DoBuildSQL(TSQLWriter out) const override;
    void LoadFields() override { Fields.Clear(); }
};

class TSQLFromClause : public TSQLFromGroup {
    AST_NODE(TSQLFromClause, TSQLFromGroup);
};
