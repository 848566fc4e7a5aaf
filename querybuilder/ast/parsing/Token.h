#pragma once

#include <QString>

// The token kinds that all dialects share. A dialect numbers its keywords and symbols from kFirstWordKind on.
enum TvqTokenClass : int {
    kEndOfText,
    kInvalidToken,
    kIntegerNumber,
    kRealNumber,
    kHexNumber,
    kPlainIdentifier,
    kQuotedIdentifier,
    kBracketedIdentifier,
    kBackquotedIdentifier,
    kString,
    kNationalString,
    kHexString,
    kBitString,
    kEscapeString,
    kUnicodeString,
    kDateTimeLiteral,
    kQuestionParameter,
    kColonParameter,
    kAmpersandParameter,
    kAtParameter,
    kOperator,
    kFirstWordKind
};

struct TvqToken {
    int Kind = kEndOfText;
    int Position = 0;  // from 0
    int Column = 1;
    int Line = 1;
    QString Text;  // as written; "EOF" at the end of the text

    bool IsNumber() const { return Kind >= kIntegerNumber && Kind <= kHexNumber; }
    bool IsQuotedName() const { return Kind >= kQuotedIdentifier && Kind <= kBackquotedIdentifier; }
    bool IsString() const { return Kind >= kString && Kind <= kDateTimeLiteral; }
    bool Touches(const TvqToken& next) const { return Position + Text.size() == next.Position; }
};
