#include "framework/PropertyList.h"

#include <algorithm>

#include <QHash>

#include "platform/system/StringFunx.h"

const TStorageNode* TStorageNode::Find(QAnyStringView name) const {
    const auto found = std::ranges::find_if(Children, [&](const TStorageNode& child) { return child.Name == name; });
    return found == Children.end() ? nullptr : &*found;
}

std::vector<const TStorageNode*> TPropertyList::Items(const TStorageNode& list) {
    QHash<QString, const TStorageNode*> byName;
    for (auto child = list.Children.rbegin(); child != list.Children.rend(); ++child)
        byName.insert(child->Name, &*child);
    std::vector<const TStorageNode*> items;
    while (const TStorageNode* item = byName.value("item" + QString::number(items.size())))
        items.push_back(item);
    return items;
}

int TPropertyList::IndexOfName(std::span<const char* const> names, const QString& text) {
    const auto found = std::ranges::find_if(names, [&](const QString& name) { return SameText(name, text.trimmed()); });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void TPropertyList::Parse(const QString& text, QChar& value) {
    value = text.isEmpty() ? QChar() : text.front();
}

void TPropertyList::Parse(const QString& text, bool& value) {
    static constexpr const char* kNames[] = {"False", "True"};
    if (const int index = IndexOfName(kNames, text); index >= 0)
        value = index == 1;
}

void TPropertyList::Parse(const QString& text, int& value) {
    bool isNumber = false;
    if (const int number = text.toInt(&isNumber); isNumber)
        value = number;
}
