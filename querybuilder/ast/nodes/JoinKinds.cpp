/*
 * Writes the words that join a FROM source to those before it; whether INNER and OUTER appear
 * rests on the node's own flag, the builder's setting and the dialect's demand.
 */
#include "querybuilder/ast/nodes/JoinKinds.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"

void TSQLJoinKindInner::DoBuildSQL(TSQLWriter out) const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    const bool required = provider && provider->RequiresInnerKeyword();
    out.OptionalKeyword("Inner", InnerKeyword, out.Builder.InnerKeywordInLinks, required).Keyword("Join");
}

void TSQLJoinKindOuter::BuildSides(TSQLWriter out) const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    const bool required = provider && provider->RequiresOuterKeyword();
    // A full join answers true to both questions, so it fails the first test and passes the
    // second. A right join fails both.
    out.Keyword(!IsRightOuter() ? "Left" : IsLeftOuter() ? "Full" : "Right").Space();
    out.OptionalKeyword("Outer", OuterKeyword, out.Builder.OuterKeywordInLinks, required);
}

void TSQLJoinKindOuter::DoBuildSQL(TSQLWriter out) const {
    BuildSides(out);
    out.Keyword("Join");
}
