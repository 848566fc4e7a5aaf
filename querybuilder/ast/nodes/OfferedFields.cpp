/*
 * Keeps a field list that is made on first access, and copies, clears or renames it.
 */
#include "querybuilder/ast/nodes/OfferedFields.h"

#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/Aliases.h"

TastOfferedFields::TastOfferedFields(TvqBaseSQLContext& context) : context_(&context) {}

TastOfferedFields::~TastOfferedFields() = default;

TastOfferedFields& TastOfferedFields::operator=(const TastOfferedFields& other) {
    // A source that has not made its list yet only empties this one, without making either.
    if (other.list_)
        (*this)->Assign(*other);
    else
        Clear();
    // Set last, because Clear resets it.
    Complete = other.Complete;
    return *this;
}

TvqMetadataFieldsList& TastOfferedFields::operator*() const {
    if (!list_)
        list_ = std::make_unique<TvqMetadataFieldsList>(nullptr, *context_);
    return *list_;
}

bool TastOfferedFields::IsEmpty() const {
    return !list_ || list_->GetCount() == 0;
}

void TastOfferedFields::Clear() {
    Complete = false;
    if (list_) {
        list_->Loaded = false;
        list_->Clear();
    }
}

// Goes by position: with aliases a, b, c over two fields, the two are renamed and a third is added
// for c. Fields past the last alias are left as they are. An item that is neither an alias
// expression nor a token only clears the field's AltName.
void TastOfferedFields::Rename(const TastNodeWithList* columnAliases) {
    if (!columnAliases)
        return;
    TvqMetadataFieldsList& fields = **this;
    for (int i = 0; i < columnAliases->GetCount(); ++i) {
        TvqMetadataField& field = i < fields.GetCount() ? fields.GetField(i) : fields.Add();
        field.AltName.clear();
        if (const auto* const alias = NodeAs<TSQLAliasExpression>(columnAliases->Items[i]))
            field.SetNameFromAlias(*alias);
        else if (const auto* const token = NodeAs<TastToken>(columnAliases->Items[i]))
            field.SetNameFromToken(*token);
    }
}
