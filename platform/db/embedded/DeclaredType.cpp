#include "platform/db/embedded/DeclaredType.h"

#include <utility>

#include <QRegularExpression>

#include "platform/db/Numbers.h"

namespace {

TColumnType TypeOfName(const QString& name) {
    using enum TColumnType;
    static constexpr std::pair<const char*, TColumnType> kNames[] = {
        {"NUMBER", Decimal},    {"NUMERIC", Decimal}, {"DECIMAL", Decimal},  {"DEC", Decimal},
        {"MONEY", Currency},    {"BOOLEAN", Boolean}, {"BOOL", Boolean},     {"DATE", DateTime},
        {"DATETIME", DateTime}, {"TIME", Time},       {"LONG", LongText},    {"XMLTYPE", LongText},
        {"RAW", Binary},        {"BINARY", Binary},   {"VARBINARY", Binary}, {"LONG RAW", LongBinary},
        {"ROWID", Text},        {"UROWID", Text},
    };
    // From "INT" on these are SQLite's own rules of affinity, in its order.
    static constexpr std::pair<const char*, TColumnType> kFragments[] = {
        {"TIMESTAMP", TimeStamp}, {"INTERVAL", Text},   {"INT", Integer}, {"CHAR", Text},  {"CLOB", LongText},
        {"TEXT", Text},           {"BLOB", LongBinary}, {"REAL", Float},  {"FLOA", Float}, {"DOUB", Float},
    };
    for (const auto& [known, type] : kNames) {
        if (name == QLatin1String(known))
            return type;
    }
    for (const auto& [fragment, type] : kFragments) {
        if (name.contains(QLatin1String(fragment)))
            return type;
    }
    return Any;
}

}  // namespace

TColumn ColumnOfDeclaredType(const QString& declaration) {
    static const QRegularExpression kArguments(R"(\(\s*(\d{1,9})\s*(?:,\s*(-?\d{1,9})\s*)?\))");
    const QRegularExpressionMatch arguments = kArguments.match(declaration);
    const int first = arguments.captured(1).toInt();

    const QString name = declaration.section(u'(', 0, 0).simplified().toUpper();
    TColumn column{.Type = TypeOfName(name), .RowId = name == u"ROWID" || name == u"UROWID"};
    if (column.Type == TColumnType::Decimal)
        DescribeNumber(column, first, arguments.captured(2).toInt());
    else if (column.Type == TColumnType::Text || column.Type == TColumnType::Binary)
        column.Size = first;
    else if (column.Type == TColumnType::TimeStamp)
        column.Scale = arguments.hasMatch() ? first : 6;
    return column;
}

const char* CatalogTypeName(const TColumn& column) {
    if (column.RowId)
        return "ROWID";
    switch (column.Type) {
    case TColumnType::Any: break;
    case TColumnType::Text: return "VARCHAR2";
    case TColumnType::LongText: return "CLOB";
    case TColumnType::Integer:
    case TColumnType::Decimal:
    case TColumnType::Currency: return "NUMBER";
    case TColumnType::Float: return "BINARY_DOUBLE";
    case TColumnType::Boolean: return "BOOLEAN";
    case TColumnType::Date:
    case TColumnType::Time:
    case TColumnType::DateTime: return "DATE";
    case TColumnType::TimeStamp: return "TIMESTAMP";
    case TColumnType::Binary: return "RAW";
    case TColumnType::LongBinary: return "BLOB";
    }
    return "UNDEFINED";
}
