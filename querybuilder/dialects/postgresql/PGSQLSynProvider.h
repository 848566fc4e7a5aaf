#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// The SQL of PostgreSQL.
class TvqPGSQLSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    TvqPGSQLSyntaxProvider();

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "PostgreSQL"; }
    const TvqSyntax& GetSyntax() const override;
    bool IsSafeUnquotedIdentifier(const QString& name) const override;

    QStringList GetAggregatesWithDistinct() const override;
    QStringList GetComparisonOperators() const override { return ComparisonOperators; }
    bool IsTypeWithoutLength(const QString& typeName) const override;
    // A backslash means itself only in an escape string, whatever the server's setting for plain ones.
    QString QuoteString(const QString& text) const override;

    bool SupportsConditionValues() const override { return true; }
    bool SupportsNullsOrdering() const override { return true; }
    bool RequiresAsInExpressionAlias() const override { return true; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;
    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

    // The operators that make a condition. A database may define more.
    QStringList ComparisonOperators{"=",   ">",   "<",    ">=", "<=", "<>", "!=", "~~",
                                    "~~*", "!~~", "!~~*", "~",  "~*", "!~", "!~*"};

protected:
    const TvqServerCatalog& Catalog() const override { return kPostgreSQLCatalog; }
};
