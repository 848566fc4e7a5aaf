/*
 * Declares the scanner tables, grammar text and build rules that
 * TvqMSSQLSyntaxProvider::GetSyntax() joins into one syntax.
 */
#pragma once

#include "querybuilder/ast/parsing/ScannerTables.h"

class TvqBuildRules;

namespace mssql {

TvqScannerTables ScannerTables();
extern const std::string_view kGrammar;
void AddBuildRules(TvqBuildRules& rules);

}  // namespace mssql
