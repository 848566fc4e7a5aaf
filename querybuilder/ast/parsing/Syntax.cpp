/*
 * Assembles what a dialect needs in stages, each made from the one before: the grammar texts are
 * read with the scanner, and the build rules are made for the resulting grammar.
 */
#include "querybuilder/ast/parsing/Syntax.h"

#include "querybuilder/ast/parsing/CommonGrammar.h"
#include "querybuilder/ast/parsing/CommonRules.h"

namespace {

TvqBuildRules AllBuildRules(const TvqGrammar& grammar, void (*addOwnRules)(TvqBuildRules&)) {
    TvqBuildRules rules(grammar);
    AddQueryRules(rules);
    AddExpressionRules(rules);
    addOwnRules(rules);
    return rules;
}

}  // namespace

TvqSyntax::TvqSyntax(TvqScannerTables tables, std::string_view grammar, void (*addBuildRules)(TvqBuildRules&))
    : TvqSyntax(std::move(tables), {}, grammar, addBuildRules) {}

// Members are initialized in the order the class declares them, so Scanner must stay declared
// before Grammar, and Grammar before BuildRules.
TvqSyntax::TvqSyntax(TvqScannerTables tables, std::string_view baseGrammar, std::string_view grammar,
                     void (*addBuildRules)(TvqBuildRules&))
    : Scanner(std::move(tables)),
      Grammar({kCommonGrammar, baseGrammar, grammar}, Scanner),
      BuildRules(AllBuildRules(Grammar, addBuildRules)) {}
