#pragma once

#include <memory>
#include <vector>

#include <QString>

class TSQLExpressionAggregate;
class TvqBaseSQLContext;

// An aggregate function that a row of the grid may apply to its expression.
struct TvqAggregateChoice {
    std::unique_ptr<TSQLExpressionAggregate> Node;  // without an argument
    QString Name;
    bool AcceptsDistinct = false;
};

// Those of the dialect and of the metadata that take an expression, or those that take an asterisk; sorted by name.
std::vector<TvqAggregateChoice> GetAggregateChoices(TvqBaseSQLContext& context, bool forAsterisk);

QString GetAggregateName(const TSQLExpressionAggregate& aggregate);
