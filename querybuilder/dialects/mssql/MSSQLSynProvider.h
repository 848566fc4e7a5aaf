/*
 * Tells the query builder how MS SQL Server's SQL differs from the common kind and how to read its
 * catalog. One setting, the server version, steers most of the differences: the parser options,
 * the set operators, the old outer joins and the query for fields. It starts as automatic and is
 * replaced by a definite version when metadata objects are loaded.
 */
#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// The order matters: versions are compared with >=, and ConfigureParser computes the major version
// from the value. A later version goes at the end.
enum class TvqQBServerVersionMSSQL { svMSSQLAuto, svMSSQL7, svMSSQL2000, svMSSQL2005, svMSSQL2008 };

// The SQL of MS SQL Server 7 to 2008. An automatic version is read as 2005, until loading the objects settles it.
class TvqMSSQLSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    using enum TvqQBServerVersionMSSQL;

    TvqMSSQLSyntaxProvider();

    TvqQBServerVersionMSSQL ServerVersion() const { return serverVersion_; }
    void SetServerVersion(TvqQBServerVersionMSSQL value) { SetSetting(serverVersion_, value); }
    // Needs a provider that can reach the server, as it asks for the major version.
    static TvqQBServerVersionMSSQL DetectServerVersion(TvqBaseMetadataProvider& provider);

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "MS SQL Server"; }
    const TvqSyntax& GetSyntax() const override;
    void ConfigureParser(TvqParserOptions& options) const override;

    // Square brackets let a name hold blanks or be a reserved word, as in [Order Details].
    QString GetQuoteBegin() const override { return "["; }
    QString GetQuoteEnd() const override { return "]"; }

    QStringList GetAsteriskAggregates() const override { return {"Count", "Count_Big"}; }
    QStringList GetAggregatesWithDistinct() const override;
    QStringList GetBuiltinFunctionNames() const override;
    // "!>" and "!<" are T-SQL's own spellings of "<=" and ">=".
    QStringList GetComparisonOperators() const override { return {"=", "<", "<=", ">", ">=", "<>", "!=", "!>", "!<"}; }
    QStringList GetSetOperators() const override;
    bool IsTypeWithoutLength(const QString& typeName) const override;

    // These are the old joins written in WHERE as "*=" and "=*", which servers from 2005 on refuse
    // at their own compatibility level.
    bool SupportsStarOuterJoin() const override { return serverVersion_ == svMSSQL7 || serverVersion_ == svMSSQL2000; }
    // A bare JOIN already means an inner join.
    bool RequiresInnerKeyword() const override { return false; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;
    void GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) override;
    void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                             const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;
    void LoadCustomAggregates(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                              const TSQLQualifiedName* database) override;
    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

    QString DefaultSchema = "dbo";

protected:
    const TvqServerCatalog& Catalog() const override { return kMSSQLCatalog; }

private:
    // Changed through SetServerVersion, also by this class itself, so that a change passes through
    // SetSetting.
    TvqQBServerVersionMSSQL serverVersion_ = svMSSQLAuto;
};
