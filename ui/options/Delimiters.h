#pragma once

#include <span>

#include <QStringList>

class QComboBox;

struct TDelimiter {
    const char* Value;
    const char* Caption;
};

constexpr TDelimiter kCsvColumnDelimiters[] = {{",", ","}, {";", ";"}, {"|", "|"}, {"\t", "TAB"}, {" ", "SPACE"}};
constexpr TDelimiter kRowDelimiterTable[] = {{"\r\n", "{CR}{LF}"}, {"\r", "{CR}"}, {"\n", "{LF}"}};

QStringList CaptionsOf(std::span<const TDelimiter> delimiters);
void ShowDelimiter(QComboBox* box, std::span<const TDelimiter> delimiters, const QString& value);
// A text that is no caption is itself the delimiter.
QString DelimiterIn(const QComboBox* box, std::span<const TDelimiter> delimiters);
