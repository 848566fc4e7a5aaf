/*
 * Searches the nodes that GetChildren lists for the SELECT, without descending any further itself.
 */
#include "querybuilder/ast/nodes/ReshapingClause.h"

#include <algorithm>

bool HasReshapingClause(const TastNode& select) {
    std::vector<TastNode*> parts;
    select.GetChildren(parts);
    return std::ranges::any_of(parts, [](const TastNode* part) { return part->Is<TSQLReshapingClause>(); });
}
