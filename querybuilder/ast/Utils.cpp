/*
 * Small conversions without state of their own: SQL string literals, run-length data, booleans and
 * field types, plus a wrapper that turns the program's errors into a result. The lookup tables are
 * static, built on first use and then only read.
 */
#include "querybuilder/ast/Utils.h"

#include <map>

#include <QStringList>

#include "platform/db/DataSet.h"

using enum TFieldType;

QString QuoteWideText(const QString& text) {
    // Doubling each quote keeps it from ending the literal: O'Brien becomes 'O''Brien'. An empty
    // text becomes ''.
    return '\'' + QString(text).replace("'", "''") + '\'';
}

QString UnquoteWideText(const QString& text) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() < 2 || !text.startsWith('\'') || !text.endsWith('\''))
        return text;
    // The outer quotes go first, then doubled ones are halved, so 'it''s' gives it's.
    return text.mid(1, text.size() - 2).replace("''", "'");
}

QByteArray DecodeRunLengthString(const QByteArray& data) {
    // With an odd length the last count would have no character, and the loop would read past the
    // data.
    if (data.size() % 2 != 0)
        throw Exception("Bad encoded string length");
    QByteArray decoded;
    // A pair of count byte 2 and the letter A gives AAA. The cast to unsigned matters for counts
    // above 127, which a signed char would make negative; the longest run is 255 + 1 = 256.
    for (qsizetype pair = 0; pair < data.size(); pair += 2)
        decoded.append(static_cast<unsigned char>(data[pair]) + 1, data[pair + 1]);
    return decoded;
}

std::optional<bool> TextToBoolean(const QString& text) {
    // Blanks around the text and letter case do not matter. " TRUE " and "2" are true and "0.0" is
    // false, while "yes" and an empty text give no value, so the caller decides what that means.
    const QString word = text.trimmed().toLower();
    if (word == "true" || word == "false")
        return word == "true";
    bool isNumber = false;
    const double number = word.toDouble(&isNumber);
    return isNumber ? std::optional(number != 0) : std::nullopt;
}

TFieldType FieldTypeFromTypeName(const QString& name) {
    // The keys must be written in upper case, because the lookup converts the name to upper case
    // before it searches.
    static const std::map<QString, TFieldType> kTypes = {
        {"ANSISTRING", ftString},
        {"INT16", ftSmallint},
        {"INT32", ftInteger},
        {"UINT16", ftWord},
        {"BOOLEAN", ftBoolean},
        {"DOUBLE", ftFloat},
        {"CURRENCY", ftCurrency},
        {"DECIMAL", ftBCD},
        {"DATE", ftDate},
        {"TIME", ftTime},
        {"DATETIME", ftDateTime},
        {"BINARY", ftBlob},
        {"ANSISTRINGFIXEDLENGTH", ftFixedChar},
        {"STRING", ftWideString},
        {"INT64", ftLargeint},
        {"GUID", ftGuid},
    };
    const auto found = kTypes.find(name.toUpper());
    return found == kTypes.end() ? ftUnknown : found->second;
}

TFieldType FieldTypeFromJdbcType(int code) {
    // Several codes share one field type, so the table cannot be turned round to get a code back.
    // A code that is not listed gives ftUnknown and raises nothing.
    static const std::map<int, TFieldType> kTypes = {
        {1, ftString},       {12, ftString},      {-1, ftString},     {2, ftFloat},      {6, ftFloat},
        {7, ftFloat},        {8, ftFloat},        {3, ftBCD},         {4, ftInteger},    {5, ftSmallint},
        {16, ftBoolean},     {70, ftDataSet},     {91, ftDate},       {92, ftTime},      {93, ftTimeStamp},
        {2003, ftArray},     {2004, ftBlob},      {2005, ftOraClob},  {2011, ftOraClob}, {2006, ftReference},
        {-16, ftWideString}, {-15, ftWideString}, {-9, ftWideString}, {-5, ftLargeint},  {-4, ftVarBytes},
        {-3, ftVarBytes},    {-2, ftBytes},
    };
    const auto found = kTypes.find(code);
    return found == kTypes.end() ? ftUnknown : found->second;
}

TFieldType FieldTypeFromColumnType(TColumnType type) {
    // There is no default label, so a compiler can warn when a new column type is left out. Any
    // leaves the switch and ends as ftUnknown.
    switch (type) {
    case TColumnType::Any: break;
    case TColumnType::Text: return ftString;
    case TColumnType::LongText: return ftMemo;
    case TColumnType::Integer: return ftInteger;
    case TColumnType::Decimal: return ftBCD;
    case TColumnType::Currency: return ftCurrency;
    case TColumnType::Float: return ftFloat;
    case TColumnType::Boolean: return ftBoolean;
    case TColumnType::Date: return ftDate;
    case TColumnType::Time: return ftTime;
    case TColumnType::DateTime: return ftDateTime;
    case TColumnType::TimeStamp: return ftTimeStamp;
    case TColumnType::Binary: return ftVarBytes;
    case TColumnType::LongBinary: return ftBlob;
    }
    return ftUnknown;
}

QString FieldTypeDisplayName(TFieldType type) {
    // The position in the list is the numeric value of the field type, so the order must follow
    // TFieldType exactly: a type inserted there needs its name at the same place here, or all
    // later names shift.
    static const QStringList kNames = {
        "",           "String",    "Smallint",  "Integer",    "Word",      "Boolean",     "Float",   "Currency",
        "BCD",        "Date",      "Time",      "Datetime",   "Bytes",     "Varbytes",    "Autoinc", "Blob",
        "Memo",       "Graphic",   "FmtMemo",   "ParadoxOle", "DBaseOle",  "TypedBinary", "Cursor",  "FixedChar",
        "WideString", "Largeint",  "ATD",       "Array",      "Reference", "Dataset",     "Blob",    "Clob",
        "Variant",    "Interface", "IDispatch", "Guid",       "Timestamp", "FmtBcd",
    };
    // A value outside the list gives an empty string and not an error.
    return kNames.value(static_cast<int>(type));
}

bool IgnoreErrors(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Exception&) {
        // Other exception types, such as those of the standard library that do not derive from
        // Exception, pass through to the caller.
        return false;
    }
}
