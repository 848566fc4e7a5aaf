/*
 * Cuts a text into tokens from left to right, guided by a dialect's tables. Scan first drops
 * blanks and comments through SkippedLength, then lets NextLexeme pick a reader by the first
 * characters, and each reader answers with a length and a class. TLineCounter turns the position
 * into a line and a column. Plain words and symbols get their own kind from the map that the
 * constructor fills. Text that fits nothing becomes an invalid token instead of an error, and an
 * end token closes the list.
 */
#include "querybuilder/ast/parsing/BaseScanner.h"

#include <algorithm>
#include <array>

namespace {

// Stands for all characters beyond ASCII, so that narrowing to char cannot turn one into a letter:
// U+0141 cut to eight bits would be 'A'.
constexpr char kOutsideAscii = '\x7F';

char Lower(char16_t character) {
    if (character >= 128)
        return kOutsideAscii;
    return static_cast<char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
}

// The character in lower case; NUL after the end.
char At(QStringView text, qsizetype index) {
    return index < text.size() ? Lower(text[index].unicode()) : '\0';
}

// NUL is left out on purpose: At returns it after the end, and SkipWhile would otherwise run on
// forever. Other control characters count as blank.
bool IsBlank(char character) {
    return character >= 1 && character <= ' ';
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

// Capital digits need no test, since At has already lowered the character.
bool IsHexDigit(char character) {
    return IsDigit(character) || (character >= 'a' && character <= 'f');
}

bool IsLineEnd(char character) {
    return character == '\n' || character == '\r';
}

// The predicate must refuse NUL, for that is the only thing that stops the loop at the end of the
// text.
qsizetype SkipWhile(QStringView text, qsizetype index, bool (*fits)(char)) {
    while (fits(At(text, index)))
        ++index;
    return index;
}

// Counts how many leading characters agree, regardless of ASCII case. Word and Symbol use the
// length of a partial match too.
qsizetype MatchLength(QStringView text, std::string_view expected) {
    qsizetype length = 0;
    while (length < std::ssize(expected) && At(text, length) == Lower(expected[length]))
        ++length;
    return length;
}

bool StartsWith(QStringView text, std::string_view expected) {
    return MatchLength(text, expected) == std::ssize(expected);
}

// The results are views into the given text, which must outlive them. Only spaces and line feeds
// separate words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (size_t start = 0; (start = text.find_first_not_of(" \n", start)) != text.npos; start += words.back().size())
        words.push_back(text.substr(start, text.find_first_of(" \n", start) - start));
    return words;
}

// Zero for a comment that is never closed.
qsizetype BlockCommentLength(QStringView rest, bool nested) {
    int level = 1;
    for (qsizetype index = 2; index + 1 < rest.size(); ++index) {
        if (rest[index] == u'*' && rest[index + 1] == u'/') {
            if (--level == 0)
                return index + 2;
            ++index;
        } else if (nested && rest[index] == u'/' && rest[index + 1] == u'*') {
            ++level;
            ++index;
        }
    }
    return 0;
}

// The form's opening stands at the given index.
TvqLexeme Quoted(QStringView rest, qsizetype start, const TvqQuotedForm& form) {
    const QChar closing = QLatin1Char(form.Closing);
    const qsizetype content = start + std::ssize(form.Opening);
    for (qsizetype index = content; index < rest.size(); ++index) {
        // A doubled closing character belongs to the content. In 'it''s' the quotes at 3 and 4 are
        // passed together, and the one at 6 ends a token of length 7.
        const bool doubled = form.Doubling && rest[index] == closing && At(rest, index + 1) == form.Closing;
        if (doubled || (form.Backslashes && rest[index] == u'\\')) {
            ++index;
            continue;
        }
        if (rest[index] != closing)
            continue;
        // An empty name would be written back as nothing at all.
        const bool isEmptyName = index == content && TvqToken{.Kind = form.Class}.IsQuotedName();
        // The length counts from the start of rest, not from the opening, so it includes a
        // parameter's sign or an escape's beginning.
        return {index + 1, isEmptyName ? kInvalidToken : form.Class};
    }
    // A form that is never closed swallows the remaining text as one invalid token.
    return {rest.size(), kInvalidToken};
}

// Accepts 12, 1.5, .5, 2e-3 and 0x1F. A part that is begun but lacks its digits, as in 0x or 1e+,
// makes the whole token invalid.
TvqLexeme Number(QStringView rest, bool bareDecimalPoint) {
    if (StartsWith(rest, "0x")) {
        const qsizetype end = SkipWhile(rest, 2, IsHexDigit);
        return {end, end > 2 ? kHexNumber : kInvalidToken};
    }
    // For .5 the integer part has length 0, and the point that follows makes it a real number.
    TvqLexeme number{SkipWhile(rest, 0, IsDigit), kIntegerNumber};
    if (At(rest, number.Length) == '.') {
        const qsizetype fraction = number.Length + 1;
        const qsizetype end = SkipWhile(rest, fraction, IsDigit);
        number = {end, end > fraction || bareDecimalPoint ? kRealNumber : kInvalidToken};
    }
    if (At(rest, number.Length) == 'e') {
        const char sign = At(rest, number.Length + 1);
        const qsizetype exponent = number.Length + (sign == '+' || sign == '-' ? 2 : 1);
        const qsizetype end = SkipWhile(rest, exponent, IsDigit);
        number = {end, end > exponent ? kRealNumber : kInvalidToken};
    }
    return number;
}

// Reads forms such as {d '2024-01-31'}, with at most one blank, or one CR LF, at each place where
// blanks may stand. On failure the invalid token ends where reading stopped.
TvqLexeme DateTimeEscape(QStringView rest) {
    qsizetype index = 1;
    const auto take = [&](std::string_view expected) {
        const bool found = StartsWith(rest.sliced(index), expected);
        index += found ? std::ssize(expected) : 0;
        return found;
    };
    // CR LF must be tried before CR alone, or the pair would count as two blanks.
    const auto takeBlank = [&] { return take("\r\n") || take(" ") || take("\t") || take("\r") || take("\n"); };

    takeBlank();
    // "ts" must be tried before "t", which would match its first letter and leave the "s" behind.
    if (!take("d") && !take("ts") && !take("t"))
        return {index, kInvalidToken};
    takeBlank();
    take("n");
    if (At(rest, index) != '\'')
        return {index, kInvalidToken};
    // Only the length is used. An unclosed string reaches the end of the text, so the brace is
    // then not found and the result is invalid.
    index = Quoted(rest, index, {"'", '\'', kString}).Length;
    takeBlank();
    const bool closed = take("}");
    return {index, closed ? kDateTimeLiteral : kInvalidToken};
}

// Follows the lines of a text. CR, LF, CR LF and LF CR each end one.
class TLineCounter {
public:
    explicit TLineCounter(QStringView text) : text_(text) {}

