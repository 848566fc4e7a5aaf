#pragma once

#include "querybuilder/ast/nodes/ExpressionItem.h"

class TSQLSelectItem;
class TvqSelectItem;

// Reads what the user typed into a cell of a row. No text is refused: what is no SQL becomes a string constant. The
// nodes are not yet bound.

std::unique_ptr<TSQLSelectItem> ReadExpressionCell(const TvqSelectItem& row, const QString& text);
// A condition, which may lack its left operand.
TSQLExpressionPtr ReadCriterionCell(const TvqSelectItem& row, const QString& text);
