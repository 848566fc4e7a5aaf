#pragma once

#include "querybuilder/ast/metadata/MetadataBase.h"
#include "querybuilder/ast/metadata/MetadataName.h"

// The key or child columns of a relation, or the custom aggregate functions of a connection.
class TvqMetadataQualifiedNamesList : public TvqMetadataBase {
public:
    TvqMetadataQualifiedNamesList(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context);
    ~TvqMetadataQualifiedNamesList() override;

    void Assign(const TvqMetadataQualifiedNamesList& source);

    int GetCount() const { return static_cast<int>(names_.size()); }
    const TSQLQualifiedName& GetItem(int index) const { return *names_.at(index); }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }
    // -1 when there is no such name.
    int IndexOfName(const TSQLQualifiedName& name) const;
    // The same names in the same order.
    bool SameNames(const TvqMetadataQualifiedNamesList& other) const;

    // Both add a copy.
    void Add(const TSQLQualifiedName& name);
    void AddIdentifier(const TastTokenIdentifier& identifier);
    void Clear();

private:
    std::vector<std::unique_ptr<TSQLQualifiedName>> names_;
};

enum class TvqCardinality { None, One, Many };

// A foreign key. It is kept by its key (referenced) object; the child is the object that refers.
class TvqMetadataRelation : public TvqMetadataBase {
public:
    TvqMetadataRelation(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context);

    void Assign(const TvqMetadataRelation& source);

    const TSQLQualifiedName& ChildDatabase() const { return child_.Database(); }
    const TastTokenIdentifier& ChildSchema() const { return child_.Schema(); }
    const TastTokenIdentifier& ChildName() const { return child_.Name(); }
    const TSQLQualifiedName& ChildFullName() const { return child_.FullName(); }
    // Each copies its argument; null clears the part.
    void SetChildDatabase(const TSQLQualifiedName* database);
    void SetChildSchema(const TastTokenIdentifier* schema);
    void SetChildName(const TastTokenIdentifier* name);

    bool IsForeignKey = false;
    TvqProperty<TvqCardinality> KeyCardinality{this, TvqCardinality::One};
    TvqProperty<TvqCardinality> ChildCardinality{this, TvqCardinality::Many};
    // Parallel lists: one entry in each for every pair of columns.
    TvqMetadataQualifiedNamesList KeyFields;
    TvqMetadataQualifiedNamesList ChildFields;

private:
    TvqMetadataName child_;
};

class TvqMetadataRelationsList : public TvqMetadataCollectionBase<TvqMetadataRelation> {
public:
    using TvqMetadataCollectionBase::TvqMetadataCollectionBase;

    TvqMetadataRelation& GetRelation(int index) const { return GetItem(index); }
    // The first relation with the same child and the same pairs of columns in the same order; -1 when there is none.
    int IndexOfRelation(const TvqMetadataRelation& relation) const;
};
