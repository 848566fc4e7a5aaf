#pragma once

#include <memory>

#include "framework/source/DatabaseKind.h"

class TvqBaseSyntaxProvider;

struct VQBHelper {
    // SQL-92 for a kind without a dialect of its own.
    static std::unique_ptr<TvqBaseSyntaxProvider> CreateSyntaxProviderForServer(TDatabaseKind kind);
};

// The query builder's part of the start-up: its dialects, their dialogs and the program's metadata provider.
void RegisterQueryBuilderProviders();
