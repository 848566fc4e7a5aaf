#include "querybuilder/ast/metadata/MetadataRelation.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

TvqMetadataQualifiedNamesList::TvqMetadataQualifiedNamesList(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context)
    : TvqMetadataBase(owner, context) {}

TvqMetadataQualifiedNamesList::~TvqMetadataQualifiedNamesList() = default;

void TvqMetadataQualifiedNamesList::Assign(const TvqMetadataQualifiedNamesList& source) {
    if (&source == this)
        return;
    Update([&] {
        Clear();
        for (const auto& name : source)
            Add(*name);
    });
}

int TvqMetadataQualifiedNamesList::IndexOfName(const TSQLQualifiedName& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (Context().SameQualifiedName(GetItem(i), name))
            return i;
    }
    return -1;
}

bool TvqMetadataQualifiedNamesList::SameNames(const TvqMetadataQualifiedNamesList& other) const {
    return std::ranges::equal(names_, other.names_,
                              [&](const auto& a, const auto& b) { return Context().SameQualifiedName(*a, *b); });
}

void TvqMetadataQualifiedNamesList::Add(const TSQLQualifiedName& name) {
    names_.push_back(CloneNode(name, Context()));
    Changed();
}

void TvqMetadataQualifiedNamesList::AddIdentifier(const TastTokenIdentifier& identifier) {
    names_.push_back(std::make_unique<TSQLQualifiedName>(Context()));
    names_.back()->AppendIdentifier(identifier.Text, identifier.CaseSensitive);
    Changed();
}

void TvqMetadataQualifiedNamesList::Clear() {
    names_.clear();
    Changed();
}

TvqMetadataRelation::TvqMetadataRelation(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context)
    : TvqMetadataBase(owner, context), KeyFields(this, context), ChildFields(this, context), child_(context) {}

void TvqMetadataRelation::Assign(const TvqMetadataRelation& source) {
    Update([&] {
        IsForeignKey = source.IsForeignKey;
        KeyFields.Assign(source.KeyFields);
        ChildFields.Assign(source.ChildFields);
        child_.Assign(source.child_);
        KeyCardinality = source.KeyCardinality;
        ChildCardinality = source.ChildCardinality;
    });
}

void TvqMetadataRelation::SetChildDatabase(const TSQLQualifiedName* database) {
    child_.SetDatabase(database);
    Changed();
}

void TvqMetadataRelation::SetChildSchema(const TastTokenIdentifier* schema) {
    child_.SetSchema(schema);
    Changed();
}

void TvqMetadataRelation::SetChildName(const TastTokenIdentifier* name) {
    child_.SetName(name);
    Changed();
}

int TvqMetadataRelationsList::IndexOfRelation(const TvqMetadataRelation& relation) const {
    return IndexWhere([&](const TvqMetadataRelation& other) {
        return Context().SameQualifiedName(other.ChildFullName(), relation.ChildFullName()) &&
               other.KeyFields.SameNames(relation.KeyFields) && other.ChildFields.SameNames(relation.ChildFields);
    });
}
