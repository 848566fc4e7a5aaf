#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include <QStringList>

// One stored element: a value, or a section of further elements.
struct TStorageNode {
    QString Name;
    QString Text;
    std::vector<TStorageNode> Children;

    const TStorageNode* Find(QAnyStringView name) const;
};

// What a load found wrong, a line an element, each naming the element by its path from the root.
struct TLoadReport {
    QStringList Errors;
    QStringList Warnings;
};

// The whole numbers that a property takes. Outside them a value is an error, unless the property has a fallback for
// it: then that is taken, with a warning.
struct TIntRange {
    int Min = INT_MIN;
    int Max = INT_MAX;
    std::optional<int> Fallback;
};

// What a settings class lists its stored properties to, once for both directions:
//
//     void Publish(TPropertyList& list) { list("ThreadCount", ThreadCount); }
//
// Loading leaves a property as it is when its element is missing. A value that is not of the property's type, and an
// element of a list that is not read, go into the report and leave the property as it is. An enumeration is stored by
// name and needs a function `TEnumNames EnumNames(TheEnum)` beside it that lists the names from value 0.
class TPropertyList {
public:
    using TFilter = std::function<bool(QStringView propertyName)>;

    static TPropertyList Loading(const TStorageNode& section, TLoadReport& report) {
        return {&section, nullptr, {}, &report, {}};
    }
    static TPropertyList Saving(TStorageNode& section, TFilter stores = {}) {
        return {nullptr, &section, stores, nullptr, {}};
    }

    template <typename T>
    void operator()(const QString& name, T& value) {
        if (source_) {
            if (const TStorageNode* node = source_->Find(name))
                Load(*node, PathOf(name), value);
        } else if (!stores_ || stores_(name)) {
            Save(target_->Children.emplace_back(TStorageNode{name}), value);
        }
    }

    void operator()(const QString& name, int& value, const TIntRange& range);

private:
    TPropertyList(const TStorageNode* source, TStorageNode* target, TFilter stores, TLoadReport* report, QString path)
        : source_(source), target_(target), stores_(std::move(stores)), report_(report), path_(std::move(path)) {}

    template <typename T>
    static constexpr bool kIsList = requires(T list) { list.push_back(list.front()); } && !std::is_same_v<T, QString>;

    template <typename T>
    void Load(const TStorageNode& node, const QString& path, T& value) {
        if constexpr (requires(TPropertyList& list) { value.Publish(list); }) {
            TPropertyList section(&node, nullptr, {}, report_, path);
            value.Publish(section);
        } else if constexpr (kIsList<T>) {
            value.clear();
            for (const TStorageNode* item : Items(node, path))
                Load(*item, path + u'/' + item->Name, value.emplace_back());
        } else if constexpr (std::is_enum_v<T>) {
            if (const int index = IndexOfName(EnumNames(value), node.Text); index >= 0)
                value = static_cast<T>(index);
            else
                Refuse(path, node.Text, "is none of " + NameList(EnumNames(value)));
        } else if (const QString fault = Parse(node.Text, value); !fault.isEmpty()) {
            Refuse(path, node.Text, fault);
        }
    }

    template <typename T>
    void Save(TStorageNode& node, T& value) const {
        if constexpr (requires(TPropertyList& list) { value.Publish(list); }) {
            TPropertyList section = Saving(node, stores_);
            value.Publish(section);
        } else if constexpr (kIsList<T>) {
            for (auto& item : value)
                Save(node.Children.emplace_back(TStorageNode{"item" + QString::number(node.Children.size())}), item);
        } else if constexpr (std::is_enum_v<T>) {
            node.Text = EnumNames(value)[static_cast<size_t>(value)];
        } else {
            node.Text = ToText(value);
        }
    }

    QString PathOf(const QString& name) const { return path_.isEmpty() ? name : path_ + u'/' + name; }
    void Refuse(const QString& path, const QString& text, const QString& fault) const;
    // item0, item1, ... up to the first that is missing. Any other element of the list is reported.
    std::vector<const TStorageNode*> Items(const TStorageNode& list, const QString& path) const;
    static int IndexOfName(std::span<const char* const> names, const QString& text);
    static QString NameList(std::span<const char* const> names);

    // Each gives what is wrong with the text, or nothing when it has taken it.
    static QString Parse(const QString& text, QString& value);
    static QString Parse(const QString& text, QChar& value);
    static QString Parse(const QString& text, bool& value);
    static QString Parse(const QString& text, int& value);
    static QString ToText(const QString& value) { return value; }
    static QString ToText(QChar value) { return value.isNull() ? QString() : QString(value); }
    static QString ToText(bool value) { return value ? "True" : "False"; }
    static QString ToText(int value) { return QString::number(value); }

    const TStorageNode* source_;
    TStorageNode* target_;
    TFilter stores_;
    TLoadReport* report_;
    QString path_;
};

using TEnumNames = std::span<const char* const>;
