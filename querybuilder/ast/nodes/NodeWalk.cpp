/*
 * Walks node trees with explicit stacks instead of recursion, so a deep tree does not use up the
 * call stack. The visitor sees a node both before and after its children, ForEachNode only before,
 * and the two collectors run on ForEachNode after looking at the start node themselves.
 * ReplaceSubSelects walks the registered fields instead, since it must put new nodes into their
 * slots.
 */
#include "querybuilder/ast/nodes/NodeWalk.h"

#include "querybuilder/ast/nodes/Statements.h"

namespace {

// Replaces the sub-selects among the owner's children, and lists the other children as still to be searched.
void ReplaceInFields(TastNodeBase& owner, const TSubSelectReplacer& replace, std::vector<TastNodeBase*>& unsearched) {
    TastFieldsList fields;
    owner.RegisterFields(fields);
    for (const auto& [declaringClass, type, address] : fields) {
        // Fields whose type has no Count function are skipped.
        for (size_t i = 0; type->Count && i < type->Count(address); ++i) {
            TastNodeBase* const child = type->Get(address, i);
            // A proxy is neither replaced nor searched.
            if (!child || child->Is<TSQLSubSelectStatementProxy>())
                continue;
            if (!child->Is<TSQLSubSelectStatement>()) {
                unsearched.push_back(child);
                continue;
            }
            // Exchange hands back the old node, so the slot is empty and the statement is owned
            // here while the function runs. The result goes into the slot and is not queued, so
            // sub-selects inside it are left alone.
            std::unique_ptr<TastNodeBase> statement(type->Exchange(address, i, nullptr));
            type->Exchange(address, i, replace(NodeCast<TSQLSubSelectStatement>(std::move(statement))).release());
        }
    }
}

}  // namespace

void TastNodeVisitor::GetChildNodes(TastNode& node, std::vector<TastNode*>& list) {
    node.GetChildren(list);
}

void TastNodeVisitor::Run(TastNode& root) {
    struct TStep {
        TastNode* Node;
        TastNode* Parent;
        bool Begun;
    };
    std::vector<TStep> steps{{&root, nullptr, false}};
    std::vector<TastNode*> children;
    while (!steps.empty()) {
        // This is a copy, because pushing children can move the stack's storage.
        const auto [node, parent, begun] = steps.back();
        if (begun) {
            steps.pop_back();
            EndVisit(*node, parent);
            continue;
        }
        steps.back().Begun = true;
        BeginVisit(*node, parent);
        children.clear();
        GetChildNodes(*node, children);
        // Pushed last to first, so that the first child is on top and is visited next.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            steps.push_back({*child, node, false});
    }
}

void ForEachNode(const TastNode& node, const std::function<void(TastNode&)>& visit) {
    std::vector<TastNode*> waiting;
    const auto addChildren = [&](const TastNode& parent) {
        const auto first = std::ssize(waiting);
        parent.GetChildren(waiting);
        // Only the newly appended part is turned round: with 1, 2, 3 added, 1 ends up last and is
        // taken first.
        std::reverse(waiting.begin() + first, waiting.end());
    };
    addChildren(node);
    while (!waiting.empty()) {
        TastNode& next = *waiting.back();
        waiting.pop_back();
        visit(next);
        addChildren(next);
    }
}

std::vector<TSQLObjectColumn*> CollectColumnReferences(TastNode& node) {
    std::vector<TSQLObjectColumn*> columns;
    const auto collect = [&](TastNode& current) {
        if (auto* const column = NodeAs<TSQLObjectColumn>(&current))
            columns.push_back(column);
    };
    collect(node);
    ForEachNode(node, collect);
    return columns;
}

std::vector<TSQLFromSource*> CollectBoundSources(TastNode& node) {
    std::vector<TSQLFromSource*> sources;
    const auto collect = [&](TastNode& current) {
        TSQLFromSource* const source = current.GetBoundSource();
        // Nodes may share a bound source, so repeats are dropped; the order of the first finds
        // stays.
        if (source && std::ranges::find(sources, source) == sources.end())
            sources.push_back(source);
    };
    collect(node);
    ForEachNode(node, collect);
    return sources;
}

void ReplaceSubSelects(TastNode& node, const TSubSelectReplacer& replace) {
    std::vector<TastNodeBase*> unsearched{&node};
    while (!unsearched.empty()) {
        TastNodeBase& next = *unsearched.back();
        unsearched.pop_back();
        const auto first = std::ssize(unsearched);
        ReplaceInFields(next, replace, unsearched);
        std::reverse(unsearched.begin() + first, unsearched.end());
    }
}
