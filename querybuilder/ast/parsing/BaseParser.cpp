/*
 * Parses SQL text, whole or in fragments, into syntax nodes. Each ParseX method picks an entry of
 * the grammar and the node type for it, and Parse does the work: it scans the text to tokens, has
 * the grammar recognize them, and builds nodes from the decisions made. A failed parse gives null,
 * and Error then tells where it stopped.
 */
#include "querybuilder/ast/parsing/BaseParser.h"

#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/Recognizer.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"

namespace {

TvqScanMode ScanModeOf(TvqEntry entry) {
    // For a single identifier, blanks and comments stay among the tokens, so the grammar sees them
    // instead of having them dropped silently.
    return entry == TvqEntry::Identifier ? TvqScanMode::KeepBlanksAndComments : TvqScanMode::SkipBlanksAndComments;
}

}  // namespace

template <typename T>
std::unique_ptr<T> TvqBaseParser::Parse(TvqEntry entry, const QString& text) {
    const std::vector<TvqToken> tokens = syntax_->Scanner.Scan(text, ScanModeOf(entry));
    const TvqRecognition recognition = Recognize(syntax_->Grammar, entry, tokens, Options);
    std::unique_ptr<T> node;
    // Without decisions the text does not fit the grammar, and node stays null.
    if (recognition.Decisions) {
        const TvqParseTree tree(syntax_->Grammar.Entry(entry), *recognition.Decisions, tokens);
        TvqTreeBuilder builder(syntax_->BuildRules, *context_);
        builder.ReadsSQL = entry != TvqEntry::Identifier && entry != TvqEntry::ObjectName;
        builder.Fill(node, &tree.Root());
    }
    // Set after a success as well, so Error always speaks of the latest Parse. The index must
    // therefore be valid in both cases. The token is stored in the parser because the list ends
    // with this call.
    errorToken_ = tokens[recognition.ErrorTokenIndex];
    tooDeep_ = recognition.TooDeep;
    return node;
}

// Expects the text that was given to the latest Parse, since the stored token belongs to it.
EvqSQLError TvqBaseParser::Error(const QString& text) const {
    // The outermost part is the first of its kind.
    return tooDeep_ ? EvqSQLError::CreateTooDeep(text, errorToken_, kMaxNesting - 1)
                    : EvqSQLError::CreateAtToken(text, errorToken_);
}

std::unique_ptr<TSQLSelectStatement> TvqBaseParser::ParseSelectStatement(const QString& text) {
    return Parse<TSQLSelectStatement>(TvqEntry::SelectStatement, text);
}

std::unique_ptr<TSQLQualifiedName> TvqBaseParser::ParseObjectName(const QString& text) {
    return Parse<TSQLQualifiedName>(TvqEntry::ObjectName, text);
}

std::unique_ptr<TSQLExpressionItem> TvqBaseParser::ParseExpression(const QString& text) {
    return Parse<TSQLExpressionItem>(TvqEntry::Expression, text);
}

std::unique_ptr<TSQLSelectItem> TvqBaseParser::ParseSelectItem(const QString& text) {
    return Parse<TSQLSelectItem>(TvqEntry::SelectItem, text);
}

std::unique_ptr<TSQLExpressionItem> TvqBaseParser::ParseCondition(const QString& text) {
    return Parse<TSQLExpressionItem>(TvqEntry::SearchCondition, text);
}

std::unique_ptr<TSQLFromSource> TvqBaseParser::ParseFromSource(const QString& text) {
    return Parse<TSQLFromSource>(TvqEntry::FromSource, text);
}

std::unique_ptr<TastTokenIdentifier> TvqBaseParser::ParseIdentifier(const QString& text) {
    return Parse<TastTokenIdentifier>(TvqEntry::Identifier, text);
}

// Only recognizes the text, without building a node, and leaves the state that Error reads
// untouched.
bool TvqBaseParser::IsIdentifier(const QString& text) {
    const std::vector<TvqToken> tokens = syntax_->Scanner.Scan(text, ScanModeOf(TvqEntry::Identifier));
    // A quoted name would be a valid identifier for ParseIdentifier, but here the question is
    // whether the text can stand without quotes. Reading the front relies on the scanner giving at
    // least one token, even for empty text.
    if (tokens.front().IsQuotedName())
        return false;
    return Recognize(syntax_->Grammar, TvqEntry::Identifier, tokens, Options).Decisions.has_value();
}

std::vector<TvqToken> TvqBaseParser::Scan(const QString& text) const {
    return syntax_->Scanner.Scan(text);
}
