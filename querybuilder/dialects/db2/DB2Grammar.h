/*
 * Declares the three parts from which the DB2 provider builds its syntax.
 */
#pragma once

#include <string>

#include "querybuilder/ast/parsing/ScannerTables.h"

class TvqBuildRules;

namespace db2 {

TvqScannerTables ScannerTables();
std::string Grammar();
void AddBuildRules(TvqBuildRules& rules);

}  // namespace db2
