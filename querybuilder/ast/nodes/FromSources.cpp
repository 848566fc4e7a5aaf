/*
 * Writes the concrete kinds of FROM items and finds the fields that they offer. A virtual object
 * may be written as its expression; the source, the alias and the column qualifier all decide this
 * by the same test on the builder, so that they agree. Fields come from a WITH item, from the
 * metadata object, from a subquery's result columns or from a query to the server. For objects and
 * functions the fields also note which object and column they stand for, which feeds the
 * statistics.
 */
#include "querybuilder/ast/nodes/FromSources.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Statistics.h"

namespace {

// The alternate name under which the builder writes the source; empty when it writes the real one.
QString AltNameOf(const TSQLFromSource& source, const TSQLBuilder& builder) {
    const TvqMetadataObject* const object = source.GetMetadataObject();
    return object && builder.UseAltNames ? object->AltName() : QString();
}

// The virtual object that the builder writes as its expression, or null.
const TvqMetadataObject* ExpandedObjectOf(const TSQLFromSource& source, const TSQLBuilder& builder) {
    const TvqMetadataObject* const object = source.GetMetadataObject();
    return object && builder.ExpandVirtualObjects && object->ExpressionSource() ? object : nullptr;
}

// The alias by which an expanded object keeps its name.
std::unique_ptr<TastTokenIdentifier> ExpansionAlias(const TSQLFromSource& source, const TSQLBuilder& builder) {
    // Callers must have checked ExpandedObjectOf first, since the metadata object is used here
    // without a test for null.
    const QString altName = AltNameOf(source, builder);
    return altName.isEmpty() ? CloneNode(source.GetMetadataObject()->Name(), source.Context())
                             : TastTokenIdentifier::CreateParsed(source.Context(), altName);
}

void BuildOwnName(TSQLWriter out, const TSQLFromSource& source, bool withLink) {
    // An alternate name replaces the whole name, so no database link is written after it, whatever
    // withLink says.
    if (const QString altName = AltNameOf(source, out.Builder); !altName.isEmpty()) {
        BuildAltName(out, source.Context(), altName);
    } else if (const TSQLDatabaseObject* const name = source.GetOwnName()) {
        name->BuildSkippingPrefix(out);
        if (withLink)
            name->BuildLinkPart(out);
    }
}

// Each field notes the object and the column that it stands for.
void TakeFieldsOf(TvqMetadataObject& object, TastOfferedFields& fields) {
    const TvqMetadataFieldsList& originals = object.GetFields();
    fields->Assign(originals);
    fields.Complete = !fields.IsEmpty();
    // Assign must come first: the loop pairs the copies with the originals by index.
    for (int i = 0; i < originals.GetCount(); ++i) {
        const TvqMetadataField& field = fields->GetField(i);
        field.StatsObjects().AddObject(&object, object.FullName());
        field.StatsColumns().AddColumn(&object, object.FullName(), &originals.GetField(i), field.Name());
    }
}

// The same for the fields of a source that is known only by its name.
void NoteUsedName(const TSQLFromSource& source) {
    const TSQLQualifiedName* const name = source.GetOwnName();
    if (!name)
        return;
    for (const auto& field : *source.Fields) {
        field->StatsObjects().AddObject(nullptr, *name);
        field->StatsColumns().AddColumn(nullptr, *name, nullptr, field->Name());
    }
}

}  // namespace

bool TSQLFromObject::BuildReference(TSQLWriter out) const {
    if (BuildAliasReference(out))
        return true;
    // The expression cannot qualify a column, so the reference is the alias that BuildAlias adds
    // in the FROM clause.
    if (ExpandedObjectOf(*this, out.Builder))
        out.Node(ExpansionAlias(*this, out.Builder));
    else
        BuildOwnName(out, *this, false);
    return true;
}

void TSQLFromObject::BuildReferenceSuffix(TSQLWriter out) const {
    // Without an alias the link follows the column, as in Orders.Id@remote. An alias or an
    // alternate name already covers the link, so none is written.
    if (ObjectName && !GetAliasName() && AltNameOf(*this, out.Builder).isEmpty())
        ObjectName->BuildLinkPart(out);
}

void TSQLFromObject::BuildSource(TSQLWriter out) const {
    if (const TvqMetadataObject* const object = ExpandedObjectOf(*this, out.Builder))
        out.Expansion(object->GetNameStr(), object->Expression(),
                      [&] { object->ExpressionSource()->BuildSource(out); });
    else
        BuildOwnName(out, *this, true);
}

void TSQLFromObject::BuildAlias(TSQLWriter out) const {
    // An alias given in the query wins. Only an expanded object without one gets an alias made up
    // for it, or its columns would have nothing to refer to.
    if (!Alias && ExpandedObjectOf(*this, out.Builder))
        out.Spaced(TSQLAliasObjectAlias(Context(), ExpansionAlias(*this, out.Builder)));
    else
        TSQLFromSource::BuildAlias(out);
}

