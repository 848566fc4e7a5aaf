/*
 * Names the values of the RTF enums and publishes the settings with their lower limits. The name
 * lists are indexed by enum value, so their order must follow the header.
 */
#include "writers/flat/RtfWriterProperties.h"

#include <algorithm>

#include "platform/system/StringFunx.h"

TEnumNames EnumNames(TPageSize) {
    static constexpr const char* kNames[] = {"psA3", "psA4", "psA5", "psB4", "psB5", "psLetter", "psLegal", "psCustom"};
    return kNames;
}

QStringList GetPageSizeList() {
    return {"A3", "A4", "A5", "B4", "B5", "Letter", "Legal"};
}

// The custom size is 7, one past the last of the seven names, and value() then gives an empty
// text.
QString PageSizeToStr(TPageSize size) {
    return GetPageSizeList().value(static_cast<int>(size));
}

// The position found is the enum value: "Letter" at 5 gives psLetter, while "A6" is not found and
// gives psCustom.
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
    // Only single values are limited here. Whether the margins fit the paper is checked when the
    // file is begun.
    list("LeftMargin", LeftMargin, {.Min = 0});
    list("RightMargin", RightMargin, {.Min = 0});
    list("TopMargin", TopMargin, {.Min = 0});
    list("BottomMargin", BottomMargin, {.Min = 0});
    list("PageWidth", PageWidth, {.Min = 1});
    list("PageHeight", PageHeight, {.Min = 1});
    list("HeaderText", HeaderText);
    list("FooterText", FooterText);
}

void TRtfWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    PublishLook(list);
    list("PageProp", PageProp);
    list("AutofitColumns", AutofitColumns);
}
