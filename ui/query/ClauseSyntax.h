#pragma once

#include <optional>

#include <QString>

#include "framework/source/DatabaseKind.h"

// What keeps a table's or view's own filter from being read as the condition after WHERE, and its own sorting as the
// list after ORDER BY, in the server's dialect; nothing for a text that reads, or that is blank.
std::optional<QString> FilterSyntaxError(TDatabaseKind kind, const QString& filter);
std::optional<QString> OrderSyntaxError(TDatabaseKind kind, const QString& orderBy);
// The same for the text of a query, which must be one SELECT.
std::optional<QString> QuerySyntaxError(TDatabaseKind kind, const QString& sql);

// The question whether to keep such a filter, sorting or query, with what is wrong with it.
QString KeepFilterQuestion(const QString& error);
QString KeepOrderQuestion(const QString& error);
QString KeepQueryQuestion(const QString& error);
