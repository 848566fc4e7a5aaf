#pragma once

#include <vector>

#include <QStringList>

#include "querybuilder/ast/Localizer.h"

class QWidget;

// Shows a form's listed texts in the current language. A path is "Caption" for the form's title, or ends in a control's
// object name and "Caption" or "Items": "pButtons.bOk.Caption". One that names no control is ignored. Create it when
// the form is laid out: the texts that it finds are the defaults.
class TvqQBLocalizerForm : public TvqQBLocalizerBase {
public:
    TvqQBLocalizerForm(QWidget& form, const QString& sectionName, const QStringList& properties);

    void Localize() override;

private:
    void StoreDefault(const QString& path);
    void AddCaption(const QString& path, const QString& defaultText, std::function<void(const QString&)> setText);

    QWidget& form_;
    std::vector<std::function<void()>> localizeProperties_;
};
