#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include <QVarLengthArray>

#include "platform/system/WeakRef.h"

class TastNodeBase;
class TvqBaseSQLContext;

// Opens the declaration of a node or extender class and lists its own fields, children and values alike:
//
//     class TSQLExpressionBetween : public TSQLExpressionLogicalOperation {
//         AST_NODE(TSQLExpressionBetween, TSQLExpressionLogicalOperation, NotFlag, Low, High);
//
// Cloning, assigning, walking and replacing all follow from this list. A child is a std::unique_ptr or a std::vector of
// them, a binding is a TWeakRef, and anything else is copied by assignment. The base's constructors are inherited.
#define AST_NODE(Name, Base, ...)                                             \
public:                                                                       \
    using Inherited = Base;                                                   \
    static constexpr TastClass Class{#Name, &Base::Class, &CreateNode<Name>}; \
    const TastClass& ClassType() const override {                             \
        return Class;                                                         \
    }                                                                         \
    __VA_OPT__(void RegisterFields(TastFieldsList& list) override {           \
        Base::RegisterFields(list);                                           \
        list.Add(Class, __VA_ARGS__);                                         \
    })                                                                        \
    using Inherited::Inherited

// Describes a node or extender class at run time.
struct TastClass {
    const char* Name;
    const TastClass* Parent;
    std::unique_ptr<TastNodeBase> (*Create)(TvqBaseSQLContext& context);

    // The number of steps up to the ancestor; -1 when it is none.
    int DistanceTo(const TastClass& ancestor) const {
        int distance = 0;
        for (const TastClass* current = this; current; current = current->Parent, ++distance) {
            if (current == &ancestor)
                return distance;
        }
        return -1;
    }
};

// Null for a class that cannot be made from a context alone.
template <typename T>
std::unique_ptr<TastNodeBase> CreateNode(TvqBaseSQLContext& context) {
    if constexpr (std::constructible_from<T, TvqBaseSQLContext&>)
        return std::unique_ptr<TastNodeBase>(new T(context));
    else
        return nullptr;
}

// What can be done with a field without knowing its type. A single child counts as a list of one, possibly null.
struct TastFieldType {
    enum class TKind { Value, Binding, Child, List };

    TKind Kind;
    void (*Copy)(void* to, const void* from) = nullptr;
    size_t (*Count)(void* field) = nullptr;
    void (*Resize)(void* field, size_t count) = nullptr;
    TastNodeBase* (*Get)(void* field, size_t index) = nullptr;
    // Takes over the node and gives up the one that was there.
    TastNodeBase* (*Exchange)(void* field, size_t index, TastNodeBase* node) = nullptr;
};

template <typename T>
TastNodeBase* ExchangeChild(std::unique_ptr<T>& child, TastNodeBase* node) {
    TastNodeBase* const old = child.release();
    child.reset(static_cast<T*>(node));
    return old;
}

template <typename T>
inline constexpr TastFieldType kFieldType{.Kind = TastFieldType::TKind::Value, .Copy = [](void* to, const void* from) {
                                              *static_cast<T*>(to) = *static_cast<const T*>(from);
                                          }};

template <typename T>
inline constexpr TastFieldType kFieldType<TWeakRef<T>>{.Kind = TastFieldType::TKind::Binding};

template <typename T>
inline constexpr TastFieldType kFieldType<std::unique_ptr<T>>{
    .Kind = TastFieldType::TKind::Child,
    .Count = [](void*) -> size_t { return 1; },
    .Resize = [](void*, size_t) {},
    .Get = [](void* field, size_t) -> TastNodeBase* { return static_cast<std::unique_ptr<T>*>(field)->get(); },
    .Exchange = [](void* field, size_t,
                   TastNodeBase* node) { return ExchangeChild(*static_cast<std::unique_ptr<T>*>(field), node); }};

template <typename T>
using TastChildren = std::vector<std::unique_ptr<T>>;

template <typename T>
inline constexpr TastFieldType kFieldType<TastChildren<T>>{
    .Kind = TastFieldType::TKind::List,
    .Count = [](void* field) { return static_cast<TastChildren<T>*>(field)->size(); },
    .Resize = [](void* field, size_t count) { static_cast<TastChildren<T>*>(field)->resize(count); },
    .Get = [](void* field, size_t i) -> TastNodeBase* { return (*static_cast<TastChildren<T>*>(field))[i].get(); },
    .Exchange = [](void* field, size_t i,
                   TastNodeBase* node) { return ExchangeChild((*static_cast<TastChildren<T>*>(field))[i], node); }};

struct TastField {
    const TastClass* DeclaringClass;
    const TastFieldType* Type;
    void* Address;
};

// The fields of one node, those of its ancestors first. It is gathered when needed; no node keeps one.
class TastFieldsList : public QVarLengthArray<TastField, 16> {
public:
    template <typename... Fields>
    void Add(const TastClass& declaringClass, Fields&... fields) {
        (append({&declaringClass, &kFieldType<Fields>, &fields}), ...);
    }
};
