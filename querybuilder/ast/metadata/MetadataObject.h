#pragma once

#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/metadata/MetadataName.h"
#include "querybuilder/ast/metadata/MetadataParameter.h"
#include "querybuilder/ast/metadata/MetadataRelation.h"

class TSQLBuilder;
class TSQLFromSource;
class TvqMetadataContainer;
enum class TvqObjectPrefixSkipping;

enum class TvqMetadataKind { Table, View, Procedure, Synonym };

// A database object that a query can use. With an expression it is virtual: a FROM source that stands in for it.
class TvqMetadataObject : public TvqMetadataBase {
public:
    // The container, which may be null, is told of changes; AddObject puts the object into it.
    TvqMetadataObject(TvqMetadataContainer* container, TvqBaseSQLContext& context);
    ~TvqMetadataObject() override;

    virtual TvqMetadataKind Kind() const = 0;
    virtual void Assign(const TvqMetadataObject& source);
    TvqMetadataContainer* Container() const { return container_; }

    const TastTokenIdentifier& Link() const { return name_.Link(); }
    const TSQLQualifiedName& Database() const { return name_.Database(); }
    const TastTokenIdentifier& Schema() const { return name_.Schema(); }
    const TastTokenIdentifier& Name() const { return name_.Name(); }
    const TSQLQualifiedName& FullName() const { return name_.FullName(); }
    const QString& AltName() const { return altName_; }
    // Each copies its argument; null clears the part.
    void SetLink(const TastTokenIdentifier* link);
    void SetDatabase(const TSQLQualifiedName* database);
    void SetSchema(const TastTokenIdentifier* schema);
    void SetName(const TastTokenIdentifier* name);
    void SetAltName(const QString& text);

    QString GetNameStr() const;
    QString GetSchemaStr() const;
    QString GetQualifiedNameStr() const;
    // The name to write into SQL. A default prefix is left out only when the shorter name still means this object.
    std::unique_ptr<TSQLQualifiedName> BuildQualifiedName(bool withDatabase, bool withSchema, bool withName,
                                                          TvqObjectPrefixSkipping prefixSkipping) const;
    QString BuildNameSQL(bool withDatabase, bool withSchema, bool withName, TSQLBuilder& builder) const;

    const QString& Expression() const { return expression_; }
    TSQLFromSource* ExpressionSource() const { return expressionSource_.get(); }
    // Raises EvqSQLError, and then changes nothing.
    void SetExpression(const QString& text);

    // For a synonym whose target is known, these are the target's lists.
    TvqMetadataFieldsList& GetFields() const { return *Resolved().fields_; }
    TvqMetadataRelationsList& GetRelations() const { return *Resolved().relations_; }
    // The object whose lists those are: this one, or the end of a chain of synonyms.
    const TvqMetadataObject& Resolved() const;

    // Loads the fields unless they are loaded.
    void LoadMetadata();
    // SQL that gives the object's columns and no rows; empty when there is none. Empty fields mean all of them.
    virtual QString GetFieldsQuery(const QString& fields) const;

    bool System = false;
    bool Visible = true;
    QString Description;
    QString LongDescription;

private:
    void NameChanged();
    void LoadKindMetadata();
    void LoadFieldsOfExpression();

    TvqMetadataContainer* container_;
    TvqMetadataName name_;
    QString altName_;
    QString expression_;
    std::unique_ptr<TSQLFromSource> expressionSource_;
    std::unique_ptr<TvqMetadataFieldsList> fields_;
    std::unique_ptr<TvqMetadataRelationsList> relations_;
    bool loading_ = false;
};

class TvqMetadataTable : public TvqMetadataObject {
public:
    using TvqMetadataObject::TvqMetadataObject;
    TvqMetadataKind Kind() const override { return TvqMetadataKind::Table; }
};

class TvqMetadataView : public TvqMetadataObject {
public:
    using TvqMetadataObject::TvqMetadataObject;
    TvqMetadataKind Kind() const override { return TvqMetadataKind::View; }
};

class TvqMetadataProcedure : public TvqMetadataObject {
public:
    using TvqMetadataObject::TvqMetadataObject;
    TvqMetadataKind Kind() const override { return TvqMetadataKind::Procedure; }
    void Assign(const TvqMetadataObject& source) override;
    QString GetFieldsQuery(const QString& fields) const override;

    TvqMetadataParametersList Parameters{this, Context()};
};

// Another name for an object. The target is looked up at every use.
class TvqMetadataSynonym : public TvqMetadataObject {
public:
    using TvqMetadataObject::TvqMetadataObject;
    TvqMetadataKind Kind() const override { return TvqMetadataKind::Synonym; }
    void Assign(const TvqMetadataObject& source) override;

    const TSQLQualifiedName& RefDatabase() const { return target_.Database(); }
    const TastTokenIdentifier& RefSchema() const { return target_.Schema(); }
    const TastTokenIdentifier& RefName() const { return target_.Name(); }
    const TSQLQualifiedName& RefFullName() const { return target_.FullName(); }
    std::unique_ptr<TSQLQualifiedName> RefShortName() const;
    // Each copies its argument; null clears the part.
    void SetRefDatabase(const TSQLQualifiedName* database);
    void SetRefSchema(const TastTokenIdentifier* schema);
    void SetRefName(const TastTokenIdentifier* name);

    // Null when the container does not hold it.
    TvqMetadataObject* GetReferencedObject() const;

private:
    TvqMetadataName target_{Context()};
};

// A new object for the container. It is not yet in it.
std::unique_ptr<TvqMetadataObject> CreateMetadataObject(TvqMetadataKind kind, TvqMetadataContainer& container);
