/*
 * Names, copies and loads database objects. A changed name goes through NameChanged, which informs
 * the container before the change is reported. LoadMetadata fills an object on demand: from its
 * expression if it has one, through the final target if it is a synonym, and otherwise by the
 * syntax provider. Synonyms store only the name of their target and look it up in the container
 * whenever it is needed, so the result depends on what the container holds at that time.
 */
#include "querybuilder/ast/metadata/MetadataObject.h"

#include <QScopedValueRollback>
#include <QStringList>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/FromSource.h"
#include "querybuilder/ast/text/SQLBuilder.h"

namespace {

// The static cast relies on the kind: an object that reports Synonym must be a TvqMetadataSynonym.
TvqMetadataObject* TargetOf(const TvqMetadataObject& object) {
    return object.Kind() == TvqMetadataKind::Synonym
               ? static_cast<const TvqMetadataSynonym&>(object).GetReferencedObject()
               : nullptr;
}

// Null for an object that is no synonym, for an unknown target, and for synonyms that lead in a circle.
TvqMetadataObject* FinalTargetOf(const TvqMetadataObject& object) {
    // Holds the targets met so far. If A leads to B and B to C, the result is C. If B leads back
    // to A, the chain grows to B, A, and meeting B again ends the search with null.
    std::vector<TvqMetadataObject*> chain;
    for (TvqMetadataObject* target = TargetOf(object); target; target = TargetOf(*target)) {
        if (std::ranges::count(chain, target) > 0)
            return nullptr;
        chain.push_back(target);
    }
    return chain.empty() ? nullptr : chain.back();
}

}  // namespace

TvqMetadataObject::TvqMetadataObject(TvqMetadataContainer* container, TvqBaseSQLContext& context)
    : TvqMetadataBase(container, context),
      container_(container),
      name_(context),
      fields_(std::make_unique<TvqMetadataFieldsList>(this, context)),
      relations_(std::make_unique<TvqMetadataRelationsList>(this, context)) {}

TvqMetadataObject::~TvqMetadataObject() = default;

void TvqMetadataObject::Assign(const TvqMetadataObject& source) {
    // The name and the expression are copied directly and not through their setters, so nothing is
    // parsed again and NameChanged runs once, after all the rest is in place.
    Update([&] {
        name_.Assign(source.name_);
        altName_ = source.altName_;
        expression_ = source.expression_;
        expressionSource_ = source.expressionSource_ ? CloneNode(*source.expressionSource_, Context()) : nullptr;
        System = source.System;
        Visible = source.Visible;
        Description = source.Description;
        LongDescription = source.LongDescription;
        fields_->Assign(source.GetFields());
        relations_->Assign(source.GetRelations());
        NameChanged();
    });
}

void TvqMetadataObject::SetLink(const TastTokenIdentifier* link) {
    name_.SetLink(link);
    NameChanged();
}

void TvqMetadataObject::SetDatabase(const TSQLQualifiedName* database) {
    name_.SetDatabase(database);
    NameChanged();
}

void TvqMetadataObject::SetSchema(const TastTokenIdentifier* schema) {
    name_.SetSchema(schema);
    NameChanged();
}

void TvqMetadataObject::SetName(const TastTokenIdentifier* name) {
    name_.SetName(name);
    NameChanged();
}

void TvqMetadataObject::SetAltName(const QString& text) {
    if (text == altName_)
        return;
    altName_ = text;
    NameChanged();
}

void TvqMetadataObject::NameChanged() {
    // The container comes first, so that it knows the new name before Changed is called. An object
    // without a container has nobody to inform.
    if (container_)
        container_->ObjectRenamed(*this);
    Changed();
}

QString TvqMetadataObject::GetNameStr() const {
    return Name().Text;
}

QString TvqMetadataObject::GetSchemaStr() const {
    return Schema().Text;
}

QString TvqMetadataObject::GetQualifiedNameStr() const {
    return FullName().GetSQL();
}

std::unique_ptr<TSQLQualifiedName> TvqMetadataObject::BuildQualifiedName(bool withDatabase, bool withSchema,
                                                                         bool withName,
                                                                         TvqObjectPrefixSkipping prefixSkipping) const {
    using enum TvqObjectPrefixSkipping;
    // A link rules out shortening, whatever the defaults are. The lambda below uses the container
    // unchecked, so it may be called only after maySkip has proved true.
    const bool maySkip = container_ && Link().IsEmpty() && prefixSkipping != opsSkipNone;
    const auto keepsMeaning = [&](bool keepSchema) {
        return container_->CanShorten(FullName(), *name_.Compose(false, keepSchema, true, false));
    };
    // Take shop.dbo.orders with shop and dbo as defaults and opsSkipAll. The database goes if the
    // container agrees that dbo.orders means the same object, then the schema goes if orders alone
    // does too. If only the first holds, the result is dbo.orders.
    const bool skipDatabase =
        !withDatabase || Database().GetCount() == 0 ||
        (maySkip && Context().SameQualifiedName(Database(), container_->DefaultDatabase()) && keepsMeaning(true));
    // The schema may go only when the database is gone as well; otherwise the database would stand
    // right before the name, in the place of a schema.
    const bool skipSchema = maySkip && prefixSkipping == opsSkipAll && skipDatabase &&
                            container_->DefaultSchemas().ContainsIdentifier(Schema()) && keepsMeaning(false);
    // The link has no switch of its own: it is kept or dropped with withDatabase.
    return name_.Compose(!skipDatabase, withSchema && !skipSchema, withName, withDatabase);
}

