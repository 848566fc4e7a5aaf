#pragma once

#include <functional>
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

// What a settings class lists its stored properties to, once for both directions:
//
//     void Publish(TPropertyList& list) { list("ThreadCount", ThreadCount); }
//
// Loading leaves a property as it is when its element is missing or unreadable. An enumeration is stored by name and
// needs a function `TEnumNames EnumNames(TheEnum)` beside it that lists the names from value 0.
class TPropertyList {
public:
    using TFilter = std::function<bool(QStringView propertyName)>;

    static TPropertyList Loading(const TStorageNode& section) { return {&section, nullptr, {}}; }
    static TPropertyList Saving(TStorageNode& section, TFilter stores = {}) { return {nullptr, &section, stores}; }

    template <typename T>
    void operator()(const QString& name, T& value) {
        if (source_) {
            if (const TStorageNode* node = source_->Find(name))
                Load(*node, value);
        } else if (!stores_ || stores_(name)) {
            Save(target_->Children.emplace_back(TStorageNode{name}), value);
        }
    }

private:
    TPropertyList(const TStorageNode* source, TStorageNode* target, TFilter stores)
        : source_(source), target_(target), stores_(std::move(stores)) {}

    template <typename T>
    static constexpr bool kIsList = requires(T list) { list.push_back(list.front()); } && !std::is_same_v<T, QString>;

    template <typename T>
    static void Load(const TStorageNode& node, T& value) {
        if constexpr (requires(TPropertyList& list) { value.Publish(list); }) {
            TPropertyList section = Loading(node);
            value.Publish(section);
        } else if constexpr (kIsList<T>) {
            value.clear();
            for (const TStorageNode* item : Items(node))
                Load(*item, value.emplace_back());
        } else if constexpr (std::is_enum_v<T>) {
            if (const int index = IndexOfName(EnumNames(value), node.Text); index >= 0)
                value = static_cast<T>(index);
        } else {
            Parse(node.Text, value);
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

    // item0, item1, ... up to the first that is missing.
    static std::vector<const TStorageNode*> Items(const TStorageNode& list);
    static int IndexOfName(std::span<const char* const> names, const QString& text);

    static void Parse(const QString& text, QString& value) { value = text; }
    static void Parse(const QString& text, QChar& value);
    static void Parse(const QString& text, bool& value);
    static void Parse(const QString& text, int& value);
    static QString ToText(const QString& value) { return value; }
    static QString ToText(QChar value) { return value.isNull() ? QString() : QString(value); }
    static QString ToText(bool value) { return value ? "True" : "False"; }
    static QString ToText(int value) { return QString::number(value); }

    const TStorageNode* source_;
    TStorageNode* target_;
    TFilter stores_;
};

using TEnumNames = std::span<const char* const>;
