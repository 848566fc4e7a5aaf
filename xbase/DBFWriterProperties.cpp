/*
 * Translates the DBF settings to and from their texts, publishes them as properties and derives
 * names that DBF allows.
 */
#include "xbase/DBFWriterProperties.h"

namespace {

// The position is the value of the enumeration, as both conversions below cast between them, so
// the order must stay in step.
const QStringList kVersionTexts{"dBase III", "FoxPro", "dBase IV", "Clipper"};

}  // namespace

TEnumNames EnumNames(TDBFFileVersion) {
    static constexpr const char* kNames[] = {"fvxBase3", "fvxFoxPro", "fvxBase4", "fvxClipper"};
    return kNames;
}

QString DBFVersionToStr(TDBFFileVersion version) {
    return kVersionTexts.value(static_cast<int>(version), "dBase III+");
}

TDBFFileVersion StrToDBFVersion(const QString& text) {
    const qsizetype index = kVersionTexts.indexOf(text);
    // An unknown text falls back on dBase III instead of failing.
    return index < 0 ? TDBFFileVersion::fvxBase3 : static_cast<TDBFFileVersion>(index);
}

TEnumNames EnumNames(TDBFFileCharSet) {
    static constexpr const char* kNames[] = {"fccAnsi", "fccOem"};
    return kNames;
}

QString DBFCharsetToStr(TDBFFileCharSet charset) {
    return charset == TDBFFileCharSet::fccOem ? "OEM" : "ANSI";
}

TDBFFileCharSet StrToDBFCharset(const QString& text) {
    // The comparison is exact: "oem" gives ANSI.
    return text == "OEM" ? TDBFFileCharSet::fccOem : TDBFFileCharSet::fccAnsi;
}

void TDBFWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("DBFVersion", DBFVersion);
    list("DBFCharset", DBFCharset);
}

QString LegalDbfName(const QString& name) {
    QString legal;
    for (const QChar c : name.toUpper()) {
        const bool isLetter = c >= u'A' && c <= u'Z';
        // Digits and underscores count only once a letter stands in front: "2nd_list" becomes
        // "ND_LIST". A name without such letters gives an empty text.
        if (isLetter || (!legal.isEmpty() && ((c >= u'0' && c <= u'9') || c == u'_')))
            legal += c;
    }
    return legal;
}

QString MakeDbfFileName(const QString& name, const TUsedNames& usedNames) {
    constexpr int kMaxLength = 8;
    const QString legal = LegalDbfName(name);
    // The fallback for an empty name counts on from the names in use: with two of them it is
    // "FILE3".
    return usedNames.MakeUnique(legal.isEmpty() ? "FILE" + QString::number(usedNames.Count() + 1) : legal, kMaxLength);
}
