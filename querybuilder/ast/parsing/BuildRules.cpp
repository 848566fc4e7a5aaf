/*
 * Lists the rules by symbol number through pointers, which stay valid because a std::map never
 * moves its elements.
 */
#include "querybuilder/ast/parsing/BuildRules.h"

#include "querybuilder/ast/parsing/Grammar.h"

TvqBuildRules::TvqBuildRules(const TvqGrammar& grammar) {
    for (const std::string& name : grammar.Symbols())
        bySymbol_.push_back(&rules_[name]);
}
