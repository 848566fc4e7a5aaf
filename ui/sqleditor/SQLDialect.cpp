/*
 * Brings identifiers to one form, so that differently written names can be compared.
 * NormalizeIdentifier asks QuotesFor which quotes apply, splits a qualified name at its first dot
 * where the dialect allows it, and has Fold unquote and change the case of each part.
 */
#include "ui/sqleditor/SQLDialect.h"

using enum TSQLDialect;

namespace {

// True when a quote opens or closes without its partner, the sign that the dot was inside quotes:
// "a.b" splits into "a and b", so it has to stay whole.
bool IsHalfQuoted(const QString& part, TQuotePair quotes) {
    if (part.startsWith(quotes.Open))
        return part.size() > 1 && !part.endsWith(quotes.Close);
    return part.endsWith(quotes.Close);
}

TNormalizedName Fold(const QString& part, TQuotePair quotes, TIdentifierCaseMode caseMode) {
    if (part.size() < 2 || !part.startsWith(quotes.Open) || !part.endsWith(quotes.Close))
        return {caseMode == TIdentifierCaseMode::SensitiveLowerCase ? part.toLower() : part.toUpper()};
    QString text = part.sliced(1, part.size() - 2);
    // A doubled quote inside stands for one: "a""b" becomes a"b.
    if (quotes.Open == quotes.Close)
        text.replace(QString(2, quotes.Close), quotes.Close);
    return {caseMode == TIdentifierCaseMode::NotSensitive ? text.toUpper() : text, true};
}

}  // namespace

bool IsQualifiedNameDialect(TSQLDialect dialect) {
    return dialect == sqlMSSQL7 || dialect == sqlOracle || dialect == sqlMSSQL2K || dialect == sqlPostgreSQL ||
           dialect == sqlDB2;
}

std::optional<TQuotePair> QuotesFor(QStringView name, TSQLDialect dialect, int langDialect) {
    constexpr TQuotePair kDoubleQuotes{u'"', u'"'};
    // This is a range check, so the InterBase and Firebird values must stay together in the enum.
    const bool isInterbase = dialect >= sqlInterbase6 && dialect <= sqlFirebird2;
    if (dialect == sqlOracle || dialect == sqlPostgreSQL || (isInterbase && langDialect != 1))
        return kDoubleQuotes;
    if (dialect == sqlMySQL)
        return TQuotePair{u'`', u'`'};
    if (dialect == sqlMSSQL7 || dialect == sqlMSSQL2K)
        return name.startsWith(u'"') ? kDoubleQuotes : TQuotePair{u'[', u']'};
    return std::nullopt;
}

TNormalizedName NormalizeIdentifier(const QString& name, TSQLDialect dialect, int langDialect,
                                    TIdentifierCaseMode caseMode, bool noSplit) {
    const std::optional<TQuotePair> quotes = QuotesFor(name, dialect, langDialect);
    if (!quotes)
        return {name};
    const qsizetype dot = name.indexOf(u'.');
    if (noSplit || !IsQualifiedNameDialect(dialect) || dot < 1 || dot == name.size() - 1 ||
        IsHalfQuoted(name.first(dot), *quotes) || IsHalfQuoted(name.sliced(dot + 1), *quotes))
        return Fold(name, *quotes, caseMode);
    // With SensitiveUpperCase in Oracle, scott."Emp" becomes SCOTT.Emp and counts as quoted, since
    // one quoted part is enough.
    const TNormalizedName left = Fold(name.first(dot), *quotes, caseMode);
    const TNormalizedName right = Fold(name.sliced(dot + 1), *quotes, caseMode);
    return {left.Text + u'.' + right.Text, left.Quoted || right.Quoted};
}
