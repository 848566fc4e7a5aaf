#include "querybuilder/ast/Localizer.h"

#include "querybuilder/ast/LanguageManager.h"

TvqQBLocalizerBase::TvqQBLocalizerBase(QString sectionName)
    : sectionName_(std::move(sectionName)),
      registration_(GetLanguageManager().LanguageChangedEvent.AddHandler([this] { Localize(); })) {}

QString TvqQBLocalizerBase::GetString(const QString& key, const QString& defaultText) const {
    const TvqQBLanguageSource* source = GetLanguageManager().CurrentSource();
    return source ? source->ReadString(sectionName_, key, defaultText) : defaultText;
}

TvqSubscription TvqQBLocalizerBase::AddLocalizeHandler(std::function<void()> handler) {
    return localizeEvent_.AddHandler(std::move(handler));
}

void TvqQBLocalizerBase::Localize() {
    localizeEvent_.Notify();
    if (OnLocalize)
        OnLocalize();
}

TvqQBLocalizerBase& GetStandaloneLocalizer() {
    static TvqQBLocalizerBase localizer("Vireo Query Builder");
    return localizer;
}
