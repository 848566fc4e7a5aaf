/*
 * Puts a catalog request to the routine in the dialect's table first, and turns to the base class
 * when there is no routine or it reports the request as not handled. The base class then fills the
 * same collection or container, so a routine should report failure only while it has added
 * nothing.
 */
#include "querybuilder/component/catalog/CatalogSynProvider.h"

#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

// Without a routine the result is value-initialized, false or a null pointer. A routine gives the
// same answer for a request it did not handle, so callers need one test for both cases. The
// arguments stay references so that the routine fills the caller's own objects.
template <typename Routine, typename... Arguments>
auto Ask(Routine* routine, Arguments&... arguments) {
    return routine ? routine(arguments...) : decltype(routine(arguments...)){};
}

}  // namespace

// Ask does not fit here, since a value-initialized enum could not be told from a real answer. What
// an existing probe says is final, Failed included.
TvqServerProbe TvqCatalogSyntaxProvider::IsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    TvqProbeRoutine* const probe = Catalog().IsSupportConnectedServer;
    return probe ? probe(provider) : TvqBaseSyntaxProvider::IsSupportConnectedServer(provider);
}

std::unique_ptr<TSQLQualifiedName> TvqCatalogSyntaxProvider::GetDefaultDatabaseName(TvqBaseSQLContext& context) {
    if (auto name = Ask(Catalog().GetDefaultDatabaseName, context))
        return name;
    return TvqBaseSyntaxProvider::GetDefaultDatabaseName(context);
}

void TvqCatalogSyntaxProvider::GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    if (!Ask(Catalog().GetDefaultSchemaNames, context, names))
        TvqBaseSyntaxProvider::GetDefaultSchemaNames(context, names);
}

void TvqCatalogSyntaxProvider::GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    if (!Ask(Catalog().GetDatabasesList, context, names))
        TvqBaseSyntaxProvider::GetDatabasesList(context, names);
}

void TvqCatalogSyntaxProvider::GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                                              const TSQLQualifiedName* database) {
    if (!Ask(Catalog().GetSchemasList, context, names, database))
        TvqBaseSyntaxProvider::GetSchemasList(context, names, database);
}

void TvqCatalogSyntaxProvider::LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                   const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!Ask(Catalog().LoadMetadataObjects, context, container, filter, database))
        TvqBaseSyntaxProvider::LoadMetadataObjects(context, container, filter, database);
}

void TvqCatalogSyntaxProvider::LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                     const TvqMetadataFilter* filter,
                                                     const TSQLQualifiedName* database) {
    if (!Ask(Catalog().LoadMetadataRelations, context, container, filter, database))
        TvqBaseSyntaxProvider::LoadMetadataRelations(context, container, filter, database);
}
