/*
 * Tells the query builder what is particular to MS Access: its extender for SELECT, its syntax,
 * its engine version and its rules for names. The version is the setting that steers the rest, as
 * it reaches the parser through ConfigureParser.
 */
#include "querybuilder/dialects/access/AccessSynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/ParserOptions.h"
#include "querybuilder/dialects/access/AccessGrammar.h"
#include "querybuilder/dialects/access/AccessNodes.h"

TvqMSAccessSyntaxProvider::TvqMSAccessSyntaxProvider() {
    RegisterExtender<TSQLSubQuerySelectExpression, TAccessSubQuerySelectExpressionExtender>();
}

void TvqMSAccessSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqBaseSyntaxProvider::Assign(source);
    // A source of another dialect hands over only what the base class knows; these settings exist
    // in no other provider.
    if (const auto* other = dynamic_cast<const TvqMSAccessSyntaxProvider*>(&source)) {
        SetServerVersion(other->serverVersion_);
        LoadQueriesWithParameters = other->LoadQueriesWithParameters;
        LoadLinkedTables = other->LoadLinkedTables;
    }
}

const TvqSyntax& TvqMSAccessSyntaxProvider::GetSyntax() const {
    return msaccess::Syntax();
}

void TvqMSAccessSyntaxProvider::ConfigureParser(TvqParserOptions& options) const {
    // The parser is given the engine's number, against which gates such as from4 in the grammar
    // are held. With 3, a sub-query in FROM is not accepted.
    options.ServerVersionCode = serverVersion_ == svMSJET3 ? 3 : 4;
}

bool TvqMSAccessSyntaxProvider::IsSafeUnquotedIdentifier(const QString& name) const {
    // A name that begins with a bracket counts as quoted already. Otherwise an underscore is
    // enough to require brackets: order_id gets them, and [order_id] is left as it is.
    return name.startsWith('[') || (!name.contains('_') && TvqBaseSyntaxProvider::IsSafeUnquotedIdentifier(name));
}

QString TvqMSAccessSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // The condition is never true, so the query yields the columns but no rows. For no fields and
    // the table Orders it reads: select top 1 * from Orders a where 0<>0.
    return Format("select top 1 %s from %s a where 0<>0", fields.isEmpty() ? "*" : fields, objectText);
}
