// Changing bytes mostly breaks the XML, so this mutator also changes, drops and moves whole elements and values.

#include "tools/xml_fuzz/Mutator.h"

#include <algorithm>
#include <random>

#include <QRegularExpression>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// The capture "it" of a match at or after a random place; empty when there is none.
QRegularExpressionMatch Pick(const QString& xml, const QRegularExpression& pattern, std::minstd_rand& random) {
    // The start lies from 0 to the size inclusive; the added 1 also avoids a division by zero when
    // the text is empty.
    return pattern.match(xml, static_cast<qsizetype>(random() % (xml.size() + 1)));
}

QString MutatedValue(const QString& value) {
    QByteArray bytes = value.toUtf8();
    const qsizetype size = bytes.size();
    // The spare 32 bytes let the value grow; the next line cuts the array to the length actually
    // used.
    bytes.resize(size + 32);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), size, bytes.size()));
    // Escaping keeps the new value from breaking the markup around it: a < becomes &lt;.
    return QString::fromUtf8(bytes).toHtmlEscaped();
}

QByteArray MutatedStructure(QString xml, std::minstd_rand& random) {
    // The branch reset (?| lets both alternatives use the one name "it": 22 in <size>22</size>, HR
    // in name="HR".
    static const QRegularExpression kValue(R"re((?|>(?<it>[^<]*)</|="(?<it>[^"]*)"))re");
    // Group 1 is "it" and group 2 the tag name, hence \2. An element ends at the first closing tag
    // of its name, even if one of the same name is nested in it.
    static const QRegularExpression kElement(R"((?<it><\w+[^<>]*/>|<(\w+)[^<>]*>.*?</\2>))",
                                             QRegularExpression::DotMatchesEverythingOption);
    const bool ofValue = random() % 2 == 0;
    const QRegularExpressionMatch old = Pick(xml, ofValue ? kValue : kElement, random);
    if (!old.hasMatch())
        return xml.toUtf8();
    const QString other = Pick(xml, ofValue ? kValue : kElement, random).captured("it");
    // The choices are to drop the old part, to put another in its place, or to change the value;
    // an element instead gets a copy of another one before it.
    const QString choices[] = {{}, other, ofValue ? MutatedValue(old.captured("it")) : other + old.captured("it")};
    return xml.replace(old.capturedStart("it"), old.capturedLength("it"), choices[random() % 3]).toUtf8();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    // Of the 32 ways, 0 starts from the sample, 1 to 24 change the structure and 25 to 31 change
    // bytes.
    const unsigned way = random() % 32;
    if (way > 24 && size > 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const QByteArray xml = way == 0 ? SampleDocument(random())
                                    : MutatedStructure(QString::fromUtf8(reinterpret_cast<char*>(data), size), random);
    // The result is cut to maxSize, and the end of the copy minus its start is the length
    // libFuzzer expects.
    return std::copy_n(xml.begin(), std::min<size_t>(xml.size(), maxSize), data) - data;
}
