#pragma once

class TvqBuildRules;

// The build rules that all dialects share.
void AddQueryRules(TvqBuildRules& rules);
void AddExpressionRules(TvqBuildRules& rules);
