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

// What a load does with a value that it cannot read, or that is out of its range.
enum class TUnreadable {
    // The property keeps its value, and a warning names the element and its text.
    Kept,
    // The load fails: going on would export something other than what the file asks.
    Refused,
};

// The whole numbers that a property takes. A value outside them is treated as one that cannot be read, unless the
// property has a fallback for it: then that is taken, with a warning, as it is for a text that is no number.
struct TIntRange {
    int Min = INT_MIN;
    int Max = INT_MAX;
    std::optional<int> Fallback;
    TUnreadable Unreadable = TUnreadable::Kept;
};

// A text that a property cannot do without, such as a delimiter: an empty one is a value that cannot be read.
struct TNonEmptyText {};

// A colour: 0xBBGGRR, one of the system's (0xFF000000 with its index, which reads as a negative number), none
// (0x1FFFFFFF) or the default (0x20000000). Another number is a value that cannot be read.
struct TColorValue {};

// What a settings class lists its stored properties to, once for both directions:
//
//     void Publish(TPropertyList& list) { list("ThreadCount", ThreadCount); }
//
// Loading leaves a property as it is when its element is missing, and when its text is not of the property's type:
// then a warning names the element, unless the property says that such a value is refused. Of an element that is
// written more than once the first is read, with a warning. A list is read from its elements item0, item1, ... and
// other elements in it are passed over as elsewhere; an item that is not read, after a gap in the numbers or twice, is
// an error. An enumeration is stored by name and needs a function `TEnumNames EnumNames(TheEnum)` beside it that lists
// the names from value 0.
class TPropertyList {
public:
    using TFilter = std::function<bool(QStringView propertyName)>;

    static TPropertyList Loading(const TStorageNode& section, TLoadReport& report) {
        return {&section, nullptr, {}, &report, {}};
    }
    static TPropertyList Saving(TStorageNode& section, TFilter stores = {}) {
        return {nullptr, &section, stores, nullptr, {}};
    }
    // A text of the file or a value as the warnings quote it: between quotation marks, a long one by its start.
    static QString Quoted(const QString& text);

    template <typename T>
    void operator()(const QString& name, T& value, TUnreadable unreadable = TUnreadable::Kept) {
        if (source_) {
            if (const TStorageNode* node = Element(name))
                Load(*node, PathOf(name), value, unreadable);
        } else if (!stores_ || stores_(name)) {
            Save(target_->Children.emplace_back(TStorageNode{name}), value);
        }
    }

    void operator()(const QString& name, int& value, const TIntRange& range);
    // A text that means one of the names, in any case, or the first when it is empty. Another is kept, with a warning
    // that it is taken as the first.
    void operator()(const QString& name, QString& value, std::span<const char* const> knownNames);
    void operator()(const QString& name, QString& value, TNonEmptyText);
    void operator()(const QString& name, int& value, TColorValue);

private:
    TPropertyList(const TStorageNode* source, TStorageNode* target, TFilter stores, TLoadReport* report, QString path)
        : source_(source), target_(target), stores_(std::move(stores)), report_(report), path_(std::move(path)) {}

    template <typename T>
    static constexpr bool kIsList = requires(T list) { list.push_back(list.front()); } && !std::is_same_v<T, QString>;

    template <typename T>
    void Load(const TStorageNode& node, const QString& path, T& value, TUnreadable unreadable = TUnreadable::Kept) {
        if constexpr (requires(TPropertyList& list) { value.Publish(list); }) {
            if (HoldsText(node, path, "a section of elements"))
                return;
            TPropertyList section(&node, nullptr, {}, report_, path);
            value.Publish(section);
        } else if constexpr (kIsList<T>) {
            if (HoldsText(node, path, "a list of elements item0, item1, ..."))
                return;
            value.clear();
            for (const TStorageNode* item : Items(node, path))
                Load(*item, path + u'/' + item->Name, value.emplace_back());
        } else if (!node.Children.empty()) {
            HoldsElements(path, TextOf(value), unreadable);
        } else if constexpr (std::is_enum_v<T>) {
            if (const int index = IndexOfName(EnumNames(value), node.Text); index >= 0)
                value = static_cast<T>(index);
            else
                NotRead(path, node.Text, "is none of " + NameList(EnumNames(value)), TextOf(value), unreadable);
        } else if (const QString fault = Parse(node.Text, value); !fault.isEmpty()) {
            NotRead(path, node.Text, fault, TextOf(value), unreadable);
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
        } else {
            node.Text = TextOf(value);
        }
    }

    template <typename T>
    static QString TextOf(const T& value) {
        if constexpr (std::is_enum_v<T>)
            return EnumNames(value)[static_cast<size_t>(value)];
        else
            return ToText(value);
    }

    QString PathOf(const QString& name) const { return path_.isEmpty() ? name : path_ + u'/' + name; }
    // The first element of the name in the section that is read, if any; a warning names one that is there more than
    // once.
    const TStorageNode* Element(const QString& name) const;
    // Reports a text that the property cannot take, as a warning that the value is kept or as an error.
    void NotRead(const QString& path, const QString& text, const QString& fault, const QString& kept,
                 TUnreadable unreadable) const;
    // Sections and lists are read from elements only: a text in theirs is warned of. True when there is nothing else.
    bool HoldsText(const TStorageNode& node, const QString& path, const char* expected) const;
    // A value is read from text only: elements in its place are reported as a value that cannot be read.
    void HoldsElements(const QString& path, const QString& kept, TUnreadable unreadable) const;
    // item0, item1, ... up to the first that is missing. An item after a gap, or one whose number came before, is
    // reported.
    std::vector<const TStorageNode*> Items(const TStorageNode& list, const QString& path) const;
    static int IndexOfName(std::span<const char* const> names, const QString& text);
    static QString NameList(std::span<const char* const> names);

    // Each gives what is wrong with the text, or nothing when it has taken it; a text that it does not take leaves the
    // value as it was.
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
