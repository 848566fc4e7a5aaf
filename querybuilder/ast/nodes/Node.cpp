/*
 * Destroys syntax trees, writes them as SQL, and gathers the objects and columns they use.
 * Deletion goes through a destroying operator delete that keeps the stack shallow with a list of
 * postponed nodes per thread. Writing goes through BuildSQL, which hands the node to its dialect
 * extender if there is one and to DoBuildSQL otherwise. GetChildren joins the children of a node
 * and its extender into one list, and the statistics are merged upwards along it.
 */
#include "querybuilder/ast/nodes/Node.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/nodes/Statistics.h"

namespace {

// Far more than the parser's limit on nesting needs, and far less than a stack holds.
constexpr int kMaxWritingDepth = 5000;
constexpr int kMaxDestructionDepth = 64;

// The destruction of one tree.
struct TDestruction {
    // The number of nested deletions now on the stack below the outermost one.
    int Depth = 0;
    std::vector<TastNodeBase*> Postponed;
};

// Null while this thread is destroying no tree; the next deletion then counts as an outermost one.
thread_local TDestruction* destruction = nullptr;

void Destroy(TastNodeBase* node) {
    // The start of the whole object must be found before the destructor runs, as the dynamic type
    // is gone afterwards. It can differ from the node's address in a class with several bases.
    void* const memory = dynamic_cast<void*>(node);
    node->~TastNodeBase();
    ::operator delete(memory);
}

// Lists the nodes of a tree, children first.
class TBottomUp : public TastNodeVisitor {
public:
    std::vector<TastNode*> Nodes;

protected:
    void EndVisit(TastNode& node, TastNode*) override { Nodes.push_back(&node); }
};

// Goes over the fields twice to put single children before list items, and leaves out null
// children. The cast needs each child to be a TastNode, so a field that holds something else must
// be passed as the skipped one.
void AppendChildren(TastNodeBase& owner, const void* skippedField, std::vector<TastNode*>& list) {
    TastFieldsList fields;
    owner.RegisterFields(fields);
    for (const auto kind : {TastFieldType::TKind::Child, TastFieldType::TKind::List}) {
        for (const TastField& field : fields) {
            if (field.Type->Kind != kind || field.Address == skippedField)
                continue;
            for (size_t i = 0, count = field.Type->Count(field.Address); i < count; ++i) {
                if (TastNodeBase* const child = field.Type->Get(field.Address, i))
                    list.push_back(static_cast<TastNode*>(child));
            }
        }
    }
}

}  // namespace

// Not inline: GCC would see the global allocation and report a mismatch with the destroying delete.
void* TastNodeBase::operator new(size_t size) {
    return ::operator new(size);
}

void TastNodeBase::operator delete(void* memory) {
    ::operator delete(memory);
}

void TastNodeBase::operator delete(TastNodeBase* node, std::destroying_delete_t) {
    TDestruction* const outer = destruction;
    if (node->Is<TSQLSubSelectStatementProxy>()) {
        // It owns objects that have trees of their own, and those must be gone before their owners are.
        destruction = nullptr;
        // With the pointer null, a tree deleted in here starts its own count and list, and empties
        // that list before this call returns.
        Destroy(node);
    } else if (!outer) {
        TDestruction own;
        destruction = &own;
        Destroy(node);
        // Destroying a postponed node may postpone more, so the loop runs until the list is empty.
        // In a chain of 200 single children, the outermost node and 64 below it go first and the
        // next one is postponed; further rounds take 65, 65 and 5.
        while (!own.Postponed.empty()) {
            TastNodeBase* const next = own.Postponed.back();
            own.Postponed.pop_back();
            Destroy(next);
        }
    } else if (outer->Depth < kMaxDestructionDepth) {
        ++outer->Depth;
        Destroy(node);
        --outer->Depth;
    } else {
        outer->Postponed.push_back(node);
    }
    destruction = outer;
}

void TastExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    node.DoBuildSQL(out);
}

