/*
 * Reads settings from a tree of named elements, turning their text into values, and collects in
 * the load report what it cannot take. The overloads for known names, non-empty texts and colours
 * let the general template load or save first and then check the result; the one for ranges reads
 * the number itself. source_ is null while saving, and so is report_, so each check first makes
 * sure that an element was read. A fault does not interrupt the reading: it adds a warning or an
 * error, and the next property follows.
 */
#include "framework/PropertyList.h"

#include <algorithm>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "platform/system/StringFunx.h"

const TStorageNode* TStorageNode::Find(QAnyStringView name) const {
    // The first match in stored order wins, and case counts. The pointer leads into Children, so
    // it holds only until that vector changes.
    const auto found = std::ranges::find_if(Children, [&](const TStorageNode& child) { return child.Name == name; });
    return found == Children.end() ? nullptr : &*found;
}

namespace {

// A long text, such as a statement, is shown by its start.
QString Excerpt(const QString& text) {
    constexpr qsizetype kShown = 60;
    // 60 characters are shown whole; of 61, the first 57 and the dots, again 60.
    return text.size() <= kShown ? text : text.first(kShown - 3) + "...";
}

// A text of the file or a value, between quotation marks; one that holds a double one between single ones.
QString Quoted(const QString& text) {
    // A text that holds both kinds of mark gets double ones.
    const QString mark = text.contains(u'"') && !text.contains(u'\'') ? "'" : "\"";
    return mark + Excerpt(text) + mark;
}

// item0, item1, ...: the names that a list reads its items from.
bool IsItemName(const QString& name) {
    static const QRegularExpression kItem(R"(\Aitem[0-9]+\z)");
    return kItem.match(name).hasMatch();
}

// A delimiter is often a control character, which a warning shows by its symbol.
QString Visible(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
    }
    return shown;
}

constexpr const char* kNoWholeNumber = "is not a whole number";

// One wording for every whole number outside a property's range, however far outside, with the range.
QString OutsideOf(int min, int max) {
    return Format("is not a whole number from %d to %d", min, max);
}

// The number that the text writes in decimal digits, with blanks around it; one beyond 64 bits as the nearest end of
// their range, which is outside the range of every property.
std::optional<qlonglong> WholeNumber(const QString& text) {
    static const QRegularExpression kWhole(R"(\A[+-]?[0-9]+\z)");
    const QString digits = text.trimmed();
    bool isNumber = false;
    // The conversion fails for a text that is no number and for one beyond 64 bits alike; the
    // pattern below tells them apart. "12a" gives nothing, "99999999999999999999" gives LLONG_MAX.
    if (const qlonglong number = digits.toLongLong(&isNumber); isNumber)
        return number;
    if (!kWhole.match(digits).hasMatch())
        return std::nullopt;
    return digits.startsWith(u'-') ? LLONG_MIN : LLONG_MAX;
}

}  // namespace

void TPropertyList::operator()(const QString& name, int& value, const TIntRange& range) {
    // Null while saving as well as for a missing element. The template then does the saving, or
    // finds nothing either and keeps the value.
    const TStorageNode* node = source_ ? Element(name) : nullptr;
    if (!node)
        return operator()(name, value, range.Unreadable);
    // Elements in place of a number do not bring in the fallback; the value stays.
    if (!node->Children.empty())
        return HoldsElements(PathOf(name), ToText(value), range.Unreadable);
    const std::optional<qlonglong> number = WholeNumber(node->Text);
    // An empty element names no number, as a missing one names none: the value is kept, also where a wrong number is
    // refused. Another text is a wrong number, which the fallback replaces where there is one.
    if (!number && (!HasNonBlankText(node->Text) || !range.Fallback)) {
        return NotRead(PathOf(name), node->Text, kNoWholeNumber, ToText(value),
                       HasNonBlankText(node->Text) ? range.Unreadable : TUnreadable::Kept);
    }
    // Compared in 64 bits before the cast, so a huge number cannot wrap into the range.
    if (number && *number >= range.Min && *number <= range.Max) {
        value = static_cast<int>(*number);
        return;
    }
    const QString fault = number ? OutsideOf(range.Min, range.Max) : QString(kNoWholeNumber);
    if (!range.Fallback)
        return NotRead(PathOf(name), node->Text, fault, ToText(value), range.Unreadable);
    // Assigned before the message is built, which quotes the new value. With Min 1 and a Fallback
    // of 5, both "0" and "abc" end as 5.
    value = *range.Fallback;
    report_->Warnings << Format("The element \"%s\" holds %s, which %s; %s is taken instead.", PathOf(name),
                                Quoted(node->Text), fault, Quoted(ToText(value)));
}

