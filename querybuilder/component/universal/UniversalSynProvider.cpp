#include "querybuilder/component/universal/UniversalSynProvider.h"

#include "querybuilder/ast/StandardWords.h"
#include "querybuilder/component/universal/UniversalGrammar.h"

TvqUniversalSyntaxProvider::TvqUniversalSyntaxProvider() : builtinFunctionNames_(StandardFunctionNames()) {}

const TvqSyntax& TvqUniversalSyntaxProvider::GetSyntax() const {
    return UniversalSyntax();
}

// On some servers "#" begins a comment, and "@" a link or a variable.
bool TvqUniversalSyntaxProvider::IsSafeUnquotedIdentifier(const QString& name) const {
    return !name.contains('#') && !name.contains('@') && TvqBaseSyntaxProvider::IsSafeUnquotedIdentifier(name);
}

bool TvqUniversalSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    return !IsStandardTypeWithLength(typeName);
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