    TvqToken TokenAt(qsizetype position) {
        while (index_ < position) {
            const char character = At(text_, index_++);
            if (!IsLineEnd(character))
                continue;
            // Two different line ends in a row are one line break, while two equal ones are two.
            if (const char next = At(text_, index_); IsLineEnd(next) && next != character)
                ++index_;
            ++line_;
            // When the position falls between the two characters of a pair, index_ is already past
            // it; the minimum keeps the column from dropping below 1.
            lineStart_ = std::min(index_, position);
        }
        return {.Position = static_cast<int>(position),
                .Column = static_cast<int>(position - lineStart_ + 1),
                .Line = line_};
    }

private:
    QStringView text_;
    qsizetype index_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
};

}  // namespace

TvqBaseScanner::TCharacterSet::TCharacterSet(const TvqWordCharacters& characters, std::string_view more)
    : nonAscii_(characters.NonAscii) {
    for (char letter = 'a'; letter <= 'z'; ++letter)
        ascii_[letter] = ascii_[letter - 'a' + 'A'] = true;
    for (const std::string_view others : {characters.Others, more}) {
        for (const char character : others)
            ascii_[character] = true;
    }
    // NUL and DEL go with the characters beyond ASCII, as Lower maps those to 127. IsSafeUnquoted
    // refuses both in a name that is to stay without quotes.
    ascii_[0] = ascii_[127] = nonAscii_;
}

// The members read tables_, not the moved parameter, so tables_ must stay declared first in the
// class.
TvqBaseScanner::TvqBaseScanner(TvqScannerTables tables)
    : tables_(std::move(tables)),
      wordStart_(tables_.WordStart),
      wordPart_(tables_.WordPart, "0123456789"),
      reservedNames_(Words(tables_.ReservedNames)),
      symbols_(Words(tables_.Symbols)) {
    std::vector<std::string_view> words = Words(tables_.Keywords);
    // These need a list of their own because a word normally ends at the hyphen; Word looks them
    // up here.
    std::ranges::copy_if(words, std::back_inserter(hyphenatedKeywords_),
                         [](std::string_view word) { return word.size() > 1 && word.find('-') != word.npos; });
    words.insert(words.end(), symbols_.begin(), symbols_.end());
    for (const std::string_view word : words) {
        std::string key(word);
        std::ranges::transform(key, key.begin(), Lower);
        // Kinds run on from kFirstWordKind, keywords before symbols. A duplicate keeps its first
        // number and leaves no gap, since the map does not grow.
        kinds_.try_emplace(key, KindCount());
    }
}

