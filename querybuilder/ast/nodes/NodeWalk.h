#pragma once

#include <functional>
#include <memory>
#include <vector>

class TastNode;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLSubSelectStatement;

// Walks a tree depth first, with a stack of its own.
class TastNodeVisitor {
public:
    virtual ~TastNodeVisitor() = default;

    void Run(TastNode& root);

protected:
    // The parent of the root is null.
    virtual void BeginVisit(TastNode& /*node*/, TastNode* /*parent*/) {}
    // Appends the children to visit, in order. Called after BeginVisit.
    virtual void GetChildNodes(TastNode& node, std::vector<TastNode*>& list);
    virtual void EndVisit(TastNode& /*node*/, TastNode* /*parent*/) {}
};

// Every descendant, parents first; not the node itself.
void ForEachNode(const TastNode& node, const std::function<void(TastNode&)>& visit);

// These two look at the node and its descendants, and list each find once.
std::vector<TSQLObjectColumn*> CollectColumnReferences(TastNode& node);
std::vector<TSQLFromSource*> CollectBoundSources(TastNode& node);

// Replaces every outermost sub-select below the node by what the function makes of it. Proxies stay.
using TSubSelectReplacer =
    std::function<std::unique_ptr<TSQLSubSelectStatement>(std::unique_ptr<TSQLSubSelectStatement>)>;
void ReplaceSubSelects(TastNode& node, const TSubSelectReplacer& replace);
