#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/db/FieldType.h"

enum class TColumnType;

// The text as an SQL string literal, and back. A text that is no literal is not unquoted.
QString QuoteWideText(const QString& text);
QString UnquoteWideText(const QString& text);

// Pairs of a count less one and a character. An odd length raises.
QByteArray DecodeRunLengthString(const QByteArray& data);

// A number, of which only 0 is false, or the word true or false in any letter case.
std::optional<bool> TextToBoolean(const QString& text);

// The type names and JDBC codes are those that a metadata document may hold.
TFieldType FieldTypeFromTypeName(const QString& name);
TFieldType FieldTypeFromJdbcType(int code);
TFieldType FieldTypeFromColumnType(TColumnType type);
QString FieldTypeDisplayName(TFieldType type);

// For a step whose failure only means that less is known. False when the action raised one of the program's errors.
bool IgnoreErrors(const std::function<void()>& action);
