#include "querybuilder/ast/metadata/MetadataProvider.h"

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

// None when the server refuses the query.
std::optional<std::vector<TColumn>> FieldDefinitions(TvqBaseMetadataProvider& provider, const QString& sql) {
    if (sql.isEmpty())
        return std::nullopt;
    const std::unique_ptr<TDataSet> dataSet = provider.PrepareSQL(sql);
    return IgnoreErrors([&] { dataSet->Open(); }) ? std::optional(dataSet->Columns()) : std::nullopt;
}

void ApplyDefinition(TvqMetadataField& field, const TColumn& definition) {
    field.FieldType = FieldTypeFromColumnType(definition.Type);
    if (field.Size == 0)
        field.Size = definition.Size;
    if (field.Precision == 0)
        field.Precision = definition.Precision;
    // A mark that a program or an earlier fetch set survives a server that knows less.
    if (field.Nullable)
        field.Nullable = !definition.Required;
    if (!field.ReadOnly)
        field.ReadOnly = definition.ReadOnly;
}

}  // namespace

EvqQueryBuilderError::EvqQueryBuilderError(const QString& sql, const std::exception& cause)
    : Exception(
          Format(Localized("vqQBErrorExecQuery", "Error executing query:\r%s\rMessage:\r%s"), sql, MessageOf(cause))) {}

TvqBaseMetadataProvider::~TvqBaseMetadataProvider() {
    DestroyEvent.Notify();
}

void TvqBaseMetadataProvider::Connect() {
    if (GetConnected())
        return;
    if (OnBeforeConnect)
        OnBeforeConnect();
    DoConnect();
    if (OnAfterConnect)
        OnAfterConnect();
}

std::unique_ptr<TDataSet> TvqBaseMetadataProvider::PrepareSQL(const QString& sql) {
    BeforeExecSQL();
    Connect();
    try {
        return RequireDataSet(sql);
    } catch (const EvqQueryBuilderError&) {
        throw;
    } catch (const Exception& error) {
        throw EvqQueryBuilderError(sql, error);
    }
}

std::unique_ptr<TDataSet> TvqBaseMetadataProvider::OpenSQL(const QString& sql) {
    std::unique_ptr<TDataSet> dataSet = PrepareSQL(sql);
    try {
        dataSet->Open();
    } catch (const Exception& error) {
        throw EvqQueryBuilderError(sql, error);
    }
    return dataSet;
}

void TvqBaseMetadataProvider::ExecSQL(const QString& sql) {
    RequireDataSet(sql)->Open();
}

std::unique_ptr<TDataSet> TvqBaseMetadataProvider::RequireDataSet(const QString& sql) {
    std::unique_ptr<TDataSet> dataSet = CreateDataSet(sql);
    if (!dataSet)
        throw CantExecSQLError();
    return dataSet;
}

std::unique_ptr<TSQLQualifiedName> TvqBaseMetadataProvider::GetDefaultDatabaseName(TvqBaseSQLContext&) {
    return nullptr;
}

void TvqBaseMetadataProvider::GetDefaultSchemaNames(TvqBaseSQLContext&, TSQLIdentifiersCollection& names) {
    names.Clear();
}

void TvqBaseMetadataProvider::GetDatabasesList(TvqBaseSQLContext&, TSQLQualifiedNamesList& names) {
    names.Clear();
}

void TvqBaseMetadataProvider::GetSchemasList(TvqBaseSQLContext&, TSQLIdentifiersCollection& names,
                                             const TSQLQualifiedName*) {
    names.Clear();
}

void TvqBaseMetadataProvider::LoadMetadataObjects(TvqBaseSQLContext&, TvqMetadataContainer&, const TvqMetadataFilter*,
                                                  const TSQLQualifiedName* database) {
    if (IsQualifiedNameEmpty(database))
        throw Exception(Localized("vqQBMetaProviderCantLoadMetadata",
                                  "Automatic loading of metadata is not supported by this metadata provider"));
    throw Exception(
        Format(Localized("vqQBMetaProviderCantLoadMetadataForDatabase",
                         "Automatic loading of metadata is not supported for database %s by this metadata provider"),
               database->GetSQL()));
}

void TvqBaseMetadataProvider::LoadObjectMetadata(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    if (!CanExecSQL())
        return;
    object.Update([&] {
        if (auto* procedure = dynamic_cast<TvqMetadataProcedure*>(&object))
            LoadProcedureParameters(context, *procedure);
        LoadFieldsBySelect(context, object);
    });
}

void TvqBaseMetadataProvider::LoadFieldsBySelect(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    TvqMetadataFieldsList& fields = object.GetFields();
    if (const auto definitions = FieldDefinitions(*this, object.GetFieldsQuery({}))) {
        for (const TColumn& definition : *definitions) {
            TSQLQualifiedName name(context);
            name.AppendIdentifier(definition.Name, true);
            const int index = fields.IndexOfName(name);
            ApplyDefinition(index < 0 ? fields.AddField(name) : fields.GetField(index), definition);
        }
        fields.Loaded = true;
    } else if (fields.Loaded) {
        // One column of a type that the client cannot describe spoils the whole query, but not the other columns'.
        for (const auto& field : fields) {
            const auto own = FieldDefinitions(*this, object.GetFieldsQuery(field->Name().GetServerSQL()));
            if (own && !own->empty())
                ApplyDefinition(*field, own->front());
        }
    }
}

void TvqBaseMetadataProvider::LoadSQLFields(TvqBaseSQLContext&, const QString& sql, TvqMetadataFieldsList& fields) {
    fields.Update([&] {
        fields.Clear();
        fields.Loaded = false;
        if (const auto definitions = CanExecSQL() ? FieldDefinitions(*this, sql) : std::nullopt) {
            for (const TColumn& definition : *definitions)
                fields.AddFieldFromDef(definition);
            fields.Loaded = true;
        }
    });
}

Exception CantExecSQLError() {
    return Exception(Localized("vqQBMetadataProviderCantExecSQL",
                               "Executing SQL queries is not supported by this metadata provider."));
}
