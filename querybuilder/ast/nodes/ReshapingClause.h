#pragma once

#include "querybuilder/ast/nodes/NodeLists.h"

// A dialect's clause that gives a SELECT columns of its own in place of its sources', as Oracle's MODEL does.
// The names in it, in the select list and in ORDER BY are not the sources', and take no qualifier.
class TSQLReshapingClause : public TastNodeWithList {
    AST_NODE(TSQLReshapingClause, TastNodeWithList);
};

bool HasReshapingClause(const TastNode& select);
