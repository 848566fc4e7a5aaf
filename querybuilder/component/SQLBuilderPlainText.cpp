/*
 * Gives a query builder's text in this builder's own formatting and passes on the news of its
 * changes. The text is not kept: GetSQL makes or fetches it at each call, and OnSQLUpdated tells a
 * listener when to ask again.
 */
#include "querybuilder/component/SQLBuilderPlainText.h"

#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/component/QueryBuilder.h"

TvqQueryBuilder* TvqSQLBuilderPlainText::QueryBuilder() const {
    return queryBuilder_.Get();
}

void TvqSQLBuilderPlainText::SetQueryBuilder(TvqQueryBuilder* queryBuilder) {
    if (queryBuilder_ == queryBuilder)
        return;
    queryBuilder_ = queryBuilder;
    // The old subscription goes even when the new query builder is null, so a replaced one no
    // longer fires OnSQLUpdated here.
    queryChange_.Remove();
    if (queryBuilder) {
        queryChange_ = queryBuilder->SQLUpdatedEvent.AddHandler([this] { Fire(OnSQLUpdated); });
        Fire(OnSQLUpdated);
    }
}

void TvqSQLBuilderPlainText::SetQuoteAllIdentifiers(bool value) {
    QuoteIdentifiers = value ? TvqIdentQuotation::icAll : TvqIdentQuotation::icIfNeed;
}

QString TvqSQLBuilderPlainText::GetSQL() {
    if (!queryBuilder_)
        return {};
    if (queryBuilder_->Sleeping())
        return queryBuilder_->GetSQL();
    const TSQLSelectStatement& statement = queryBuilder_->GetQueryStatement();
    return IsEmptyQueryStatement(&statement) ? QString() : GetNodeSQL(statement, *this);
}

void TvqSQLBuilderPlainText::NotifyUpdate() {
    TSQLBuilderPiped::NotifyUpdate();
    Fire(OnSQLUpdated);
}