QString TvqMetadataObject::BuildNameSQL(bool withDatabase, bool withSchema, bool withName, TSQLBuilder& builder) const {
    return GetNodeSQL(*BuildQualifiedName(withDatabase, withSchema, withName, builder.ObjectPrefixSkipping), builder);
}

void TvqMetadataObject::SetExpression(const QString& text) {
    if (text == expression_)
        return;
    // Parsing comes before the text is stored, so when it raises, the old text and its source stay
    // together.
    expressionSource_ = text.isEmpty() ? nullptr : Context().ParseFromObject(text);
    expression_ = text;
}

// Gives the object itself when it is no synonym, or when its chain has no known end.
const TvqMetadataObject& TvqMetadataObject::Resolved() const {
    const TvqMetadataObject* target = FinalTargetOf(*this);
    return target ? *target : *this;
}

void TvqMetadataObject::LoadMetadata() {
    // Virtual objects may be defined by each other; the one that is met again offers no fields.
    if (GetFields().Loaded || loading_)
        return;
    // The flag is restored even when loading raises, so a later call can try again.
    const QScopedValueRollback loading(loading_, true);
    Update([&] {
        if (container_ && container_->OnObjectMetadataLoading)
            container_->OnObjectMetadataLoading(*this);
        if (expressionSource_)
            LoadFieldsOfExpression();
        else
            LoadKindMetadata();
        // Not reached when loading raises, so this handler sees only objects whose load went
        // through.
        if (container_ && container_->OnObjectMetadataLoaded)
            container_->OnObjectMetadataLoaded(*this);
    });
}

void TvqMetadataObject::LoadKindMetadata() {
    // A synonym passes the load on to its final target, which remembers for itself whether it was
    // loaded. With an unknown or circular target, the synonym is given to the syntax provider like
    // any other object.
    if (TvqMetadataObject* target = FinalTargetOf(*this))
        target->LoadMetadata();
    else
        Context().RequireSyntaxProvider().LoadObjectMetadata(Context(), *this);
}

void TvqMetadataObject::LoadFieldsOfExpression() {
    // Must run before the source's Fields are copied below.
    expressionSource_->PrepareAndFixup();
    TvqMetadataFieldsList& fields = GetFields();
    fields.Assign(*expressionSource_->Fields);
    // Goes backwards so that a deletion does not move fields still to be checked: deleting index 2
    // leaves 1 and 0 where they were.
    for (int i = fields.GetCount(); i-- > 0;) {
        if (fields.GetField(i).IsVirtualCalculatedField())
            fields.Delete(i);
    }
}

QString TvqMetadataObject::GetFieldsQuery(const QString& fields) const {
    return Context().RequireSyntaxProvider().GetFieldsQuery(fields, FullName().GetServerSQL());
}

void TvqMetadataProcedure::Assign(const TvqMetadataObject& source) {
    Update([&] {
        TvqMetadataObject::Assign(source);
        // The source may be of another kind; the parameters then stay as they are.
        if (const auto* procedure = dynamic_cast<const TvqMetadataProcedure*>(&source))
            Parameters.Assign(procedure->Parameters);
    });
}

QString TvqMetadataProcedure::GetFieldsQuery(const QString& fields) const {
    // Until the parameters are loaded, the number of arguments is unknown, and the empty text says
    // that there is no query.
    if (!Parameters.Loaded)
        return {};
    // Each parameter is passed as null: three give null,null,null and none gives an empty argument
    // list.
    return Context().RequireSyntaxProvider().GetProcedureFieldsQuery(
        fields, FullName().GetServerSQL(), QStringList(Parameters.GetCount(), "null").join(','));
}

void TvqMetadataSynonym::Assign(const TvqMetadataObject& source) {
    Update([&] {
        TvqMetadataObject::Assign(source);
        if (const auto* synonym = dynamic_cast<const TvqMetadataSynonym*>(&source))
            target_.Assign(synonym->target_);
    });
}

std::unique_ptr<TSQLQualifiedName> TvqMetadataSynonym::RefShortName() const {
    return target_.Compose(false, true, true, false);
}

void TvqMetadataSynonym::SetRefDatabase(const TSQLQualifiedName* database) {
    // Changing the target calls Changed and not NameChanged, because the synonym's own name stays
    // the same.
    target_.SetDatabase(database);
    Changed();
}

void TvqMetadataSynonym::SetRefSchema(const TastTokenIdentifier* schema) {
    target_.SetSchema(schema);
    Changed();
}

void TvqMetadataSynonym::SetRefName(const TastTokenIdentifier* name) {
    target_.SetName(name);
    Changed();
}

TvqMetadataObject* TvqMetadataSynonym::GetReferencedObject() const {
    // Null without a container, without a target name, or when the container finds no such object.
    return Container() && !RefName().IsEmpty() ? Container()->FindObject(RefName(), RefSchema(), &RefDatabase())
                                               : nullptr;
}

// The container becomes the owner passed to the object, but the object is not added to it here;
// the caller holds it. A table is made after the switch, which also covers a value outside the
// enum.
std::unique_ptr<TvqMetadataObject> CreateMetadataObject(TvqMetadataKind kind, TvqMetadataContainer& container) {
    switch (kind) {
    case TvqMetadataKind::Table: break;
    case TvqMetadataKind::View: return std::make_unique<TvqMetadataView>(&container, container.Context());
    case TvqMetadataKind::Procedure: return std::make_unique<TvqMetadataProcedure>(&container, container.Context());
    case TvqMetadataKind::Synonym: return std::make_unique<TvqMetadataSynonym>(&container, container.Context());
    }
    return std::make_unique<TvqMetadataTable>(&container, container.Context());
}
