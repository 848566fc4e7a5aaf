/*
 * Builds the parser's errors: each factory puts a localized line about the offending token after
 * the caller's text. The two that are given a token also copy its place and text into the error's
 * fields through AtToken. MessageToShow takes the leading blank of that line away again for
 * display.
 */
#include "querybuilder/ast/parsing/SQLError.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/parsing/Token.h"

namespace {

EvqSQLError AtToken(const QString& text, const TvqToken& token) {
    EvqSQLError error(text);
    error.Position = token.Position;
    error.Column = token.Column;
    error.Line = token.Line;
    error.TokenText = token.Text;
    return error;
}

}  // namespace

EvqSQLError EvqSQLError::CreateAtToken(const QString& text, const TvqToken& token) {
    const QString place = Localized("vqQBUnexpectedTokenAt", " Unexpected token \"%s\" at line %d, pos %d");
    return AtToken(text + "\r\n" + Format(place, token.Text, token.Line, token.Column), token);
}

EvqSQLError EvqSQLError::CreateTooDeep(const QString& text, const TvqToken& token, int deepest) {
    const QString place = Localized("vqQBNestedTooDeeply",
                                    " The statement is nested too deeply at line %d, pos %d: at most %d brackets, "
                                    "sub-queries or other parts of one kind may stand inside one another.");
    return AtToken(text + "\r\n" + Format(place, token.Line, token.Column, deepest), token);
}

// Position, Column and Line keep their defaults of -1, -1 and 0, since there is no token to take a
// place from.
EvqSQLError EvqSQLError::CreateForText(const QString& text, const QString& tokenText) {
    EvqSQLError error(text + "\r\n" + Format(Localized("vqQBUnexpectedToken", " Unexpected token \"%s\""), tokenText));
    error.TokenText = tokenText;
    return error;
}

QString MessageToShow(const Exception& error) {
    // The replacement works on a copy and takes one blank after every line break, including any in
    // the caller's text.
    if (dynamic_cast<const EvqSQLError*>(&error))
        return QString(error.Message()).replace("\r\n ", "\r\n");
    return error.Message();
}
