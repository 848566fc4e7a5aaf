#pragma once

// Every shared node class, for the tree builders of the dialects.

#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/nodes/Functions.h"
#include "querybuilder/ast/nodes/Predicates.h"
#include "querybuilder/ast/nodes/RowLimits.h"
