#include "writers/flat/FlatWriterProperties.h"

#include <algorithm>

#include "platform/system/StringFunx.h"

void TCSVWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("TextProp", TextProp);
    list("ColumnDelimiter", ColumnDelimiter);
    list("RowDelimiter", RowDelimiter);
}

void TTextFileWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("TextProp", TextProp);
    list("RowDelimiter", RowDelimiter);
    list("ColumnSpacing", ColumnSpacing);
}

void TXMLWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("CenerateXsd", CenerateXsd);
    list("EnableEncodingAttr", EnableEncodingAttr);
    list("EncodingAttr", EncodingAttr);
}

QStringList GetXMLEncodingList() {
    return {"iso-8859-1",   "utf-8",       "iso-8859-2",   "shift_jis",    "utf-16",      "windows-1251",
            "windows-1250", "iso-8859-9",  "windows-1252", "euc-jp",       "iso-8859-15", "us-ascii",
            "big5",         "gb2312",      "windows-1257", "windows-1255", "iso-2022-jp", "iso-8859-7",
            "windows-1256", "iso-8859-13", "tis-620",      "shift-jis",    "koi8-r",      "euc-kr",
            "windows-1254", "iso8859-1",   "latin1",       "cp1251"};
}

QString MakeAccessIdentifier(const QString& name, const TUsedNames& usedNames, const QString& prefix) {
    constexpr int kMaxLength = 64;
    QString legal = name;
    legal.removeIf([](QChar c) { return c.unicode() < 32 || QStringView(u"!\"'.[]`").contains(c); });
    while (legal.startsWith(u' '))
        legal.remove(0, 1);
    return usedNames.MakeUnique(legal.isEmpty() ? prefix + QString::number(usedNames.Count() + 1) : legal, kMaxLength);
}

void TTableLook::PublishLook(TPropertyList& list) {
    list("CaptionProp", CaptionProp);
    list("Font", Font);
    list("CaptionFont", CaptionFont);
    list("BgColor", BgColor);
    list("BgCaptionColor", BgCaptionColor);
}

void THtmlWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    PublishLook(list);
}

TEnumNames EnumNames(TPageSize) {
    static constexpr const char* kNames[] = {"psA3", "psA4", "psA5", "psB4", "psB5", "psLetter", "psLegal", "psCustom"};
    return kNames;
}

QStringList GetPageSizeList() {
    return {"A3", "A4", "A5", "B4", "B5", "Letter", "Legal"};
}

QString PageSizeToStr(TPageSize size) {
    return GetPageSizeList().value(static_cast<int>(size));
}

TPageSize StrToPageSize(const QString& text) {
    const QStringList names = GetPageSizeList();
    const auto found = std::ranges::find_if(names, [&](const QString& name) { return SameText(name, text); });
    return found == names.end() ? TPageSize::psCustom : static_cast<TPageSize>(found - names.begin());
}

TEnumNames EnumNames(TPageOrientation) {
    static constexpr const char* kNames[] = {"poPortrait", "poLandscape"};
    return kNames;
}

void TRTFPageProperties::Publish(TPropertyList& list) {
    list("PageSize", PageSize);
    list("PageOrientation", PageOrientation);
    list("LeftMargin", LeftMargin);
    list("RightMargin", RightMargin);
    list("TopMargin", TopMargin);
    list("BottomMargin", BottomMargin);
    list("PageWidth", PageWidth);
    list("PageHeight", PageHeight);
    list("HeaderText", HeaderText);
    list("FooterText", FooterText);
}

void TRtfWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    PublishLook(list);
    list("PageProp", PageProp);
    list("AutofitColumns", AutofitColumns);
}

void TBlob2FileWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("ExtractPicturesFromOleObjects", ExtractPicturesFromOleObjects);
    list("SkipNullValues", SkipNullValues);
}
