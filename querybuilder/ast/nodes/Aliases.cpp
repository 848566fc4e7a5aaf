#include "querybuilder/ast/nodes/Aliases.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"

void TSQLAliasExpressionAlias::DoBuildSQL(TSQLWriter out) const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    const bool required = provider && provider->RequiresAsInExpressionAlias();
    out.OptionalKeyword("As", AsKeyword, out.Builder.AsKeywordInExpressionAlias, required).Node(Alias);
}

void TSQLAliasObjectAlias::DoBuildSQL(TSQLWriter out) const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    const bool required = provider && provider->RequiresAsInObjectAlias();
    out.OptionalKeyword("As", AsKeyword, out.Builder.AsKeywordInObjectAlias, required).Node(Alias);
}
