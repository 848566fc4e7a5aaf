#pragma once

#include <string_view>

// The rules of standard SQL on which every dialect's grammar stands.
extern const std::string_view kCommonGrammar;
