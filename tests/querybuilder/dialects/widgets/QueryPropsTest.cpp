/*
 * Ties a dialect's provider, a query builder and the registered dialog together, so that a test
 * can go from SQL text through the dialog back to SQL text.
 */
#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

#include "querybuilder/ast/widgets/PropertiesForm.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/Dialects.h"
#include "querybuilder/dialects/widgets/DialectForms.h"

TQueryPropsTest::TQueryPropsTest(const QString& dialect) : SyntaxProvider(CreateDialect(dialect)) {
    RegisterDialectForms();
    QueryBuilder.SetWorkOffline(true);
    // The builder gets a bare pointer; the provider is declared before it and so outlives it.
    QueryBuilder.SetSyntaxProvider(SyntaxProvider.get());
}

QString TQueryPropsTest::Edit(const QString& statement, std::function<void(QDialog&)> answer) {
    QueryBuilder.SetSQL(statement);
    TvqUnionSubQuery& select = *QueryBuilder.Query().GetFirstUnionSubQuery();
    const auto formClass = GetPropertiesForms().GetPropertiesFormClass(*SyntaxProvider, select);
    if (!formClass)
        throw Exception("The dialect has no dialog for a SELECT");
    // Queued first, because Execute returns only after the answer has closed the dialog.
    Dialogs.Expect(std::move(answer));
    // A cancelled dialog leaves the SELECT unmarked.
    if (formClass(nullptr)->Execute(select, QueryBuilder.SQLContext()))
        select.MarkChanged();
    return QueryBuilder.GetSQL();
}
