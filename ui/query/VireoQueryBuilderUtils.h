#pragma once

#include <memory>

#include "framework/source/DatabaseKind.h"

class TvqBaseSyntaxProvider;

struct VQBHelper {
    // SQL-92 for a kind without a dialect of its own.
    static std::unique_ptr<TvqBaseSyntaxProvider> CreateSyntaxProviderForServer(TDatabaseKind kind);
};
