#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QString>

enum class TFilterOperator { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like };
enum class TFilterBoolOperator { And, Or, NotAnd };

// A field compared with a value.
struct TFilterCriteriaItem {
    QString FieldName;
    TFilterOperator Operator = TFilterOperator::Equal;
    QString DisplayText;
    // As the owner of the control writes it into a condition; nothing once the user has typed another text.
    std::optional<QString> Value;
};

struct TFilterCriteriaList {
    TFilterBoolOperator BoolOperator = TFilterBoolOperator::And;
    std::vector<std::variant<TFilterCriteriaItem, TFilterCriteriaList>> Items;
};
