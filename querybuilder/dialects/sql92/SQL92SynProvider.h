#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// Standard SQL, for a server that has no dialect of its own.
class TvqSQL92SyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    TvqSQL92SyntaxProvider() { SetIdentCaseSens(TvqIdentCaseSensitivity::icsNonSensitive); }

    void Assign(const TvqBaseSyntaxProvider& source) override;
    QString GetDescription() const override { return "ANSI SQL92"; }
    const TvqSyntax& GetSyntax() const override;

    QStringList GetBuiltinFunctionNames() const override;
    QStringList GetSetOperators() const override { return {"Union", "Union All", "Except", "Intersect"}; }
    bool IsTypeWithoutLength(const QString& typeName) const override;

    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

    // Whether metadata comes from the standard views, as against the metadata provider.
    bool UseInformationSchema = false;

protected:
    const TvqServerCatalog& Catalog() const override { return UseInformationSchema ? kSQL92Catalog : kNoCatalog; }
};
