/*
 * Describes the Oracle dialect to the query builder through overrides that answer what the syntax
 * is, which operators and functions exist and which features are supported. Most answers are
 * constant; those on joins, aggregates and the parser's version follow from the server version,
 * which callers can set and which starts at svOracle11.
 */
#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// The order matters: versions are compared with >= and converted to a number by position. A new
// version has to go at the end.
enum class TvqQBServerVersionOracle { svOracle7, svOracle8, svOracle9, svOracle10, svOracle11 };

// The SQL of Oracle 7 to 11.
class TvqOracleSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    using enum TvqQBServerVersionOracle;

    TvqOracleSyntaxProvider();

    TvqQBServerVersionOracle ServerVersion() const { return serverVersion_; }
    // Changes go through SetSetting rather than a plain assignment, and Assign uses this method as
    // well.
    void SetServerVersion(TvqQBServerVersionOracle value) { SetSetting(serverVersion_, value); }

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "Oracle"; }
    const TvqSyntax& GetSyntax() const override;
    void ConfigureParser(TvqParserOptions& options) const override;

    QStringList GetAggregatesWithDistinct() const override;
    QStringList GetBuiltinFunctionNames() const override;
    QStringList GetComparisonOperators() const override { return {"=", "<", "<=", ">", ">=", "<>", "!=", "!>", "!<"}; }
    // Oracle's word for the difference of two queries is MINUS, where other dialects use EXCEPT.
    QStringList GetSetOperators() const override { return {"Union", "Union All", "Intersect", "Minus"}; }
    bool IsTypeWithoutLength(const QString& typeName) const override;

    // Oracle has the JOIN syntax since version 9. Before that, tables are joined in WHERE, with
    // (+) marking the outer side, which is why SupportsOracleOuterJoin does not depend on the
    // version.
    bool SupportsJoinClause() const override { return serverVersion_ >= svOracle9; }
    bool SupportsCrossJoin() const override { return serverVersion_ >= svOracle9; }
    bool SupportsOracleOuterJoin() const override { return true; }
    bool SupportsNullsOrdering() const override { return true; }
    bool SupportsDatabases() const override { return false; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;
    std::unique_ptr<TastTokenIdentifier> GetPublicSchemaName(TvqBaseSQLContext& context) const override;
    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

protected:
    const TvqServerCatalog& Catalog() const override { return kOracleCatalog; }

private:
    TvqQBServerVersionOracle serverVersion_ = svOracle11;
};
