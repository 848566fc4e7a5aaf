/*
 * Splits SQL into tokens by dialect and colours them line by line. Each line's end state records
 * an open comment or quote, from which the next line resumes. TSQLSyn looks each token up among
 * the listed names first and falls back to the base colours when it is no link.
 */
#include "ui/sqleditor/SQLSyn.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/widgets/Theme.h"

namespace {

// Adds the dialect's quotes for names, and knows Oracle's words and literals only in Oracle.
class TDialectTokenizer : public TOraTokenizer {
public:
    // Comments must come out as tokens, since they are coloured and may stay open across lines.
    explicit TDialectTokenizer(TSQLDialect dialect) : dialect_(dialect) { SkipComments = false; }

protected:
    TMatch Match(QStringView text) const override {
        if (const auto quotes = QuotesFor(text, dialect_, 0);
            quotes && quotes->Open != u'"' && text[0] == quotes->Open) {
            // An unclosed name takes the rest of the text. Double quotes are left to the base
            // tokenizer.
            const qsizetype close = text.indexOf(quotes->Close, 1);
            return {close < 0 ? text.size() : close + 1, TTokenKind::Identifier | TTokenKind::Quoted};
        }
        return dialect_ == TSQLDialect::sqlOracle ? TOraTokenizer::Match(text) : TSQLTokenizer::Match(text);
    }

    bool IsKeyword(const QString& word) const override {
        return dialect_ == TSQLDialect::sqlOracle ? TOraTokenizer::IsKeyword(word) : TSQLTokenizer::IsKeyword(word);
    }

private:
    TSQLDialect dialect_;
};

// A line's state tells what is still open at its end: a quote as its character, or one of these.
constexpr int kNothingOpen = -1;
// Lies above every 16-bit character code, so no quote character can be mistaken for it.
constexpr int kInComment = 0x10000;
constexpr int kInQLiteral = 0x20000;  // plus its delimiter

int StateAfter(const TToken& last) {
    if (last.Is(TTokenKind::Comment))
        return kInComment;
    if (!last.Is(TTokenKind::Quoted))
        return kNothingOpen;
    // The national prefix is dropped before looking at the quote: nq'[abc leaves q'[abc, whose
    // state is kInQLiteral plus the code of [.
    const QStringView text = QStringView(last.Text).sliced(last.Text[0].toLower() == u'n' ? 1 : 0);
    return text[0].toLower() == u'q' ? kInQLiteral + text[2].unicode() : text[0].unicode();
}

// Reverses StateAfter with the shortest text that opens the same thing again. Qt reports -1 before
// the first line, which gives an empty opening.
QString OpeningOf(int state) {
    if (state >= kInQLiteral)
        return QString("q'") + QChar(state - kInQLiteral);
    if (state == kInComment)
        return "/*";
    return state == kNothingOpen ? QString() : QString(QChar(state));
}

QTextCharFormat Coloured(QRgb light, QRgb dark) {
    QTextCharFormat format;
    format.setForeground(QColor(CurrentTheme() == TTheme::Dark ? dark : light));
    return format;
}

}  // namespace

std::vector<TToken> SplitIntoTokens(const QString& text, TSQLDialect dialect) {
    std::vector<TToken> tokens;
    TDialectTokenizer tokenizer(dialect);
    for (tokenizer.SetText(text); !tokenizer.IsEOF(); tokenizer.NextToken())
        tokens.push_back(tokenizer.Token());
    return tokens;
}

void TSynSQLSyn::highlightBlock(const QString& text) {
    // What the line before left open is opened again, and what swallows the line break stays open.
    const QString opening = OpeningOf(previousBlockState());
    const std::vector<TToken> tokens = SplitIntoTokens(opening + text + u'\n', SQLDialect);
    ResetRange();
    for (const TToken& token : tokens) {
        // Positions count from 1 and include the opening. After a line that left ' open, cd' is
        // read as 'cd', whose token starts at -1 and ends at 3; the part from 0 is coloured. Qt
        // ignores a negative start, so without the limit nothing would be.
        const int start = token.Position - 1 - static_cast<int>(opening.size());
        const int end = start + static_cast<int>(token.Text.size());
        setFormat(std::max(start, 0), end - std::max(start, 0), GetTokenAttribute(token));
    }
    // The added line break keeps the text from being empty even for an empty line. When the state
    // changes, Qt goes on to highlight the next line as well.
    setCurrentBlockState(StateAfter(tokens.back()));
}

QTextCharFormat TSynSQLSyn::GetTokenAttribute(const TToken& token) {
    QTextCharFormat format;
    if (token.Is(TTokenKind::Keyword)) {
        format = Coloured(0x1A4FB4, 0x7DB1FF);
        format.setFontWeight(QFont::Bold);
    } else if (token.Is(TTokenKind::Comment)) {
        format = Coloured(0x66707B, 0x8F99A5);
        format.setFontItalic(true);
    } else if (token.Is(TTokenKind::Number)) {
        format = Coloured(0xA84F00, 0xF0B072);
    } else if (token.Is(TTokenKind::Quoted) && !token.Is(TTokenKind::Identifier)) {
        format = Coloured(0x1B7335, 0x8FD19E);
    }
    return format;
}

TSQLSyn::TSQLSyn(QObject* owner) : TSynSQLSyn(owner) {
    LinkAttri.setForeground(QGuiApplication::palette().link());
    LinkAttri.setFontUnderline(true);
}

void TSQLSyn::SetLinks(const QStringList& links) {
    links_ = links;
    keys_.clear();
    for (const QString& link : links_)
        keys_.insert(KeyOf(link));
    // Any line may gain or lose a link, so the whole document is painted again.
    rehighlight();
}

void TSQLSyn::SetCaseMode(TIdentifierCaseMode mode) {
    caseMode_ = mode;
    // The stored keys depend on the mode and have to be built again.
    SetLinks(links_);
}

TNormalizedName TSQLSyn::NormalizeName(const QString& name, bool noSplit) const {
    return NormalizeIdentifier(name, SQLDialect, SQLLangDialect, caseMode_, noSplit);
}

bool TSQLSyn::IsLink(const QString& name) const {
    // With PUBLIC as the qualifier, EMP also matches PUBLIC.EMP; a name that already has a dot is
    // not qualified again.
    return keys_.contains(KeyOf(name)) ||
           (!Qualifier.isEmpty() && !name.contains(u'.') && keys_.contains(KeyOf(Qualifier + u'.' + name)));
}

QTextCharFormat TSQLSyn::GetTokenAttribute(const TToken& token) {
    // A token is a single name, so a dot inside its quotes must not split it.
    const TNormalizedName name = NormalizeName(token.Text.trimmed(), true);
    // Relies on tokens arriving in order. For s.emp the last two are s and the dot when emp comes,
    // so the qualified name is looked up; s itself was tested alone. The pair may move on only
    // after this test.
    const bool isQualified = IsQualifiedNameDialect(SQLDialect) && lastNames_[1] == u'.';
    const bool isLink = IsLink(isQualified ? lastNames_[0] + u'.' + name.Text : name.Text);
    lastNames_ = {lastNames_[1], name.Text};
    return isLink ? LinkAttri : TSynSQLSyn::GetTokenAttribute(token);
}

QString TSQLSyn::KeyOf(const QString& name) const {
    return caseMode_ == TIdentifierCaseMode::NotSensitive ? name.toUpper() : name;
}
