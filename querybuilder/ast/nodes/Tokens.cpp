/*
 * Turns identifiers into SQL text and back. Reading strips the quotes and notes whether case
 * matters; writing decides from the builder's setting, the case and the characters of the name
 * whether quotes are needed.
 */
#include "querybuilder/ast/nodes/Tokens.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"

namespace {

// What the server makes of the text when it has no quotes.
QString Folded(const QString& text, const TvqBaseSyntaxProvider& provider) {
    // Where case makes no difference there is nothing to fold, so case alone never calls for
    // quotes.
    if (!provider.IsIdentCaseSensitive())
        return text;
    return provider.IsUpperCaseSensitive() ? text.toUpper() : text.toLower();
}

bool AsksForQuotes(const TSQLBuilder& builder, TvqBaseSQLContext& context, const QString& text, bool keepsCase) {
    const TvqBaseSyntaxProvider* const provider = context.SyntaxProvider();
    // This setting wins over everything, even for a name that is not a plain identifier.
    if (!provider || builder.QuoteIdentifiers == TvqIdentQuotation::icNone)
        return false;
    // Where the server folds to upper case, a case-sensitive "Orders" differs from "ORDERS" and
    // needs quotes, but "ORDERS" does not.
    return builder.QuoteIdentifiers == TvqIdentQuotation::icAll || (keepsCase && text != Folded(text, *provider)) ||
           !context.IsPlainIdentifier(text);
}

}  // namespace

std::unique_ptr<TastTokenIdentifier> TastTokenIdentifier::CreateParsed(TvqBaseSQLContext& context,
                                                                       const QString& text) {
    if (auto parsed = context.ParseIdentifier(text))
        return parsed;
    // Text that does not parse is kept whole as the name, and its case is kept unless it is empty.
    return std::make_unique<TastTokenIdentifier>(context, text, !text.isEmpty());
}

void TastTokenIdentifier::SetParsedText(const QString& text) {
    Assign(*CreateParsed(Context(), text));
}

void TastTokenIdentifier::ClearIdentifier() {
    Text.clear();
    CaseSensitive = false;
}

void TastTokenIdentifier::DoBuildSQL(TSQLWriter out) const {
    if (IsEmpty())
        return;
    if (!AsksForQuotes(out.Builder, Context(), Text, CaseSensitive)) {
        out.Text(Text);
        return;
    }
    // Cannot be null here, as AsksForQuotes returns false without a provider.
    const TvqBaseSyntaxProvider& provider = *Context().SyntaxProvider();
    // Quotes stop the server from folding, so a name whose case does not matter is folded first:
    // Orders becomes ORDERS inside the quotes on a server that folds to upper case.
    out.Text(provider.QuoteIdentifier(CaseSensitive ? Text : Folded(Text, provider)));
}

QString DequoteIdentifier(QStringView text, QStringView openQuote, QStringView closeQuote) {
    if (text.size() < 2 || openQuote.isEmpty() || closeQuote.isEmpty() || text.front() != openQuote.front())
        return text.toString();
    // With double quotes, "a""b" loses its outer pair and becomes a"b.
    return text.sliced(1, text.size() - 2).toString().replace(QString(2, closeQuote.front()), closeQuote.front());
}

void BuildAltName(TSQLWriter out, TvqBaseSQLContext& context, const QString& altName) {
    // Passing false means that capitals alone do not bring quotes.
    const bool quoted = AsksForQuotes(out.Builder, context, altName, false);
    out.Text(quoted ? context.SyntaxProvider()->QuoteIdentifier(altName) : altName);
}
