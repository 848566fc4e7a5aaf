#pragma once

#include <memory>
#include <new>
#include <vector>

#include <QString>

#include "querybuilder/ast/nodes/NodeFields.h"
#include "querybuilder/ast/text/SQLWriter.h"

class TastNode;
class TSQLFromSource;
class TSQLWithClauseItem;
struct TvqStatistics;

// What nodes and dialect extenders share: a context, which must outlive them, and the fields listed by AST_NODE.
// Cloning, walking and destroying use no stack in proportion to the depth of a tree.
class TastNodeBase : public TReferable {
public:
    static constexpr TastClass Class{"TastNodeBase", nullptr, nullptr};

    explicit TastNodeBase(TvqBaseSQLContext& context) : context_(&context) {}
    TastNodeBase(const TastNodeBase&) = delete;
    TastNodeBase& operator=(const TastNodeBase&) = delete;
    virtual ~TastNodeBase() = default;

    static void* operator new(size_t size);
    static void operator delete(void* memory);
    // Puts off the destruction of nodes that lie deep until the stack has unwound.
    static void operator delete(TastNodeBase* node, std::destroying_delete_t);

    TvqBaseSQLContext& Context() const { return *context_; }
    virtual const TastClass& ClassType() const = 0;
    virtual void RegisterFields(TastFieldsList&) {}

    template <typename T>
    bool Is() const {
        return ClassType().DistanceTo(T::Class) >= 0;
    }

    // Copies the fields that come from common ancestors; the other children end empty. The source may lie in the same
    // tree, above or below this node.
    virtual void Assign(const TastNodeBase& source);

    // A deep copy. Bindings to nodes inside the original lead to their copies; the others stay as they are.
    std::unique_ptr<TastNodeBase> Clone(TvqBaseSQLContext& context) const;
    // For a node that stands for another: the tree that a clone gets in its place.
    virtual std::unique_ptr<TastNodeBase> CreateSubstitute(TvqBaseSQLContext&) const { return nullptr; }

private:
    TvqBaseSQLContext* context_;
};

// Holds a dialect's own clauses of a shared node class and writes the node in the dialect's way. The syntax provider
// registers it for the class.
class TastExtender : public TastNodeBase {
    AST_NODE(TastExtender, TastNodeBase);

    virtual void BuildSQL(const TastNode& node, TSQLWriter out) const;
};

// The WITH queries and FROM sources that a subtree sees, outermost first. A null source parts the sources of a query
// from those of the query around it.
struct TastScope {
    std::vector<TSQLWithClauseItem*> WithItems;
    std::vector<TSQLFromSource*> FromSources;
};

// A node of the syntax tree. Its fields are public: a parser makes it from the context and fills them.
class TastNode : public TastNodeBase {
    AST_NODE(TastNode, TastNodeBase, extender_, statistics_);

    // The extender that the context's current dialect has for this class, made on first use; null when it has none.
    TastExtender* Extender() const;

    // The extender's children, then the single children in field order, then the items of lists.
    void GetChildren(std::vector<TastNode*>& list) const;

    // Writes through the extender, if there is one. Raises for a tree too deep to write.
    virtual void BuildSQL(TSQLWriter out) const;
    virtual void DoBuildSQL(TSQLWriter) const {}
    // The text by the context's plain, server and no-quote builders.
    QString GetSQL() const;
    QString GetServerSQL() const;
    QString GetUnquotedSQL() const;

    // Binds the names of this subtree to their sources and to the metadata; may be run again at any time.
    void PrepareAndFixup(const TastScope& scope = {});
    // Turns a binding to a FROM source back into plain name parts.
    virtual void Unbind() {}
    // Unbinds the whole subtree. A source's own name stays bound to it.
    void UnbindAll();
    virtual TSQLFromSource* GetBoundSource() const { return nullptr; }

    // The objects and columns that the subtree uses, after ComputeStatistics.
    TvqStatistics& Statistics();
    // Merges into the node's statistics what it knows; returns the number of entries that this added anywhere.
    virtual int CalcStatistics();
    // Computes the statistics of a bound tree anew.
    void ComputeStatistics();

private:
    mutable std::unique_ptr<TastExtender> extender_;
    // Shared with clones until one of them writes.
    std::shared_ptr<TvqStatistics> statistics_;
};

using TastNodePtr = std::unique_ptr<TastNode>;

// The node as a T; null for a null node or one of another class. Takes a pointer or an owner.
template <typename T>
T* NodeAs(TastNodeBase* node) {
    return node && node->Is<T>() ? static_cast<T*>(node) : nullptr;
}
template <typename T>
const T* NodeAs(const TastNodeBase* node) {
    return node && node->Is<T>() ? static_cast<const T*>(node) : nullptr;
}
template <typename T, typename Owned>
T* NodeAs(const std::unique_ptr<Owned>& node) {
    return NodeAs<T>(node.get());
}

[[noreturn]] void RaiseBadNodeCast(const TastClass& actual, const TastClass& wanted);

// These two raise for a node of another class.
template <typename T>
const T& NodeCast(const TastNodeBase& node) {
    if (!node.Is<T>())
        RaiseBadNodeCast(node.ClassType(), T::Class);
    return static_cast<const T&>(node);
}
template <typename T, typename Owned>
std::unique_ptr<T> NodeCast(std::unique_ptr<Owned> node) {
    if (node)
        NodeCast<T>(*node);
    return std::unique_ptr<T>(static_cast<T*>(static_cast<TastNodeBase*>(node.release())));
}

// The node's extender, which must be a T.
template <typename T>
T& ExtenderOf(const TastNode& node) {
    T* const extender = NodeAs<T>(node.Extender());
    if (!extender)
        RaiseBadNodeCast(node.ClassType(), T::Class);
    return *extender;
}

template <std::derived_from<TastNodeBase> T>
std::unique_ptr<T> CloneNode(const T& node, TvqBaseSQLContext& context) {
    return NodeCast<T>(node.Clone(context));
}
template <std::derived_from<TastNodeBase> T>
std::unique_ptr<T> CloneNode(const T& node) {
    return CloneNode(node, node.Context());
}
// Null for null.
template <typename T>
std::unique_ptr<T> CloneNode(const std::unique_ptr<T>& node) {
    return node ? CloneNode(*node) : nullptr;
}

QString GetNodeSQL(const TastNode& node, TSQLBuilder& builder);
// Whether both are null, or both write the same text for the server.
bool SameNodeSQL(const TastNode* a, const TastNode* b);
