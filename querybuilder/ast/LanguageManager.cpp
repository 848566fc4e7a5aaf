#include "querybuilder/ast/LanguageManager.h"

#include <QFile>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

namespace {

constexpr std::pair<const char*, const char*> kResourceLanguages[] = {
    {"English", "ENGLISH.LNG"},
    {"German", "GERMAN.LNG"},
    {"Spanish", "SPANISH.LNG"},
    {"Italian", "ITALIAN.LNG"},
    {"Chinese", "CHINESE.LNG"},
    {"Czech", "CZECH.LNG"},
    {"Portuguese(Brazil)", "PORTUGUESE_BRAZIL.LNG"},
    {"Turkish", "TURKISH.LNG"},
    {"Japanese", "JAPANESE.LNG"},
    {"Russian", "RUSSIAN.LNG"},
    {"Swedish", "SWEDISH.LNG"},
    {"French", "FRENCH.LNG"},
};

}  // namespace

const std::list<TvqQBLanguageSource>& TvqQBLanguageManager::Sources() {
    LoadResourceLanguages();
    return sources_;
}

const TvqQBLanguageSource& TvqQBLanguageManager::AddLanguageSource(TvqQBLanguageSource source) {
    LoadResourceLanguages();
    return sources_.emplace_back(std::move(source));
}

void TvqQBLanguageManager::SetCurrentSource(const TvqQBLanguageSource* source) {
    if (std::exchange(currentSource_, source) != source)
        LanguageChangedEvent.Notify();
}

// Not at start-up: most runs never ask for a language.
void TvqQBLanguageManager::LoadResourceLanguages() {
    if (!sources_.empty())
        return;
    for (const auto& [languageName, resourceName] : kResourceLanguages) {
        QFile file(QString(":/languages/") + resourceName);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(Format("Resource %s not found", resourceName));
        sources_.emplace_back(languageName, file.readAll());
    }
}

TvqQBLanguageManager& GetLanguageManager() {
    static TvqQBLanguageManager manager;
    return manager;
}