void TPropertyList::operator()(const QString& name, QString& value, std::span<const char* const> knownNames) {
    operator()(name, value);
    // Find instead of Element, because the call above has already warned of an element written
    // more than once.
    const TStorageNode* node = source_ ? source_->Find(name) : nullptr;
    // Where the element holds children, the call above has reported them and the value does not
    // come from the file.
    if (!node || !node->Children.empty() || value.isEmpty() ||
        std::ranges::any_of(knownNames, [&](const QString& known) { return SameText(value, known); })) {
        return;
    }
    // Needs at least one known name, since the first is read here.
    report_->Warnings << Format("The element \"%s\" holds %s, which is none of %s; it is taken as %s.", PathOf(name),
                                Quoted(value), NameList(knownNames), knownNames.front());
}

void TPropertyList::operator()(const QString& name, QString& value, TNonEmptyText) {
    // Remembered because the general load accepts an empty text and overwrites the value with it.
    const QString kept = value;
    operator()(name, value);
    const TStorageNode* node = source_ ? source_->Find(name) : nullptr;
    // Only a text without any characters is turned down; a single blank passes, as it can be a
    // delimiter.
    if (!node || !node->Children.empty() || !node->Text.isEmpty())
        return;
    value = kept;
    NotRead(PathOf(name), node->Text, "is empty", Visible(kept), TUnreadable::Kept);
}

void TPropertyList::operator()(const QString& name, int& value, TColorValue) {
    const int kept = value;
    operator()(name, value);
    // Unsigned, so that a system colour can be tested by its top byte: -16777211 is 0xFF000005,
    // index 5.
    const auto bits = static_cast<quint32>(value);
    // An unchanged value ends the check first. That covers saving, a missing element and a text
    // already reported, so below this point an element was read and neither source_ nor the result
    // of Find is null.
    if (value == kept || bits <= 0xFFFFFF || (bits & 0xFFFFFF00) == 0xFF000000 || bits == 0x1FFFFFFF ||
        bits == 0x20000000) {
        return;
    }
    value = kept;
    NotRead(PathOf(name), source_->Find(name)->Text, "is neither a colour from 0 to 16777215 nor one of the system's",
            ToText(kept), TUnreadable::Kept);
}

const TStorageNode* TPropertyList::Element(const QString& name) const {
    const TStorageNode* first = source_->Find(name);
    if (!first)
        return nullptr;
    if (const auto copies = std::ranges::count(source_->Children, name, &TStorageNode::Name); copies > 1) {
        // A first copy that holds elements has no value to quote, so the message leaves it out.
        const QString taken = first->Children.empty() ? Format(", %s,", Quoted(first->Text)) : QString();
        report_->Warnings << Format("The element \"%s\" is written %d times; the first%s is taken.", PathOf(name),
                                    copies, taken);
    }
    return first;
}

void TPropertyList::NotRead(const QString& path, const QString& text, const QString& fault, const QString& kept,
                            TUnreadable unreadable) const {
    if (unreadable == TUnreadable::Refused)
        report_->Errors << Format("The element \"%s\" holds %s, which %s.", path, Quoted(text), fault);
    else
        report_->Warnings << Format("The element \"%s\" holds %s, which %s; %s is kept.", path, Quoted(text), fault,
                                    Quoted(kept));
}

