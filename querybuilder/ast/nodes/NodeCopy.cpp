/*
 * Copies trees and assigns one node to another with the help of the field lists, without
 * recursion. TCopier makes blank nodes, fills them from a work list on the heap, and notes
 * bindings and copied nodes on the way. Rebind must come after Fill, since a binding may be copied
 * before the node it leads to. Assign runs the same steps on a staged node first and then moves
 * the children over.
 */
#include <unordered_map>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/Node.h"

namespace {

using TKind = TastFieldType::TKind;
using TNodeOwner = std::unique_ptr<TastNodeBase>;

TastFieldsList FieldsOf(const TastNodeBase& node) {
    TastFieldsList fields;
    const_cast<TastNodeBase&>(node).RegisterFields(fields);
    return fields;
}

TNodeOwner CreateLike(const TastNodeBase& node, TvqBaseSQLContext& context) {
    TNodeOwner blank = node.ClassType().Create(context);
    if (!blank)
        throw Exception(Format("A %s cannot be copied", node.ClassType().Name));
    return blank;
}

// Calls the function for each field that the two nodes have from a common ancestor.
template <typename Function>
void ForEachCommonField(TastNodeBase& target, const TastNodeBase& source, Function function) {
    const TastFieldsList to = FieldsOf(target);
    const TastFieldsList from = FieldsOf(source);
    // Ancestors' fields come first, so the common ones form a prefix. A TSQLJoinKindLeft and a
    // TSQLJoinKindInner share the two fields of TastNode; the third is declared by different
    // classes and ends the loop.
    for (qsizetype i = 0; i < to.size() && i < from.size() && to[i].DeclaringClass == from[i].DeclaringClass; ++i)
        function(*to[i].Type, to[i].Address, from[i].Address);
}

// Copies trees node by node, from a list of the nodes that are made but not yet filled.
class TCopier {
public:
    explicit TCopier(TvqBaseSQLContext& context) : context_(context) {}

    TNodeOwner Start(const TastNodeBase& source) {
        // A substitute arrives complete and is not put on the work list.
        if (TNodeOwner substitute = source.CreateSubstitute(context_))
            return substitute;
        TNodeOwner copy = CreateLike(source, context_);
        // The list only points to the blank; the caller owns it and must keep it alive until Fill
        // is done.
        unfilled_.push_back({copy.get(), &source});
        return copy;
    }

    void CopyChildren(const TastFieldType& type, void* to, void* from) {
        if (type.Kind != TKind::Child && type.Kind != TKind::List)
            return;
        const size_t count = type.Count(from);
        type.Resize(to, count);
        for (size_t i = 0; i < count; ++i) {
            const TastNodeBase* const child = type.Get(from, i);
            // The slot may already hold a node that the constructor made; it is taken out here and
            // destroyed.
            const TNodeOwner initial(type.Exchange(to, i, child ? Start(*child).release() : nullptr));
        }
    }

    void CopyValue(const TastFieldType& type, void* to, void* from) {
        if (type.Kind == TKind::Value) {
            type.Copy(to, from);
        } else if (type.Kind == TKind::Binding) {
            auto& binding = *static_cast<TWeakRefBase*>(to);
            binding = *static_cast<TWeakRefBase*>(from);
            // The address of the copied binding is kept, so the node that holds it must stay in
            // place until Rebind.
            if (binding)
                bindings_.push_back(&binding);
        }
    }

    void NoteCopy(const TastNodeBase& copy, const TastNodeBase& source) {
        // Only a node that something refers to can be the target of a binding, so the others need
        // no entry.
        if (source.IsReferenced())
            copies_[&source] = &copy;
    }

    void Fill() {
        while (!unfilled_.empty()) {
            // The pair is copied out, because filling the node adds to the list and may overwrite
            // or move the entry.
            const auto [copy, source] = unfilled_.back();
            unfilled_.pop_back();
            NoteCopy(*copy, *source);
            // Both functions get each common field and ignore the kinds that are not theirs.
            ForEachCommonField(*copy, *source, [this](const TastFieldType& type, void* to, void* from) {
                CopyChildren(type, to, from);
                CopyValue(type, to, from);
            });
        }
    }

    void Rebind() {
        for (TWeakRefBase* const binding : bindings_) {
            // A target outside the copied tree has no entry, and its binding stays as it is.
            if (const auto found = copies_.find(binding->Target()); found != copies_.end())
                binding->SetTarget(found->second);
        }
    }

private:
    TvqBaseSQLContext& context_;
    QVarLengthArray<std::pair<TastNodeBase*, const TastNodeBase*>, 16> unfilled_;
    std::vector<TWeakRefBase*> bindings_;
    std::unordered_map<const TReferable*, const TReferable*> copies_;
};

// Moves the children of one field into another of the same type; those that were there go to the list.
void MoveChildren(const TastFieldType& type, void* to, void* from, std::vector<TNodeOwner>& replaced) {
    if (type.Kind != TKind::Child && type.Kind != TKind::List)
        return;
    // The old children are taken out before the resize, which could otherwise destroy some of them
    // at once.
    for (size_t i = 0; i < type.Count(to); ++i) {
        if (TNodeOwner old{type.Exchange(to, i, nullptr)})
            replaced.push_back(std::move(old));
    }
    type.Resize(to, type.Count(from));
    for (size_t i = 0; i < type.Count(from); ++i)
        type.Exchange(to, i, type.Exchange(from, i, nullptr));
}

}  // namespace

std::unique_ptr<TastNodeBase> TastNodeBase::Clone(TvqBaseSQLContext& context) const {
    TCopier copier(context);
    TNodeOwner copy = copier.Start(*this);
    copier.Fill();
    copier.Rebind();
    return copy;
}

// The new children are made aside, as the source may hold this node; the old ones go last, as they may hold the source.
void TastNodeBase::Assign(const TastNodeBase& source) {
    if (&source == this)
        return;
    TCopier copier(Context());
    // The staged node has this node's own class, so the later move covers all fields, including
    // those the source lacks.
    const TNodeOwner staged = CreateLike(*this, Context());
    ForEachCommonField(*staged, source, std::bind_front(&TCopier::CopyChildren, &copier));
    copier.Fill();

    std::vector<TNodeOwner> replaced;
    ForEachCommonField(*this, *staged, [&](const TastFieldType& type, void* to, void* from) {
        MoveChildren(type, to, from, replaced);
    });
    // Values and bindings are copied straight into this node, so the bindings noted for Rebind are
    // its own and not those of the staged node.
    ForEachCommonField(*this, source, std::bind_front(&TCopier::CopyValue, &copier));
    // References to the source lead here only if this node is of the source's class or one derived
    // from it. From a TSQLJoinKindRight to a TSQLJoinKindLeft the distance is -1, and they keep
    // their target.
    if (ClassType().DistanceTo(source.ClassType()) >= 0)
        copier.NoteCopy(*this, source);
    copier.Rebind();
}
