/*
 * Parses a filter, a sorting or a whole query with the parser of the server's dialect and turns a
 * failure into a message that names its place. The three checks differ only in the parser call,
 * the message and the number of lines put before the text; ErrorOf does the rest. An empty result
 * means that the text parsed or was blank. The question functions take the message of such a
 * failure and ask whether to keep the text all the same.
 */
#include "ui/query/ClauseSyntax.h"

#include "framework/Texts.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "ui/query/VireoQueryBuilderUtils.h"

namespace {

// A sorting is read as the end of a statement whose own words stand on the line before it, so that the place of an
// error is its place in the sorting.
const QString kOrderedStatement = "select * from t order by\n";

// Of a text that follows linesBefore lines of its own words.
template <typename Read>
std::optional<QString> ErrorOf(TDatabaseKind kind, const QString& text, const QString& invalid, int linesBefore,
                               Read read) {
    if (!HasNonBlankText(text))
        return std::nullopt;
    const std::unique_ptr<TvqBaseSyntaxProvider> dialect = VQBHelper::CreateSyntaxProviderForServer(kind);
    TvqBaseSQLContext context;
    // The context gets a bare pointer to the dialect, so the dialect is declared first and is
    // destroyed last.
    context.SetSyntaxProvider(dialect.get());
    TvqBaseParser parser = dialect->CreateParser(context);
    if (read(parser))
        return std::nullopt;
    TvqToken token = parser.ErrorToken();
    token.Line = std::max(1, token.Line - linesBefore);
    return MessageToShow(EvqSQLError::CreateAtToken(invalid, token));
}

}  // namespace

std::optional<QString> FilterSyntaxError(TDatabaseKind kind, const QString& filter) {
    const QString invalid = GetLocalizedText("sFilterNotCondition", "The filter is not a condition.");
    return ErrorOf(kind, filter, invalid, 0,
                   [&](TvqBaseParser& parser) { return parser.ParseCondition(filter) != nullptr; });
}

std::optional<QString> OrderSyntaxError(TDatabaseKind kind, const QString& orderBy) {
    const QString invalid = GetLocalizedText("sOrderNotList", "The sorting is not a list of columns or expressions.");
    return ErrorOf(kind, orderBy, invalid, 1, [&](TvqBaseParser& parser) {
        return parser.ParseSelectStatement(kOrderedStatement + orderBy) != nullptr;
    });
}

std::optional<QString> QuerySyntaxError(TDatabaseKind kind, const QString& sql) {
    const QString invalid = GetLocalizedText("sQueryNotSelect", "The query is not a SELECT statement.");
    return ErrorOf(kind, sql, invalid, 0,
                   [&](TvqBaseParser& parser) { return parser.ParseSelectStatement(sql) != nullptr; });
}

QString KeepFilterQuestion(const QString& error) {
    return GetLocalizedTextFmt("sKeepFilter",
                               "%s\r\n\r\nThe export of the object may fail with it. Keep the filter as it is?", error);
}

QString KeepOrderQuestion(const QString& error) {
    return GetLocalizedTextFmt(
        "sKeepOrder", "%s\r\n\r\nThe export of the object may fail with it. Keep the sorting as it is?", error);
}

QString KeepQueryQuestion(const QString& error) {
    return GetLocalizedTextFmt("sKeepQuery",
                               "%s\r\n\r\nThe export of the query may fail with it. Keep the query as it is?", error);
}
