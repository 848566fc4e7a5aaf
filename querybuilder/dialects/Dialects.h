#pragma once

#include <memory>
#include <span>

#include <QString>

class TvqBaseSyntaxProvider;

struct TvqDialect {
    const char* Name;  // as the development drivers take it
    std::unique_ptr<TvqBaseSyntaxProvider> (*Create)();
};

std::span<const TvqDialect> Dialects();

// A provider at its default server version. An unknown name raises.
std::unique_ptr<TvqBaseSyntaxProvider> CreateDialect(const QString& name);
