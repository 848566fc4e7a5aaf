/*
 * Joins the syntax provider interface to a table of catalog routines: an override calls its
 * routine from the table that Catalog gives and otherwise defers to the base class.
 */
#pragma once

#include "querybuilder/component/catalog/LoadMetadataHelpers.h"

// A dialect that answers from its server's catalog. What the routines do not handle goes to the metadata provider.
class TvqCatalogSyntaxProvider : public TvqBaseSyntaxProvider {
public:
    TvqServerProbe IsSupportConnectedServer(TvqBaseMetadataProvider* provider) override;
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TvqBaseSQLContext& context) override;
    void GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) override;
    void GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                        const TSQLQualifiedName* database) override;
    void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                             const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;
    void LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                               const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;

protected:
    // Asked again for each request and returned by reference, so the table must outlive the call.
    // A dialect without routines can return kNoCatalog, whose null entries send every request to
    // the base class.
    virtual const TvqServerCatalog& Catalog() const = 0;
};
