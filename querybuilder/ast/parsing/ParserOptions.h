#pragma once

#include <QStringList>

// The settings that the gates and guards of a grammar test.
struct TvqParserOptions {
    int ServerVersionCode = 0;
    // When false, a condition may begin with its operator: a criterion cell supplies the left operand.
    bool RequireLeftOperand = true;
    // The expression that such a criterion applies to is itself a condition.
    bool OperandIsCondition = false;
    bool DenyIntoClause = false;
    // For a dialect whose scanner gives all longer operators one kind.
    QStringList ComparisonOperators;
};
