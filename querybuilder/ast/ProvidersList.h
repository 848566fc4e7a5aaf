#pragma once

#include <functional>
#include <memory>
#include <vector>

class TvqBaseMetadataProvider;
class TvqBaseSyntaxProvider;

// The provider classes that the program registered at start-up, as factories.
template <typename Base>
class TvqProvidersList {
public:
    using TFactory = std::function<std::unique_ptr<Base>()>;

    template <typename Provider>
    void RegisterProvider() {
        classes_.push_back([] { return std::make_unique<Provider>(); });
    }

    void RegisterProvider(TFactory factory) { classes_.push_back(std::move(factory)); }

    const std::vector<TFactory>& Classes() const { return classes_; }

private:
    std::vector<TFactory> classes_;
};

using TvqSyntaxProvidersList = TvqProvidersList<TvqBaseSyntaxProvider>;
using TvqMetadataProvidersList = TvqProvidersList<TvqBaseMetadataProvider>;

TvqSyntaxProvidersList& GetSyntaxProvidersList();
TvqMetadataProvidersList& GetMetadataProvidersList();
