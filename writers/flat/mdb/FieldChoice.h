#pragma once

#include <vector>

#include "writers/flat/mdb/Fields.h"

class TColumnSurvey;

namespace jet {

// The fields of a table, chosen so that each holds every value of its column unchanged. The lengths of the survey are
// in UTF-16 units.
std::vector<TField> ChooseFields(std::span<const TColumnSurvey> columns);

}  // namespace jet
