#include "framework/source/Tokenizer.h"

#include <QStringList>

namespace {

bool IsBlank(QChar c) {
    return c <= u' ' || c.isSpace();
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsWordStart(QChar c) {
    return c.isLetter() || c.isSurrogate() || c == u'_';
}

bool IsWordPart(QChar c) {
    return IsWordStart(c) || c.isDigit() || c.isMark() || c == u'$' || c == u'#';
}

bool IsInLine(QChar c) {
    return c != u'\n' && c != u'\r';
}

QChar At(QStringView text, qsizetype index) {
    return index < text.size() ? text[index] : QChar();
}

qsizetype EndOfRun(QStringView text, qsizetype from, bool (*belongs)(QChar)) {
    while (from < text.size() && belongs(text[from]))
        ++from;
    return from;
}

qsizetype EndOfMark(QStringView text, qsizetype from, QStringView mark) {
    const qsizetype found = text.indexOf(mark, from);
    return found < 0 ? text.size() : found + mark.size();
}

// A doubled quote stands for the quote itself.
qsizetype EndOfQuoted(QStringView text, qsizetype opening) {
    const QStringView quote = text.sliced(opening, 1);
    qsizetype end = opening;
    while (At(text, end) == quote[0])
        end = EndOfMark(text, end + 1, quote);
    return end;
}

qsizetype EndOfNumber(QStringView text) {
    qsizetype end = EndOfRun(text, 0, IsDigit);
    if (At(text, end) == u'.')
        end = EndOfRun(text, end + 1, IsDigit);
    if (At(text, end).toLower() != u'e')
        return end;
    const qsizetype digits = end + (QStringView(u"+-").contains(At(text, end + 1)) ? 2 : 1);
    return IsDigit(At(text, digits)) ? EndOfRun(text, digits, IsDigit) : end;
}

qsizetype EndOfOperator(QStringView text) {
    static const QStringList kPairs = {"<=", ">=", "<>", "!=", "^=", "||", "=>"};
    return kPairs.contains(text.left(2)) ? 2 : 1;
}

// The length of the N that makes a literal one of the national character set.
qsizetype NationalPrefix(QStringView text) {
    return text[0].toLower() == u'n' ? 1 : 0;
}

}  // namespace

void TTokenizer::SetText(const QString& text) {
    text_ = text;
    offset_ = 0;
    lineStart_ = 0;
    line_ = 1;
    NextToken();
}

const TToken& TTokenizer::NextToken() {
    do {
        const QStringView rest = QStringView(text_).sliced(offset_);
        const TMatch match = rest.empty() ? TMatch{0, TTokenKind::EndOfText} : Match(rest);
        token_ = {rest.first(match.Length).toString(), static_cast<int>(offset_) + 1, match.Kinds};
        Advance(match.Length);
    } while (SkipComments && token_.Is(TTokenKind::Comment));
    return token_;
}

void TTokenizer::Advance(qsizetype length) {
    for (const qsizetype end = offset_ + length; offset_ < end;) {
        const QChar c = text_.at(offset_++);
        if (c == u'\n' || (c == u'\r' && At(text_, offset_) != u'\n')) {
            ++line_;
            lineStart_ = offset_;
        }
    }
}

TTokenizer::TMatch TSQLTokenizer::Match(QStringView text) const {
    using enum TTokenKind;
    if (IsBlank(text[0]))
        return {EndOfRun(text, 0, IsBlank), WhiteSpace};
    if (text.startsWith(u"--"))
        return {EndOfRun(text, 0, IsInLine), Comment};
    if (text.startsWith(u"/*"))
        return {EndOfMark(text, 2, u"*/"), Comment};
    if (text[0] == u'"')
        return {EndOfQuoted(text, 0), Identifier | Quoted};
    if (const qsizetype opening = NationalPrefix(text); At(text, opening) == u'\'')
        return {EndOfQuoted(text, opening), Quoted};
    if (IsDigit(text[0]) || (text[0] == u'.' && IsDigit(At(text, 1))))
        return {EndOfNumber(text), Number};
    if (!IsWordStart(text[0]))
        return {EndOfOperator(text), Operator};
    const qsizetype end = EndOfRun(text, 0, IsWordPart);
    return {end, Word | (IsKeyword(text.first(end).toString().toUpper()) ? Keyword : Identifier)};
}

bool TSQLTokenizer::IsKeyword(const QString& upperCaseWord) const {
    static const QStringList kWords =
        QString(
            "ADD ALL ALTER AND ANY AS ASC BETWEEN BY CASE CAST CHAR CHECK COLUMN CONNECT CREATE CROSS CURRENT DATE "
            "DECIMAL DEFAULT DELETE DESC DISTINCT DROP ELSE END ESCAPE EXCEPT EXISTS FLOAT FOR FROM FULL GRANT GROUP "
            "HAVING IN INNER INSERT INTEGER INTERSECT INTO IS JOIN LEFT LIKE NATURAL NOT NULL OF ON OR ORDER OUTER "
            "REVOKE RIGHT ROWS SELECT SET SMALLINT TABLE THEN TO UNION UNIQUE UPDATE USER USING VALUES VARCHAR VIEW "
            "WHEN WHERE WITH")
            .split(u' ');
    return kWords.contains(upperCaseWord);
}

TTokenizer::TMatch TOraTokenizer::Match(QStringView text) const {
    const qsizetype q = NationalPrefix(text);
    if (!text.sliced(q).startsWith(u"q'", Qt::CaseInsensitive) || text.size() < q + 3)
        return TSQLTokenizer::Match(text);
    const QChar opening = text[q + 2];
    const qsizetype bracket = QStringView(u"([{<").indexOf(opening);
    const QChar closing = bracket < 0 ? opening : QStringView(u")]}>")[bracket];
    return {EndOfMark(text, q + 3, QString(closing) + u'\''), TTokenKind::Quoted};
}

bool TOraTokenizer::IsKeyword(const QString& upperCaseWord) const {
    static const QStringList kWords =
        QString(
            "ACCESS AUDIT CLUSTER COMMENT COMPRESS EXCLUSIVE FILE IDENTIFIED IMMEDIATE INCREMENT INDEX INITIAL LEVEL "
            "LOCK LONG MAXEXTENTS MINUS MLSLABEL MODE MODIFY NOAUDIT NOCOMPRESS NOWAIT NUMBER OFFLINE ONLINE OPTION "
            "PCTFREE PRIOR PUBLIC RAW RENAME RESOURCE ROW ROWID ROWNUM SESSION SHARE SIZE START SUCCESSFUL SYNONYM "
            "SYSDATE TRIGGER UID VALIDATE VARCHAR2 WHENEVER")
            .split(u' ');
    return kWords.contains(upperCaseWord) || TSQLTokenizer::IsKeyword(upperCaseWord);
}

std::unique_ptr<TTokenizer> TokenizerHelper::CreateTokenizer(TDatabaseKind kind) {
    if (kind == TDatabaseKind::Oracle)
        return std::make_unique<TOraTokenizer>();
    return std::make_unique<TSQLTokenizer>();
}

bool HasComment(const QString& text, TDatabaseKind kind) {
    const std::unique_ptr<TTokenizer> tokenizer = TokenizerHelper::CreateTokenizer(kind);
    tokenizer->SkipComments = false;
    tokenizer->SetText(text);
    while (!tokenizer->IsEOF() && !tokenizer->Token().Is(TTokenKind::Comment))
        tokenizer->NextToken();
    return !tokenizer->IsEOF();
}
