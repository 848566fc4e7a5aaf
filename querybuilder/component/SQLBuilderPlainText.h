#pragma once

#include "querybuilder/ast/text/SQLBuilderPiped.h"

class TvqQueryBuilder;

// Hands out the query of a query builder as text for people to read, by its own formatting settings.
class TvqSQLBuilderPlainText : public TSQLBuilderPiped {
public:
    TvqQueryBuilder* QueryBuilder() const;
    void SetQueryBuilder(TvqQueryBuilder* queryBuilder);

    bool QuoteAllIdentifiers() const { return QuoteIdentifiers == TvqIdentQuotation::icAll; }
    void SetQuoteAllIdentifiers(bool value);

    // Empty without a query builder or a query. A sleeping query builder's text is given as it is.
    QString GetSQL();

    // The query or a setting changed.
    std::function<void()> OnSQLUpdated;

protected:
    void NotifyUpdate() override;

private:
    TWeakRef<TvqQueryBuilder> queryBuilder_;
    TvqSubscription queryChange_;
};
