#pragma once

#include <functional>

#include <QString>

#include "querybuilder/ast/Events.h"

// Looks texts up in one section of the current language. Without a current language every text is its default.
class TvqQBLocalizerBase {
public:
    explicit TvqQBLocalizerBase(QString sectionName);
    virtual ~TvqQBLocalizerBase() = default;

    const QString& GetSectionName() const { return sectionName_; }
    QString GetString(const QString& key, const QString& defaultText) const;

    [[nodiscard]] TvqSubscription AddLocalizeHandler(std::function<void()> handler);
    // Runs the handlers, then OnLocalize. A change of the current language calls it.
    virtual void Localize();

    std::function<void()> OnLocalize;

private:
    QString sectionName_;
    TvqNotificationEvent localizeEvent_;
    TvqSubscription registration_;
};

// The localizer of the query builder's messages, menu items and captions.
TvqQBLocalizerBase& GetStandaloneLocalizer();

inline QString Localized(const QString& key, const QString& defaultText) {
    return GetStandaloneLocalizer().GetString(key, defaultText);
}