// Asking the provider each time is cheaper than telling every node when the dialect changes.
TastExtender* TastNode::Extender() const {
    // The extender is replaced when the dialect wants another class, so a reference to it holds
    // only until a later call finds a changed dialect.
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    const TastClass* const wanted = provider ? provider->FindExtender(ClassType()) : nullptr;
    if (!wanted) {
        extender_.reset();
    } else if (!extender_ || &extender_->ClassType() != wanted) {
        auto extender = NodeCast<TastExtender>(wanted->Create(Context()));
        // The new extender takes over the fields that both classes have from common ancestors.
        if (extender_)
            extender->Assign(*extender_);
        extender_ = std::move(extender);
    }
    return extender_.get();
}

void TastNode::GetChildren(std::vector<TastNode*>& list) const {
    // The first test keeps a mere walk from making an extender; the call then swaps an existing
    // one to the current dialect.
    if (extender_ && Extender())
        AppendChildren(*extender_, nullptr, list);
    // The extender is not a TastNode, so its own field must be skipped; its children were added
    // above.
    AppendChildren(const_cast<TastNode&>(*this), &extender_, list);
}

void TastNode::BuildSQL(TSQLWriter out) const {
    // The count lives in the builder, so nested nodes share it.
    int& depth = out.Builder.Surroundings.Depth;
    if (++depth > kMaxWritingDepth)
        throw Exception("The statement is nested too deeply");
    if (const TastExtender* const extender = Extender())
        extender->BuildSQL(*this, out);
    else
        DoBuildSQL(out);
    --depth;
}

QString TastNode::GetSQL() const {
    return GetNodeSQL(*this, Context().PlainBuilder());
}

QString TastNode::GetServerSQL() const {
    return GetNodeSQL(*this, Context().ServerBuilder());
}

QString TastNode::GetUnquotedSQL() const {
    return GetNodeSQL(*this, Context().NoQuoteBuilder());
}

void TastNode::UnbindAll() {
    Unbind();
    ForEachNode(*this, &TastNode::Unbind);
}

// Copies on write: statistics still shared with a clone are duplicated before a reference that can
// change them is given out.
TvqStatistics& TastNode::Statistics() {
    if (!statistics_)
        statistics_ = std::make_shared<TvqStatistics>();
    else if (statistics_.use_count() > 1)
        statistics_ = std::make_shared<TvqStatistics>(*statistics_);
    return *statistics_;
}

int TastNode::CalcStatistics() {
    std::vector<TastNode*> children;
    GetChildren(children);
    int added = 0;
    for (const TastNode* const child : children) {
        // The child's field is read directly, as calling Statistics() would make an empty object
        // for a child that has none.
        if (child->statistics_)
            added += Statistics().Merge(child->statistics_->UsedObjects, child->statistics_->UsedColumns);
    }
    return added;
}

// Entries also travel sideways, from a WITH query to its uses, so the passes go on until one adds nothing.
void TastNode::ComputeStatistics() {
    // Children come before their parents in this order, so one pass can carry an entry from a leaf
    // up to the root.
    TBottomUp order;
    // Old results are dropped from the whole tree before the first pass, or entries no longer in
    // use would be merged again.
    order.Run(*this);
    for (TastNode* const node : order.Nodes)
        node->statistics_.reset();
    for (int added = 1; added > 0;) {
        added = 0;
        for (TastNode* const node : order.Nodes)
            added += node->CalcStatistics();
    }
}

void RaiseBadNodeCast(const TastClass& actual, const TastClass& wanted) {
    throw Exception(Format("A %s was found where a %s is needed", actual.Name, wanted.Name));
}

QString GetNodeSQL(const TastNode& node, TSQLBuilder& builder) {
    return builder.Build([&](TSQLWriter out) { node.BuildSQL(out); });
}

bool SameNodeSQL(const TastNode* a, const TastNode* b) {
    return a && b ? a->GetServerSQL() == b->GetServerSQL() : a == b;
}
