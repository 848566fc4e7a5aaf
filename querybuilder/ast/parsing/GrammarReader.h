#pragma once

#include <map>

#include "querybuilder/ast/parsing/Grammar.h"

// A rule as it was read: its terminals have no kinds yet and its calls no rules. A bare word is a call for now, and
// the tokens that a gate names are the gate's parts.
using TvqRuleTexts = std::map<std::string, TvqElement>;

TvqRuleTexts ReadGrammar(std::string_view text);
