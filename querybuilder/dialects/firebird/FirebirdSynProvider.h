/*
 * Declares the Firebird provider, whose one setting, the server version, decides what the dialect
 * supports and what the parser accepts.
 */
#pragma once

#include "querybuilder/dialects/interbase/IBSynProvider.h"

// The order matters: versions are compared with >= and ConfigureParser computes its code from the
// position, so an enumerator put in between shifts the codes after it.
enum class TvqFirebirdVersion { svFirebird1, svFirebird1_5, svFirebird2, svFirebird2_5 };

// The SQL of Firebird 1 to 2.5.
class TvqFirebirdSyntaxProvider : public TvqIBSyntaxProvider {
public:
    using enum TvqFirebirdVersion;

    TvqFirebirdSyntaxProvider();

    TvqFirebirdVersion ServerVersion() const { return serverVersion_; }
    void SetServerVersion(TvqFirebirdVersion value) { SetSetting(serverVersion_, value); }

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "Firebird"; }
    const TvqSyntax& GetSyntax() const override;
    void ConfigureParser(TvqParserOptions& options) const override;

    QStringList GetBuiltinFunctionNames() const override;

    // Has to agree with the <from20> tag on derivedTable in the grammar.
    bool SupportsDerivedTables() const override { return serverVersion_ >= svFirebird2; }
    bool SupportsNullsOrdering() const override { return serverVersion_ >= svFirebird1_5; }
    bool SupportsUnionsInSubQueries() const override { return true; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;

protected:
    const TvqServerCatalog& Catalog() const override { return kFirebirdCatalog; }

private:
    // The default gives parser code 20, so derived tables are accepted while SIMILAR TO, tagged
    // <from25>, is not.
    TvqFirebirdVersion serverVersion_ = svFirebird2;
};
