#pragma once

#include <memory>

#include <QFlags>
#include <QString>

#include "framework/source/DatabaseKind.h"

// A word is also a keyword or an identifier. A quoted name is Identifier and Quoted, a text literal only Quoted.
enum class TTokenKind {
    Word = 1 << 0,
    Identifier = 1 << 1,
    Number = 1 << 2,
    Operator = 1 << 3,
    Comment = 1 << 4,
    EndOfText = 1 << 5,
    WhiteSpace = 1 << 6,
    Quoted = 1 << 7,
    Keyword = 1 << 8,
};

Q_DECLARE_FLAGS(TTokenKinds, TTokenKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTokenKinds)

struct TToken {
    QString Text;      // as written
    int Position = 1;  // of its first character, from 1
    TTokenKinds Kinds = TTokenKind::EndOfText;

    bool Is(TTokenKind kind) const { return Kinds.testFlag(kind); }
};

// Cuts a text into tokens, white space included, and never fails: an unclosed quote or comment runs to the end.
class TTokenizer {
public:
    virtual ~TTokenizer() = default;

    bool SkipComments = true;

    // Starts over and reads the first token.
    void SetText(const QString& text);
    const TToken& NextToken();
    const TToken& Token() const { return token_; }
    bool IsEOF() const { return token_.Is(TTokenKind::EndOfText); }

    // The reading position, just past the current token; both count from 1.
    int Line() const { return line_; }
    int Column() const { return static_cast<int>(offset_ - lineStart_) + 1; }

protected:
    struct TMatch {
        qsizetype Length;
        TTokenKinds Kinds;
    };

    // The token at the start of a text that is not empty.
    virtual TMatch Match(QStringView text) const = 0;

private:
    void Advance(qsizetype length);

    QString text_;
    TToken token_;
    qsizetype offset_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
};

// The tokens of standard SQL.
class TSQLTokenizer : public TTokenizer {
protected:
    TMatch Match(QStringView text) const override;
    virtual bool IsKeyword(const QString& upperCaseWord) const;
};

// Adds Oracle's reserved words and its q'[...]' literals.
class TOraTokenizer : public TSQLTokenizer {
protected:
    TMatch Match(QStringView text) const override;
    bool IsKeyword(const QString& upperCaseWord) const override;
};

struct TokenizerHelper {
    static std::unique_ptr<TTokenizer> CreateTokenizer(TDatabaseKind kind);
};

bool HasComment(const QString& text, TDatabaseKind kind);
