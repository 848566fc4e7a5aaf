/*
 * Keeps the parts of an object's name together with the qualified name made from them. The parts
 * are allocated once and then changed in place, so a missing part is an empty one and not a null
 * pointer. Each setter copies its argument and has Compose build the full name anew; a part
 * changed without UpdateFullName would leave the full name out of date.
 */
#include "querybuilder/ast/metadata/MetadataName.h"

#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

std::unique_ptr<TastTokenIdentifier> CopyOf(const TastTokenIdentifier& identifier, TvqBaseSQLContext& context) {
    return std::make_unique<TastTokenIdentifier>(context, identifier.Text, identifier.CaseSensitive);
}

// Writes into the existing identifier, so references handed out by the getters stay valid. Without
// a source, the case flag is cleared along with the text.
void CopyOrClear(TastTokenIdentifier& target, const TastTokenIdentifier* source) {
    target.Text = source ? source->Text : QString();
    target.CaseSensitive = source && source->CaseSensitive;
}

}  // namespace

TvqMetadataName::TvqMetadataName(TvqBaseSQLContext& context)
    : context_(context),
      link_(std::make_unique<TastTokenIdentifier>(context)),
      database_(std::make_unique<TSQLQualifiedName>(context)),
      schema_(std::make_unique<TastTokenIdentifier>(context)),
      name_(std::make_unique<TastTokenIdentifier>(context)),
      fullName_(std::make_unique<TSQLQualifiedName>(context)) {}

TvqMetadataName::~TvqMetadataName() = default;

void TvqMetadataName::Assign(const TvqMetadataName& source) {
    CopyOrClear(*link_, source.link_.get());
    CopyOrClear(*schema_, source.schema_.get());
    CopyOrClear(*name_, source.name_.get());
    // SetDatabase comes last because it also rebuilds the full name, which then takes in the three
    // parts copied above.
    SetDatabase(source.database_.get());
}

void TvqMetadataName::SetLink(const TastTokenIdentifier* link) {
    CopyOrClear(*link_, link);
    UpdateFullName();
}

void TvqMetadataName::SetDatabase(const TSQLQualifiedName* database) {
    if (IsQualifiedNameEmpty(database))
        database_->Clear();
    else
        database_->Assign(*database);
    UpdateFullName();
}

void TvqMetadataName::SetSchema(const TastTokenIdentifier* schema) {
    CopyOrClear(*schema_, schema);
    UpdateFullName();
}

void TvqMetadataName::SetName(const TastTokenIdentifier* name) {
    CopyOrClear(*name_, name);
    UpdateFullName();
}

std::unique_ptr<TSQLQualifiedName> TvqMetadataName::Compose(bool withDatabase, bool withSchema, bool withName,
                                                            bool withLink) const {
    auto name = std::make_unique<TSQLQualifiedName>(context_);
    // The parts are appended from the outermost inwards. An empty schema is left out, but the name
    // is appended even when it is empty. Database shop, no schema and name orders give the two
    // parts shop and orders.
    if (withDatabase)
        name->AppendName(*database_);
    if (withSchema && !schema_->IsEmpty())
        name->AppendPart(CopyOf(*schema_, context_));
    if (withName)
        name->AppendPart(CopyOf(*name_, context_));
    if (withLink && !link_->IsEmpty())
        name->LinkPart = CopyOf(*link_, context_);
    return name;
}

// In place, since callers keep references to the full name.
void TvqMetadataName::UpdateFullName() {
    const auto composed = Compose(true, true, true, true);
    // Compose made copies of its own, so their ownership can simply be moved over.
    fullName_->Items = std::move(composed->Items);
    fullName_->LinkPart = std::move(composed->LinkPart);
}
