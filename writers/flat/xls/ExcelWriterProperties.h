/*
 * Holds the settings of the XLS writer: fonts, captions and number formats, which Publish hands to
 * a property list by name, and the sheet name with its drop flag, which SetObjectSettings takes
 * from the object. The predicates sort built-in formats by their index in XLSBuiltInFormats, so
 * the order of that array and the ranges in the predicates must change together.
 */
#pragma once

#include <array>

#include "framework/DataWriterProperties.h"
#include "framework/Graphics.h"

// The number formats that the wizard offers for XLS cells.
extern const std::array<const char*, 36> XLSBuiltInFormats;

// Which of them fit which kind of value, by index.
bool IsExcelIntegerFormat(int index);
bool IsExcelFloatFormat(int index);
bool IsExcelCurrencyFormat(int index);
bool IsExcelDateFormat(int index);
bool IsExcelDateTimeFormat(int index);
bool IsExcelTimeFormat(int index);

QString GetDefaultExcelIntegerFormat();
QString GetDefaultExcelFloatFormat();
QString GetDefaultExcelCurrencyFormat();
QString GetDefaultExcelDateFormat();
QString GetDefaultExcelDateTimeFormat();
QString GetDefaultExcelTimeFormat();

struct TExcelDataFormats {
    // With "General", the default of these three, the data writer falls back on a format of its
    // own, such as yyyy-mm-dd for a Date column.
    QString DateTimeFormat = GetDefaultExcelDateTimeFormat();
    QString DateFormat = GetDefaultExcelDateFormat();
    QString TimeFormat = GetDefaultExcelTimeFormat();
    QString IntegerFormat = GetDefaultExcelIntegerFormat();
    QString FloatFormat = GetDefaultExcelFloatFormat();
    QString CurrencyFormat = GetDefaultExcelCurrencyFormat();

    void Publish(TPropertyList& list);
};

struct TExcelFont {
    QString FontName = "MS Sans Serif";  // empty for the workbook's default
    int FontSize = 10;
    TFontStyles FontStyle = 0;

    void Publish(TPropertyList& list);
};

struct TExcelWriterProperties : TAssignableProperties<TExcelWriterProperties>, IFileWritable, IMultipleFileWritable {
    TExcelFont Font;
    TExcelFont CaptionFont{.FontStyle = fsBold};
    TCaptionWritableImplClass CaptionProp;
    TExcelDataFormats ExcelFormats;
    // Set for each object.
    QString SheetName;
    bool DropExistingSheet = false;

    void Publish(TPropertyList& list) override;
    void SetObjectSettings(const TObjectSettings& settings) override;
};