void TSQLFromObject::LoadFields() {
    // A WITH item comes before a metadata object, so the fields of the query's own definition are
    // the ones offered.
    if (WithItem) {
        Fields = WithItem->Fields;
    } else if (TvqMetadataObject* const object = GetMetadataObject()) {
        // Offline, the fields that the object already holds are still taken.
        if (!WorksOffline())
            object->LoadMetadata();
        TakeFieldsOf(*object, Fields);
    } else {
        // A name that the server does not know either is no reason to refuse the query.
        try {
            TSQLFromSource::LoadFields();
            NoteUsedName(*this);
        } catch (const std::exception&) {
            // Drops whatever was read before the failure, so that a partial list is not offered.
            Fields.Clear();
        }
    }
}

void TSQLFromFunction::BuildSource(TSQLWriter out) const {
    BuildFunctionName(out);
    BuildArguments(out);
}

void TSQLFromFunction::BuildFunctionName(TSQLWriter out) const {
    BuildOwnName(out, *this, true);
}

void TSQLFromFunction::BuildArguments(TSQLWriter out) const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    // A call without arguments gets "()" unless the provider says that it needs none. Without a
    // provider the brackets are written.
    if ((FunctionArguments && FunctionArguments->GetCount() > 0) || !provider || provider->RequiresEmptyParamBrackets())
        out.Text("(").List(FunctionArguments).Text(")");
}

QString TSQLFromFunction::GetFunctionNameSQL(TSQLBuilder& builder) const {
    return builder.Build([this](TSQLWriter out) { BuildFunctionName(out); });
}

void TSQLFromFunction::LoadFields() {
    Fields.Clear();
    TvqMetadataObject* const object = GetMetadataObject();
    if (!WorksOffline()) {
        if (object)
            object->LoadMetadata();
        // The server is asked for the columns only when the object's own metadata did not supply
        // them.
        if (!object || !object->GetFields().Loaded)
            QueryFields(object);
    }
    // Tested again because QueryFields may just have filled the object's list. Taking the fields
    // from the object adds the notes on their origin.
    if (object && object->GetFields().Loaded)
        TakeFieldsOf(*object, Fields);
    else
        NoteUsedName(*this);
}

// Calls the function with null arguments for its columns alone. The object, if there is one, keeps what was learnt.
void TSQLFromFunction::QueryFields(TvqMetadataObject* object) {
    const int argumentCount = FunctionArguments ? FunctionArguments->GetCount() : 0;
    // Three arguments give "null,null,null", and none gives an empty text.
    const QString sql = Context().RequireSyntaxProvider().GetProcedureFieldsQuery(
        {}, GetFunctionNameSQL(Context().ServerBuilder()), QStringList(argumentCount, "null").join(','));
    Context().LoadSQLFields(sql, *Fields);
    Fields.Complete = !Fields.IsEmpty();
    // A query that loaded nothing must not overwrite the fields that the object has.
    if (!object || !Fields->Loaded)
        return;
    object->GetFields().Assign(*Fields);
    if (auto* const procedure = dynamic_cast<TvqMetadataProcedure*>(object)) {
        // Only adds what is missing: with one known parameter and three arguments two are added,
        // while surplus parameters stay.
        while (procedure->Parameters.GetCount() < argumentCount)
            procedure->Parameters.Add();
    }
}

void TSQLFromQuery::DoBuildSQL(TSQLWriter out) const {
    TSQLFromSource::DoBuildSQL(out);
    // The column names follow the alias, as in "(Select ...) t (a, b)".
    out.ColumnList(ColumnAliases);
}

void TSQLFromQuery::LoadFields() {
    // The fields come from the parsed statement itself, so this also works offline.
    TSQLSubSelectStatement::OfferResultFields(Statement.get(), Fields, ColumnAliases.get());
}

void TSQLFromNodesList::DoBuildSQL(TSQLWriter out) const {
    TSQLFromSource::DoBuildSQL(out);
    out.ColumnList(ColumnAliases);
}

void TSQLFromNodesList::LoadFields() {
    TSQLFromSource::LoadFields();
    // The renaming needs the loaded fields, so it must come after the base class has filled them.
    Fields.Rename(ColumnAliases.get());
}

std::unique_ptr<TSQLFromObject> CreateFromMetadataObject(TvqBaseSQLContext& context, TvqMetadataObject& object,
                                                         const TastTokenIdentifier* alias) {
    TSQLQualifiedName altName(context);
    altName.AppendIdentifier(object.AltName(), false);
    // The alternate name goes in as one identifier; an object without one is named by its full,
    // possibly qualified, name.
    auto source = context.CreateFromObject(object.AltName().isEmpty() ? &object.FullName() : &altName, alias);
    source->SetMetadataObject(&object);
    return source;
}
