#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "framework/source/SQLFieldType.h"

class TCoreDatabase;

// What the catalog says of a table, a view or a field.
struct TCatalogEntry {
    QString Name;
    QString NameSpace;
    TSQLFieldType FieldType = TSQLFieldType::sqlftUnknown;
};

using TCatalogEntries = std::vector<TCatalogEntry>;

// A foreign key as the catalog names it: the columns of the child table that refer, pair by pair, to the key columns
// of another table.
struct TForeignKey {
    QString KeyNameSpace;
    QString KeyTable;
    QStringList KeyColumns;
    QString ChildNameSpace;
    QString ChildTable;
    QStringList ChildColumns;
};

using TForeignKeys = std::vector<TForeignKey>;

// A table, view or field of a source database. It lives until its collection is loaded again.
class TCoreNamedItem {
public:
    TCoreNamedItem(TCoreDatabase& database, const TCatalogEntry& entry);
    TCoreNamedItem(const TCoreNamedItem&) = delete;

    const QString Name;
    const QString NameSpace;  // the schema; empty for a field
    const int64_t ID;         // unique in the process, and greater than that of every older item

    // With quoting, the result names exactly this item in SQL, whatever characters its name holds.
    QString GetQualifiedName(bool quote) const;

private:
    const TCoreDatabase& database_;
};

// The items of one kind, in the catalog's order. The const operations may run in several threads at once.
template <typename Item>
class TCoreNamedItemCollection {
public:
    using TLoader = std::function<TCatalogEntries()>;

    TCoreNamedItemCollection(TCoreDatabase& database, TLoader load) : database_(database), load_(std::move(load)) {}
    TCoreNamedItemCollection(const TCoreNamedItemCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    Item& GetItem(int index) { return items_.at(index); }
    const Item& GetItem(int index) const { return items_.at(index); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // By the qualified name without quotes, else by the bare name when only one item has it. Case counts.
    const Item* Find(const QString& name) const {
        if (const Item* item = byQualifiedName_.value(name))
            return item;
        return byName_.count(name) == 1 ? byName_.value(name) : nullptr;
    }
    Item* Find(const QString& name) { return const_cast<Item*>(std::as_const(*this).Find(name)); }

    Item* FindByID(int64_t id) {
        const auto found = std::ranges::lower_bound(items_, id, {}, &Item::ID);
        return found != items_.end() && found->ID == id ? &*found : nullptr;
    }

    bool Refreshed() const { return refreshed_; }
    void Refresh() {
        RefreshQuiet();
        refreshed_ = true;
    }
    // Loads the items without marking the collection as refreshed. After an error the old items are still there.
    void RefreshQuiet() { Fill(load_()); }

protected:
    Item* FindInNameSpace(const QString& name, const QString& nameSpace) {
        const auto [first, last] = std::as_const(byName_).equal_range(name);
        const auto found = std::find_if(first, last, [&](const Item* item) { return item->NameSpace == nameSpace; });
        return found == last ? nullptr : *found;
    }

private:
    friend class TCoreDatabase;

    void Fill(const TCatalogEntries& entries) {
        byQualifiedName_.clear();
        byName_.clear();
        items_.clear();
        for (const TCatalogEntry& entry : entries) {
            Item& item = items_.emplace_back(database_, entry);
            byQualifiedName_.insert(item.GetQualifiedName(false), &item);
            byName_.insert(item.Name, &item);
        }
    }

    void CopyNamesFrom(const TCoreNamedItemCollection& source) {
        TCatalogEntries entries;
        for (const Item& item : source)
            entries.push_back({item.Name, item.NameSpace});
        Fill(entries);
        refreshed_ = source.refreshed_;
    }

    TCoreDatabase& database_;
    TLoader load_;
    std::deque<Item> items_;
    QHash<QString, Item*> byQualifiedName_;
    QMultiHash<QString, Item*> byName_;
    bool refreshed_ = false;
};

// A column of a table or view.
class TCoreField : public TCoreNamedItem {
public:
    TCoreField(TCoreDatabase& database, const TCatalogEntry& entry)
        : TCoreNamedItem(database, entry), FieldType(entry.FieldType) {}

    const TSQLFieldType FieldType;
};

using TCoreFields = TCoreNamedItemCollection<TCoreField>;

// What tables and views have in common.
class IFieldsOwner : public TCoreNamedItem {
public:
    IFieldsOwner(TCoreDatabase& database, const TCatalogEntry& entry);

    // The columns in table order; empty until they are refreshed.
    TCoreFields& GetFields() { return fields_; }
    const TCoreFields& GetFields() const { return fields_; }

private:
    TCoreFields fields_;
};

class TCoreTable : public IFieldsOwner {
public:
    using IFieldsOwner::IFieldsOwner;
};

class TCoreView : public IFieldsOwner {
public:
    using IFieldsOwner::IFieldsOwner;
};

class TCoreTables : public TCoreNamedItemCollection<TCoreTable> {
public:
    using TCoreNamedItemCollection::TCoreNamedItemCollection;

    TCoreTable* FindTable(const QString& name, const QString& nameSpace) { return FindInNameSpace(name, nameSpace); }
};

class TCoreViews : public TCoreNamedItemCollection<TCoreView> {
public:
    using TCoreNamedItemCollection::TCoreNamedItemCollection;

    TCoreView* FindView(const QString& name, const QString& nameSpace) { return FindInNameSpace(name, nameSpace); }
};

// The two halves of "SCHEMA.NAME". A dot at the end or after a "(" does not divide a name.
QString ExtractSchemaName(const QString& name);
QString ExtractObjectName(const QString& name);