void TPropertyList::HoldsElements(const QString& path, const QString& kept, TUnreadable unreadable) const {
    if (unreadable == TUnreadable::Refused)
        report_->Errors << Format("The element \"%s\" holds elements, where a value is expected.", path);
    else
        report_->Warnings << Format("The element \"%s\" holds elements, where a value is expected; %s is kept.", path,
                                    Quoted(kept));
}

bool TPropertyList::HoldsText(const TStorageNode& node, const QString& path, const char* expected) const {
    if (!HasNonBlankText(node.Text))
        return false;
    report_->Warnings << Format("The element \"%s\" holds %s, a text where %s is expected; the text is not read.", path,
                                Quoted(node.Text.trimmed()), expected);
    // With text alone the caller leaves the section or list as it was. With elements beside the
    // text it goes on to read them, and an element with neither empties a list.
    return node.Children.empty();
}

std::vector<const TStorageNode*> TPropertyList::Items(const TStorageNode& list, const QString& path) const {
    QHash<QString, const TStorageNode*> byName;
    // Backwards, because insert replaces an earlier entry: of two elements with one name, the
    // first in the file remains.
    for (auto child = list.Children.rbegin(); child != list.Children.rend(); ++child)
        byName.insert(child->Name, &*child);
    std::vector<const TStorageNode*> items;
    // A name that is not there gives null and ends the loop. From item0, item1 and item3, two
    // items are read and item3 is reported below.
    while (const TStorageNode* item = byName.value("item" + QString::number(items.size())))
        items.push_back(item);
    // The items are distinct children, so when they are as many, every child is one.
    if (items.size() == list.Children.size())
        return items;
    // Held by address and not by name, so that a second item1 is recognised as not read.
    const QSet<const TStorageNode*> read(items.begin(), items.end());
    for (const TStorageNode& child : list.Children) {
        // Names of another form are passed over in silence. "item007" has the form but is never
        // looked up, as the numbers above carry no leading zeros, so it is reported.
        if (!read.contains(&child) && IsItemName(child.Name)) {
            report_->Errors << Format(
                "The element \"%s/%s\" is not read: a list is read from item0 on, up to the first number missing, "
                "and each number once.",
                path, child.Name);
        }
    }
    return items;
}

QString TPropertyList::Quoted(const QString& text) {
    return ::Quoted(text);
}

int TPropertyList::IndexOfName(std::span<const char* const> names, const QString& text) {
    // Blanks around the text are ignored. Load casts the position to the enumeration, so the names
    // must stand in the order of its values, from 0 on.
    const auto found = std::ranges::find_if(names, [&](const QString& name) { return SameText(name, text.trimmed()); });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

QString TPropertyList::NameList(std::span<const char* const> names) {
    QStringList list;
    for (const char* name : names)
        list << name;
    return list.join(", ");
}

QString TPropertyList::Parse(const QString& text, QString& value) {
    // Taken as it stands, blanks included.
    value = text;
    return {};
}

QString TPropertyList::Parse(const QString& text, QChar& value) {
    // Counts UTF-16 units, so a character outside the basic plane counts as two and is not taken.
    if (text.size() > 1)
        return "is more than one character";
    // An empty text becomes the null character, which ToText writes as an empty text again.
    value = text.isEmpty() ? QChar() : text.front();
    return {};
}

QString TPropertyList::Parse(const QString& text, bool& value) {
    static constexpr const char* kNames[] = {"False", "True"};
    const int index = IndexOfName(kNames, text);
    if (index < 0)
        return "is neither True nor False";
    value = index == 1;
    return {};
}

QString TPropertyList::Parse(const QString& text, int& value) {
    const std::optional<qlonglong> number = WholeNumber(text);
    if (!number)
        return kNoWholeNumber;
    // The ends of the 64-bit range that WholeNumber gives for longer numbers land here too.
    if (*number < INT_MIN || *number > INT_MAX)
        return OutsideOf(INT_MIN, INT_MAX);
    value = static_cast<int>(*number);
    return {};
}
