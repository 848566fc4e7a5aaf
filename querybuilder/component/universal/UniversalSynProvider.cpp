#include "querybuilder/component/universal/UniversalSynProvider.h"

#include "querybuilder/component/universal/UniversalGrammar.h"

TvqUniversalSyntaxProvider::TvqUniversalSyntaxProvider()
    : builtinFunctionNames_{"Position",     "Char_Length",       "Character_Length", "Octet_Length",
                            "Bit_Length",   "Extract",           "SubString",        "Upper",
                            "Lower",        "Convert",           "Translate",        "Trim",
                            "Current_Time", "Current_Timestamp", "NullIf",           "Coalesce"} {}

const TvqSyntax& TvqUniversalSyntaxProvider::GetSyntax() const {
    return UniversalSyntax();
}

// On some servers "#" begins a comment, and "@" a link or a variable.
bool TvqUniversalSyntaxProvider::IsSafeUnquotedIdentifier(const QString& name) const {
    return !name.contains('#') && !name.contains('@') && TvqBaseSyntaxProvider::IsSafeUnquotedIdentifier(name);
}

bool TvqUniversalSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    static const QStringList kTypesWithLength{"char",
                                              "character",
                                              "nchar",
                                              "national char",
                                              "national character",
                                              "varchar",
                                              "char varying",
                                              "character varying",
                                              "nvarchar",
                                              "national char varying",
                                              "national character varying",
                                              "binary",
                                              "varbinary"};
    return !kTypesWithLength.contains(typeName, Qt::CaseInsensitive);
}

void TvqUniversalSyntaxProvider::DetectServer(TvqBaseSQLContext& context) {
    current_ = &DetectServerDescriptor(context, *preferred_, *current_);
}

void TvqUniversalSyntaxProvider::SelectDescriptor(TvqBaseSQLContext& context) {
    if (AutoDetectServer)
        DetectServer(context);
    else
        current_ = preferred_;
}

void TvqUniversalSyntaxProvider::GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    SelectDescriptor(context);
    TvqCatalogSyntaxProvider::GetDatabasesList(context, names);
}

// Whatever the server, the metadata provider lists the schemas.
void TvqUniversalSyntaxProvider::GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                                                const TSQLQualifiedName* database) {
    TvqBaseSyntaxProvider::GetSchemasList(context, names, database);
}

void TvqUniversalSyntaxProvider::LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                     const TvqMetadataFilter* filter,
                                                     const TSQLQualifiedName* database) {
    SelectDescriptor(context);
    TvqCatalogSyntaxProvider::LoadMetadataObjects(context, container, filter, database);
}
