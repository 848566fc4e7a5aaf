#include "writers/flat/xls/ExcelWriterProperties.h"

#include "framework/ExportedObjects.h"

namespace {

bool Within(int index, int first, int last) {
    return index >= first && index <= last;
}

}  // namespace

const std::array<const char*, 36> XLSBuiltInFormats{
    "General",
    "0",
    "0.00",
    "#,##0",
    R"f("$"#,##0_);("$"#,##0))f",
    R"f("$"#,##0_);[Red]("$"#,##0))f",
    R"f("$"#,##0.00_);("$"#,##0.00))f",
    R"f("$"#,##0.00_);[Red]("$"#,##0.00))f",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    R"f(# ??/??)f",
    "mm/dd/yy",
    "dd-mmm-yy",
    "dd-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "mm/dd/yy h:mm",
    R"f(_("$"* #,##0_);_("$"* (#,##0);_("$"* "-"_);_(@_))f",
    R"f(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))f",
    R"f(_("$"* #,##0.00_);_("$"* (#,##0.00);_("$"* "-"??_);_(@_))f",
    R"f(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))f",
    "#,##0.00",
    "#,##0_);(#,##0)",
    "#,##0_);[Red](#,##0)",
    "#,##0.00_);(#,##0.00)",
    "#,##0.00_);[Red](#,##0.00)",
    "mm:ss",
    "[h]:mm:ss",
    "mm:ss.0",
    "##0.0E+0",
    "@",
};

bool IsExcelIntegerFormat(int index) {
    return Within(index, 1, 3);
}

bool IsExcelFloatFormat(int index) {
    return Within(index, 1, 3) || index == 10 || index == 34;
}

bool IsExcelCurrencyFormat(int index) {
    return Within(index, 4, 7) || Within(index, 22, 30);
}

bool IsExcelDateFormat(int index) {
    return Within(index, 13, 16) || index == 21;
}

bool IsExcelDateTimeFormat(int index) {
    return IsExcelDateFormat(index);
}

bool IsExcelTimeFormat(int index) {
    return Within(index, 17, 20) || Within(index, 31, 33);
}

QString GetDefaultExcelIntegerFormat() {
    return XLSBuiltInFormats[1];
}

QString GetDefaultExcelFloatFormat() {
    return XLSBuiltInFormats[0];
}

QString GetDefaultExcelCurrencyFormat() {
    return XLSBuiltInFormats[24];
}

QString GetDefaultExcelDateFormat() {
    return XLSBuiltInFormats[0];
}

QString GetDefaultExcelDateTimeFormat() {
    return XLSBuiltInFormats[0];
}

QString GetDefaultExcelTimeFormat() {
    return XLSBuiltInFormats[0];
}

void TExcelDataFormats::Publish(TPropertyList& list) {
    list("DateTimeFormat", DateTimeFormat);
    list("DateFormat", DateFormat);
    list("TimeFormat", TimeFormat);
    list("IntegerFormat", IntegerFormat);
    list("FloatFormat", FloatFormat);
    list("CurrencyFormat", CurrencyFormat);
}

void TExcelFont::Publish(TPropertyList& list) {
    list("FontName", FontName);
    list("FontSize", FontSize, {.Min = 1});
    list("FontStyle", FontStyle);
}

void TExcelWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("Font", Font);
    list("CaptionFont", CaptionFont);
    list("CaptionProp", CaptionProp);
    list("ExcelFormats", ExcelFormats);
}

void TExcelWriterProperties::SetObjectSettings(const TObjectSettings& settings) {
    SheetName = settings.Object.DestTableName;
    DropExistingSheet = settings.Object.DropExistingDestTable;
}
