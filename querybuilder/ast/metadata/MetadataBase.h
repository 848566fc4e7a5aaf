#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "querybuilder/ast/UpdatablePersistent.h"

class TvqBaseSQLContext;

// The root of the metadata model. A change climbs from an item to its list, the list's object and the container.
class TvqMetadataBase : public TvqUpdatablePersistent {
public:
    TvqMetadataBase(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context)
        : TvqUpdatablePersistent(owner), context_(context) {}

    TvqBaseSQLContext& Context() const { return context_; }

private:
    TvqBaseSQLContext& context_;
};

// A list that owns its items. Iterating gives their pointers.
template <typename Item>
class TvqMetadataCollectionBase : public TvqMetadataBase {
public:
    using TvqMetadataBase::TvqMetadataBase;

    int GetCount() const { return static_cast<int>(items_.size()); }
    Item& GetItem(int index) const { return *items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // -1 when no item matches.
    template <typename Predicate>
    int IndexWhere(Predicate matches) const {
        const auto found = std::ranges::find_if(items_, [&](const auto& item) { return matches(*item); });
        return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    }

    int IndexOf(const Item& item) const {
        return IndexWhere([&](const Item& other) { return &other == &item; });
    }

    Item& Add() {
        Item& item = *items_.emplace_back(std::make_unique<Item>(this, Context()));
        Changed();
        return item;
    }

    void Delete(int index) {
        items_.erase(items_.begin() + index);
        Changed();
    }

    // The index that the item had; -1 when it is not in the list.
    int Remove(const Item& item) {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Move(int from, int to) {
        std::unique_ptr<Item> item = std::move(items_.at(from));
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + std::clamp(to, 0, GetCount()), std::move(item));
        Changed();
    }
    void Clear() {
        items_.clear();
        Changed();
    }

    template <typename Less>
    void Sort(Less less) {
        std::ranges::stable_sort(items_, [&](const auto& a, const auto& b) { return less(*a, *b); });
        Changed();
    }

    void Assign(const TvqMetadataCollectionBase& source) {
        if (&source == this)
            return;
        Update([&] {
            Clear();
            for (const auto& item : source)
                Add().Assign(*item);
        });
    }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

// A list that is read from the database when it is first needed.
template <typename Item>
class TvqMetadataLoadedCollection : public TvqMetadataCollectionBase<Item> {
    using TBase = TvqMetadataCollectionBase<Item>;

public:
    using TBase::TBase;

    Item& Add() {
        Loaded = true;
        return TBase::Add();
    }

    void Assign(const TvqMetadataLoadedCollection& source) {
        Loaded = source.Loaded;
        TBase::Assign(source);
    }

    // The list was filled, or declared complete. Clear leaves it as it is.
    bool Loaded = false;
};
