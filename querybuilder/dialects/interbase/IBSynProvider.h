/*
 * Declares what InterBase's SQL allows, as answers that other code can ask for, and the hooks for
 * its syntax and catalog. The answers have to agree with the grammar: it has no CROSS JOIN and no
 * brackets around the parts of a UNION.
 */
#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// The SQL of InterBase, from which Firebird's descends.
class TvqIBSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    TvqIBSyntaxProvider();

    QString GetDescription() const override { return "Interbase"; }
    const TvqSyntax& GetSyntax() const override;

    QStringList GetComparisonOperators() const override { return {"=", "<", ">", "<=", ">=", "!<", "!>", "<>", "!="}; }
    bool IsTypeWithoutLength(const QString& typeName) const override;

    bool SupportsCrossJoin() const override { return false; }
    bool SupportsUnionBrackets() const override { return false; }
    bool SupportsDerivedTables() const override { return false; }
    bool SupportsUnionsInSubQueries() const override { return false; }
    bool SupportsUnionBracketsInSubQueries() const override { return false; }
    // Asks the virtual method, so a descendant that allows derived tables changes both answers
    // with one override.
    bool SupportsDerivedTablesInSubQueries() const override { return SupportsDerivedTables(); }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    bool RequiresEmptyParamBrackets() const override { return false; }
    bool RequiresInnerKeyword() const override { return false; }

    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

protected:
    // For descendants that add clauses of their own: they pass the extender classes to register in
    // place of InterBase's.
    TvqIBSyntaxProvider(const TastClass& statementExtender, const TastClass& selectExtender);

    const TvqServerCatalog& Catalog() const override { return kInterbaseCatalog; }
};