std::optional<int> TvqBaseScanner::FindKind(QStringView text) const {
    std::array<char, 64> key;
    // A longer text is treated as no keyword, which lets the lowered key live on the stack without
    // an allocation.
    if (text.size() > std::ssize(key))
        return std::nullopt;
    std::transform(text.utf16(), text.utf16() + text.size(), key.begin(), Lower);
    const auto found = kinds_.find(std::string_view(key.data(), text.size()));
    return found == kinds_.end() ? std::nullopt : std::optional(found->second);
}

// The odd characters are NUL and whatever from '~' upwards is neither letter nor digit. Reserved
// names are compared without regard to ASCII case.
bool TvqBaseScanner::IsSafeUnquoted(QStringView word) const {
    const auto isOdd = [](QChar each) { return each.isNull() || (each >= u'~' && !each.isLetterOrNumber()); };
    const auto isWord = [&](std::string_view name) {
        return std::ssize(name) == word.size() && StartsWith(word, name);
    };
    return std::ranges::none_of(word, isOdd) && std::ranges::none_of(reservedNames_, isWord);
}

std::vector<TvqToken> TvqBaseScanner::Scan(QStringView text, TvqScanMode mode) const {
    const bool skipping = mode == TvqScanMode::SkipBlanksAndComments;
    std::vector<TvqToken> tokens;
    tokens.reserve(text.size() / 4 + 2);
    TLineCounter lines(text);
    for (qsizetype position = 0; position < text.size();) {
        const QStringView rest = text.sliced(position);
        // Zero means that nothing can be skipped here, so a token must begin at this position.
        if (const qsizetype skipped = skipping ? SkippedLength(rest) : 0) {
            position += skipped;
            continue;
        }
        // A comment that was not skipped is never closed, or holds code.
        const qsizetype comment =
            skipping && StartsWith(rest, "/*") ? BlockCommentLength(rest, tables_.NestedComments) : -1;
        // An unclosed comment takes the rest of the text, one that holds code takes its own
        // length; both come out as a single invalid token.
        const TvqLexeme lexeme =
            comment < 0 ? NextLexeme(rest) : TvqLexeme{comment ? comment : rest.size(), kInvalidToken};
        TvqToken token = lines.TokenAt(position);
        token.Text = rest.first(lexeme.Length).toString();
        token.Kind = lexeme.Class;
        // Quoted names keep their class, so a keyword in quotes remains a name.
        if (lexeme.Class == kPlainIdentifier || lexeme.Class == kOperator)
            token.Kind = FindKind(token.Text).value_or(lexeme.Class);
        position += lexeme.Length;

        // Checked after the kind is known, so that 1.5f is merged into one invalid token, but a
        // number directly followed by a keyword is not.
        if (!tokens.empty() && IsUnknownLiteral(tokens.back(), token)) {
            tokens.back().Kind = kInvalidToken;
            tokens.back().Text += token.Text;
        } else {
            tokens.push_back(std::move(token));
        }
    }
    // Even an empty text yields this token, so the result is never empty.
    tokens.push_back(lines.TokenAt(text.size()));
    tokens.back().Text = QStringLiteral("EOF");
    return tokens;
}

// The length of the white space or the comment at the start of the text.
qsizetype TvqBaseScanner::SkippedLength(QStringView rest) const {
    if (IsBlank(At(rest, 0)))
        return SkipWhile(rest, 1, IsBlank);
    if (StartsWith(rest, "/*")) {
        // The M is matched in upper case only, unlike what StartsWith would do.
        const bool code = tables_.CodeInComments && (StartsWith(rest, "/*!") || rest.startsWith(u"/*M!"));
        return code ? 0 : BlockCommentLength(rest, tables_.NestedComments);
    }
    // At the end of the text At gives NUL, which passes as the blank that the dialect demands.
    const bool dashes = StartsWith(rest, "--") && (!tables_.DashCommentsNeedBlank || At(rest, 2) <= ' ');
    if (!dashes && !(tables_.HashComments && rest[0] == u'#'))
        return 0;
    // Stops before the line end, which the next round skips as a blank.
    return std::ranges::find_if(rest, [](QChar each) { return IsLineEnd(Lower(each.unicode())); }) - rest.begin();
}

