#include "querybuilder/ast/parsing/SQLError.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/parsing/Token.h"

EvqSQLError EvqSQLError::CreateAtToken(const QString& text, const TvqToken& token) {
    const QString place = Localized("vqQBUnexpectedTokenAt", " Unexpected token \"%s\" at line %d, pos %d");
    EvqSQLError error(text + "\r\n" + Format(place, token.Text, token.Line, token.Column));
    error.Position = token.Position;
    error.Column = token.Column;
    error.Line = token.Line;
    error.TokenText = token.Text;
    return error;
}

EvqSQLError EvqSQLError::CreateForText(const QString& text, const QString& tokenText) {
    EvqSQLError error(text + "\r\n" + Format(Localized("vqQBUnexpectedToken", " Unexpected token \"%s\""), tokenText));
    error.TokenText = tokenText;
    return error;
}
