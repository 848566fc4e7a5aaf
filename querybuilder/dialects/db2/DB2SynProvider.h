/*
 * Declares the DB2 dialect as a set of overrides on the catalogue-based provider. It keeps no
 * settings of its own: the answers are fixed, and DB2-specific query data lives in the extenders
 * that the constructor registers.
 */
#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"

// The SQL of IBM DB2.
class TvqDB2SyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    TvqDB2SyntaxProvider();

    QString GetDescription() const override { return "IBM DB2"; }
    const TvqSyntax& GetSyntax() const override;

    QStringList GetAsteriskAggregates() const override { return {"Count", "Count_Big"}; }
    QStringList GetAggregatesWithDistinct() const override;
    QStringList GetSetOperators() const override;
    // GetProcedureFieldsQuery uses this too, so a change here also alters the query that discovers
    // a function's fields.
    QString WrapTableFunction(const QString& text) const override { return "TABLE(" + text + ")"; }
    bool IsTypeWithoutLength(const QString& typeName) const override;
    // Carries FETCH FIRST along with the closing parts that the base class moves.
    void MoveUnionClosing(TSQLSubQuerySelectExpression& from, TSQLSubQuerySelectExpression& to) const override;

    bool SupportsNullsOrdering() const override { return true; }

    QString GetFieldsQuery(const QString& fields, const QString& objectText) const override;
    QString GetProcedureFieldsQuery(const QString& fields, const QString& objectName,
                                    const QString& params) const override;
    void LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) override;

protected:
    const TvqServerCatalog& Catalog() const override { return kDB2Catalog; }
};