// The order of the tests decides: a quoted form whose opening begins with a letter must win over
// Word. Among quoted forms the first match wins, so a longer opening has to precede a shorter one
// that it starts with.
TvqLexeme TvqBaseScanner::NextLexeme(QStringView rest) const {
    if (tables_.ScanSpecial) {
        if (const auto lexeme = tables_.ScanSpecial(rest))
            return *lexeme;
    }
    for (const TvqQuotedForm& form : tables_.QuotedForms) {
        if (StartsWith(rest, form.Opening))
            return Quoted(rest, 0, form);
    }
    if (wordStart_.Has(rest[0]))
        return Word(rest);

    const char first = At(rest, 0);
    // A point counts as a number only with a digit behind it; otherwise it is left to the symbols.
    if (IsDigit(first) || (first == '.' && IsDigit(At(rest, 1))))
        return Number(rest, tables_.BareDecimalPoint);
    if (first == '{' && tables_.DateTimeEscapes)
        return DateTimeEscape(rest);

    // A complete symbol beats a parameter. If a dialect has the symbol "::" and the parameter sign
    // ":", then "::" is an operator and ":x" a parameter.
    const TvqLexeme symbol = Symbol(rest);
    const auto parameter = std::ranges::find(tables_.Parameters, first, &TvqParameterForm::Sign);
    if (symbol.Class == kInvalidToken && parameter != tables_.Parameters.end())
        return Parameter(rest, parameter->Class);
    return symbol;
}

qsizetype TvqBaseScanner::WordEnd(QStringView rest, qsizetype from) const {
    while (from < rest.size() && wordPart_.Has(rest[from]))
        ++from;
    return from;
}

TvqLexeme TvqBaseScanner::Word(QStringView rest) const {
    const qsizetype end = WordEnd(rest, 1);
    for (const std::string_view keyword : hyphenatedKeywords_) {
        // Matters only where the keyword reaches beyond the plain word. With a keyword time-zone,
        // the text "time-x" matches 5 characters against a word of 4 and gives the invalid token
        // "time-".
        if (const qsizetype length = MatchLength(rest, keyword); length > end)
            return {length, length == std::ssize(keyword) ? kPlainIdentifier : kInvalidToken};
    }
    return {end, kPlainIdentifier};
}

TvqLexeme TvqBaseScanner::Parameter(QStringView rest, TvqTokenClass kind) const {
    for (const TvqQuotedForm& form : tables_.QuotedForms) {
        if (tables_.ParameterQuotes.find(form.Opening) != std::string_view::npos &&
            StartsWith(rest.sliced(1), form.Opening)) {
            const TvqLexeme name = Quoted(rest, 1, form);
            return {name.Length, name.Class == kInvalidToken ? kInvalidToken : kind};
        }
    }
    // With no word character behind it, the sign is a token of length 1.
    return {WordEnd(rest, 1), kind};
}

// Takes the longest match, even a partial one. With the symbols "-" and "->>" but no "->", the
// text "->x" gives an invalid token of two characters rather than a minus.
TvqLexeme TvqBaseScanner::Symbol(QStringView rest) const {
    TvqLexeme longest{1, kInvalidToken};
    for (const std::string_view symbol : symbols_) {
        const qsizetype length = MatchLength(rest, symbol);
        // Equality is allowed so that a complete symbol replaces a partial match of the same
        // length, whatever their order in the table.
        if (length == std::ssize(symbol) && length >= longest.Length)
            longest = {length, kOperator};
        else if (length > longest.Length)
            longest = {length, kInvalidToken};
    }
    return longest;
}

// The server reads 1.5f and q'[x]' as one literal; as two tokens they would pass for a value and its alias.
bool TvqBaseScanner::IsUnknownLiteral(const TvqToken& first, const TvqToken& second) const {
    const bool suffix = first.IsNumber() && second.Kind == kPlainIdentifier;
    const bool prefix = first.Kind == kPlainIdentifier && second.Text.startsWith(u'\'') && !tables_.StringIntroducers;
    // Only tokens without a gap are joined: in "1.5 f" the f can still be an alias.
    return (suffix || prefix) && first.Touches(second);
}
