#pragma once

#include "platform/system/Exception.h"

struct TvqToken;

// SQL text that cannot be read, with the place where reading stopped.
class EvqSQLError : public Exception {
public:
    explicit EvqSQLError(const QString& text) : Exception(text) {}

    static EvqSQLError CreateAtToken(const QString& text, const TvqToken& token);
    // For a text whose parts stand inside one another more often than the parser follows.
    static EvqSQLError CreateTooDeep(const QString& text, const TvqToken& token, int deepest);
    // For a text that parses but is not what the caller can take.
    static EvqSQLError CreateForText(const QString& text, const QString& tokenText);

    int Position = -1;
    int Column = -1;
    int Line = 0;
    QString TokenText;
};

// The message as a window shows it. A parser error sets in the line that gives the place by a blank, which a window
// would show at the start of that line.
QString MessageToShow(const Exception& error);
