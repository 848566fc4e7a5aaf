#pragma once

// The type of a table's or view's field, as the source's catalog gives it.
enum class TSQLFieldType {
    sqlftUnknown,
    sqlftChar,
    sqlftVarchar,
    sqlftLongvarchar,
    sqlftWChar,
    sqlftWVarchar,
    sqlftWLongvarchar,
    sqlftNumeric,
    sqlftFloat,
    sqlftDouble,
    sqlftBoolean,
    sqlftLongvarbinary,
    sqlftDate,
    sqlftTimestamp,
    sqlftIntervalMonth,
    sqlftIntervalYear,
    sqlftIntervalYearToMonth,
    sqlftIntervalDay,
    sqlftIntervalHour,
    sqlftIntervalMinute,
    sqlftIntervalSecond,
    sqlftIntervalDayToHour,
    sqlftIntervalDayToMinute,
    sqlftIntervalDayToSecond,
    sqlftIntervalHourToMinute,
    sqlftIntervalHourToSecond,
    sqlftIntervalMinuteToSecond,
    sqlftXml,
    sqlftLong,
    sqlftRaw,
    sqlftLongRaw,
    sqlftRowID,
    sqlftBlob,
    sqlftClob,
    sqlftNClob,
    sqlftDBClob,
};

// True for the long and large-object types: the fields that a BLOB export offers.
constexpr bool IsBlobFieldType(TSQLFieldType type) {
    using enum TSQLFieldType;
    return type == sqlftLongvarchar || type == sqlftWLongvarchar || type == sqlftLongvarbinary ||
           (type >= sqlftXml && type <= sqlftDBClob);
}

constexpr bool IsIntervalFieldType(TSQLFieldType type) {
    return type >= TSQLFieldType::sqlftIntervalMonth && type <= TSQLFieldType::sqlftIntervalMinuteToSecond;
}
