#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// The inverse of MySQLParseServerVersion: 50045 is "5.0.45", 41000 is "4.1" and 40100 is "4.01".
QString MySQLServerVersionToText(int number);

// The SQL of MySQL. The grammar is the same for all versions; they differ in what the query builder offers.
class TvqMYSQLSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    TvqMYSQLSyntaxProvider();

    int ServerVersionNumber() const { return serverVersionNumber_; }
    void SetServerVersionNumber(int number) { SetSetting(serverVersionNumber_, number); }
    QString ServerVersion() const { return MySQLServerVersionToText(serverVersionNumber_); }
    // A text without digits raises.
    void SetServerVersion(const QString& text) { SetServerVersionNumber(MySQLParseServerVersion(text)); }

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "MySQL"; }
    const TvqSyntax& GetSyntax() const override;
    QString GetQuoteBegin() const override { return "`"; }
    QString GetQuoteEnd() const override { return "`"; }

    QStringList GetAggregatesWithoutDistinct() const override;
    QStringList GetBuiltinFunctionNames() const override;
    QStringList GetComparisonOperators() const override { return {"=", "<=>", "<", "<=", ">", ">=", "<>", "!="}; }
    bool IsTypeWithoutLength(const QString& typeName) const override;
    // The server reads a backslash in a string as an escape.
    QString QuoteString(const QString& text) const override;
    void MoveUnionClosing(TSQLSubQuerySelectExpression& from, TSQLSubQuerySelectExpression& to) const override;

    bool SupportsConditionValues() const override { return true; }
    bool SupportsUnions() const override { return serverVersionNumber_ >= 40000; }
    bool SupportsUnionBrackets() const override { return false; }
    bool SupportsDerivedTables() const override { return serverVersionNumber_ > 40100; }
    bool SupportsUnionsInSubQueries() const override { return SupportsUnions(); }
    bool SupportsUnionBracketsInSubQueries() const override { return false; }
    bool SupportsDerivedTablesInSubQueries() const override { return serverVersionNumber_ >= 40100; }
    bool SupportsSchemas() const override { return false; }
    bool RequiresInnerKeyword() const override { return false; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;
    void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                             const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;
    void LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                               const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;
    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

    // Whether loading the objects also reads the version from the server.
    bool AutoCalcServerVersion = true;
    // Whether a text in double quotes is a name and not a string.
    bool AnsiQuotes = false;
    // Whether the metadata provider is asked for the relations when the catalog has none to read.
    bool TryToSelectLinksViaDriver = false;

protected:
    const TvqServerCatalog& Catalog() const override { return kMySQLCatalog; }

private:
    int serverVersionNumber_ = 50200;
};
