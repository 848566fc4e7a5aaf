#pragma once

#include <optional>
#include <utility>

#include "querybuilder/ast/nodes/ExpressionItem.h"

class TSQLObjectColumn;
class TSQLQualifiedName;
class TSQLSubQuerySelectExpression;
class TvqDatasource;

// Takes conditions apart and puts them together, and makes the small nodes that the model needs.

using TvqConditions = std::vector<TSQLExpressionPtr>;

// The operands of AND, through any brackets and nested lists; none for null.
TvqConditions SplitConjunction(TSQLExpressionPtr condition);
// Null for no operands, and the operand itself for one.
TSQLExpressionPtr CreateConjunction(TvqConditions operands);
TSQLExpressionPtr CreateDisjunction(TvqConditions operands);

std::unique_ptr<TSQLSubQuerySelectExpression> CreateEmptySelect(TvqBaseSQLContext& context);
// A column of the datasource, spelled like its field.
TSQLExpressionPtr CreateColumn(const TvqDatasource& datasource, const TSQLQualifiedName& fieldName);

// The two columns of a condition that has exactly two different ones and no sub-query.
std::optional<std::pair<TSQLObjectColumn*, TSQLObjectColumn*>> FindColumnPair(TSQLExpressionItem& condition);

// A copy of the object's fragment, which must be a T; null when it has none.
template <typename T, typename Owner>
std::unique_ptr<T> CloneFragment(const Owner& object) {
    const TastNode* const fragment = object.GetAST();
    return fragment ? CloneNode(NodeCast<T>(*fragment)) : nullptr;
}

// The first of base, base1, base2 and so on that is not taken.
QString UniqueName(const QString& base, const std::function<bool(const QString&)>& isTaken);

// Whether the node or a descendant matches. The sub-queries of the model are not looked into.
bool ContainsNode(const TastNode& node, const std::function<bool(const TastNode&)>& matches);
bool RefersTo(const TastNode* node, const TSQLFromSource& source);
// A "?" gets its value by its place in the text, so those of a query must keep their order.
bool HasPositionalParameter(const TastNode& node);
// For clauses that the model does not edit: their references to the source become plain names.
void UnbindFrom(TastNode& node, const TSQLFromSource& source);
