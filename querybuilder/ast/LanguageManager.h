#pragma once

#include <list>

#include "querybuilder/ast/Events.h"
#include "querybuilder/ast/LanguageSource.h"

// The query builder's languages. None is current at first, and then the built-in English texts are shown.
class TvqQBLanguageManager {
public:
    // The twelve languages that the program carries, then those added.
    const std::list<TvqQBLanguageSource>& Sources();
    const TvqQBLanguageSource& AddLanguageSource(TvqQBLanguageSource source);

    const TvqQBLanguageSource* CurrentSource() const { return currentSource_; }
    void SetCurrentSource(const TvqQBLanguageSource* source);

    TvqNotificationEvent LanguageChangedEvent;

private:
    void LoadResourceLanguages();

    std::list<TvqQBLanguageSource> sources_;
    const TvqQBLanguageSource* currentSource_ = nullptr;
};

TvqQBLanguageManager& GetLanguageManager();
