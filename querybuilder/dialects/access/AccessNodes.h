/*
 * Lists TOP and INTO as fields of the Access extender's own, while the base class writes them.
 */
#pragma once

#include "querybuilder/dialects/TopInto.h"

class TAccessSubQuerySelectExpressionExtender : public TSQLTopIntoExtender {
    AST_NODE(TAccessSubQuerySelectExpressionExtender, TSQLTopIntoExtender, TopClause, IntoTable);
};
