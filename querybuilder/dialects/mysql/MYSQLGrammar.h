#pragma once

#include "querybuilder/ast/parsing/ScannerTables.h"

class TvqBuildRules;

namespace mysql {

// With ANSI quotes a text in double quotes is a name, and otherwise a string.
TvqScannerTables ScannerTables(bool ansiQuotes);
extern const std::string_view kGrammar;
void AddBuildRules(TvqBuildRules& rules);

}  // namespace mysql
