/*
 * Describes the abilities and habits of MS Access SQL to the rest of the query builder. Most
 * answers are constants; the server version decides on derived tables and is passed on to the
 * parser. Several answers repeat what the Access grammar accepts, so a change on one side calls
 * for a look at the other.
 */
#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

enum class TvqQBServerVersionMSAccess { svMSJET3, svMSJET4 };

// The SQL of MS Access, that is of the Jet engines 3 and 4.
class TvqMSAccessSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    using enum TvqQBServerVersionMSAccess;

    TvqMSAccessSyntaxProvider();

    TvqQBServerVersionMSAccess ServerVersion() const { return serverVersion_; }
    // Goes through SetSetting, as does Assign, and not straight to the field.
    void SetServerVersion(TvqQBServerVersionMSAccess value) { SetSetting(serverVersion_, value); }

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "MS Access"; }
    const TvqSyntax& GetSyntax() const override;
    void ConfigureParser(TvqParserOptions& options) const override;

    TvqIdentCaseSensitivity GetIdentCaseSens() const override { return TvqIdentCaseSensitivity::icsNonSensitive; }
    // Brackets are the only quotes for names here, because the scanner reads text in double quotes
    // as a string.
    QString GetQuoteBegin() const override { return "["; }
    QString GetQuoteEnd() const override { return "]"; }
    bool IsSafeUnquotedIdentifier(const QString& name) const override;

    QStringList GetAggregatesWithoutDistinct() const override { return {"Count", "Avg", "Max", "Min", "Sum"}; }
    QStringList GetAggregatesWithDistinct() const override { return {}; }
    // The same six operators as the grammar's ComparisonOperator.
    QStringList GetComparisonOperators() const override { return {"=", "<>", ">", ">=", "<", "<="}; }
    QString GetUpperFunctionName() const override { return "UCase"; }

    // Jet takes a further join only around a bracketed one, as in (a INNER JOIN b ON ...) INNER
    // JOIN c ON ...
    bool RequiresNestedJoins() const override { return true; }
    bool SupportsCrossJoin() const override { return false; }
    bool SupportsConditionValues() const override { return true; }
    // Agrees with the grammar, where a derived table is gated by from4: Jet 4 has them, Jet 3 does
    // not.
    bool SupportsDerivedTables() const override { return serverVersion_ == svMSJET4; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    // The grammar's SelectItem knows an alias only after AS.
    bool RequiresAsInExpressionAlias() const override { return true; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;

    // Assign copies these two by hand, so a setting added here must be added there as well.
    bool LoadQueriesWithParameters = false;
    bool LoadLinkedTables = true;

protected:
    const TvqServerCatalog& Catalog() const override { return kMSAccessCatalog; }

private:
    TvqQBServerVersionMSAccess serverVersion_ = svMSJET4;
};
