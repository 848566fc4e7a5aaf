#pragma once

#include "querybuilder/ast/parsing/BaseScanner.h"
#include "querybuilder/ast/parsing/BuildRules.h"
#include "querybuilder/ast/parsing/Grammar.h"

// All that reading a dialect takes. It never changes, so a provider keeps one in a static variable for all threads.
class TvqSyntax {
public:
    // The grammar text and the build rules add to the common ones and replace those of the same names.
    TvqSyntax(TvqScannerTables tables, std::string_view grammar, void (*addBuildRules)(TvqBuildRules& rules));
    // For a dialect that builds on the grammar of another.
    TvqSyntax(TvqScannerTables tables, std::string_view baseGrammar, std::string_view grammar,
              void (*addBuildRules)(TvqBuildRules& rules));

    const TvqBaseScanner Scanner;
    const TvqGrammar Grammar;
    const TvqBuildRules BuildRules;
};
