#pragma once

#include <memory>
#include <vector>

#include "querybuilder/ast/parsing/ParserOptions.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/ast/parsing/Token.h"

class TastTokenIdentifier;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TvqBaseSQLContext;
class TvqSyntax;
enum class TvqEntry;

// Reads SQL text of one dialect into syntax nodes. It is cheap to make, and may be used for any number of texts.
// A syntax provider names its dialect's TvqSyntax and fills the Options.
class TvqBaseParser {
public:
    TvqBaseParser(const TvqSyntax& syntax, TvqBaseSQLContext& context) : syntax_(&syntax), context_(&context) {}

    // Each reads the whole text as one construct. On failure, nesting beyond the limit included, the result is null
    // and ErrorToken tells where.
    std::unique_ptr<TSQLSelectStatement> ParseSelectStatement(const QString& text);
    std::unique_ptr<TSQLQualifiedName> ParseObjectName(const QString& text);
    std::unique_ptr<TSQLExpressionItem> ParseExpression(const QString& text);
    std::unique_ptr<TSQLSelectItem> ParseSelectItem(const QString& text);
    std::unique_ptr<TSQLExpressionItem> ParseCondition(const QString& text);
    std::unique_ptr<TSQLFromSource> ParseFromSource(const QString& text);
    // White space and comments are not skipped here, so a text that holds any fails.
    std::unique_ptr<TastTokenIdentifier> ParseIdentifier(const QString& text);
    // Whether the text is one identifier without quotes. It makes no node.
    bool IsIdentifier(const QString& text);

    // The token after the furthest one that any reading of the last text consumed.
    const TvqToken& ErrorToken() const { return errorToken_; }
    // Why the last text could not be read, after the caller's text.
    EvqSQLError Error(const QString& text) const;

    // The dialect's tokens of a text; the last is the end of the text.
    std::vector<TvqToken> Scan(const QString& text) const;

    TvqParserOptions Options;

private:
    template <typename T>
    std::unique_ptr<T> Parse(TvqEntry entry, const QString& text);

    const TvqSyntax* syntax_;
    TvqBaseSQLContext* context_;
    TvqToken errorToken_;
    bool tooDeep_ = false;
};
