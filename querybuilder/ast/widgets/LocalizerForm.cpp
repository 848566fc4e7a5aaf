/*
 * Turns each listed path into a function that sets one text of the form, and runs them all on
 * every Localize. The constructor records the defaults before its first Localize, so they are the
 * form's own texts and not translations. The functions hold plain pointers, so the controls must
 * still exist whenever Localize runs.
 */
#include "querybuilder/ast/widgets/LocalizerForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "querybuilder/ast/LanguageManager.h"

namespace {

// A sheet lies in a stack inside its page control.
QTabWidget* PageControlOf(const QWidget& sheet) {
    return sheet.parent() ? qobject_cast<QTabWidget*>(sheet.parent()->parent()) : nullptr;
}

std::function<void()> ItemsLocalizer(QComboBox* box, const QString& section, const QString& path) {
    QStringList defaults;
    for (int i = 0; i < box->count(); ++i)
        defaults << box->itemText(i);
    return [=] {
        const TvqQBLanguageSource* source = GetLanguageManager().CurrentSource();
        const QStringList items = source ? source->ReadStrings(section, path, defaults) : defaults;
        // Renaming the items in place keeps the box's current index and item data.
        for (int i = 0; i < items.size(); ++i)
            box->setItemText(i, items[i]);
    };
}

}  // namespace

TvqQBLocalizerForm::TvqQBLocalizerForm(QWidget& form, const QString& sectionName, const QStringList& properties)
    : TvqQBLocalizerBase(sectionName), form_(form) {
    for (const QString& path : properties)
        StoreDefault(path);
    TvqQBLocalizerForm::Localize();
}

void TvqQBLocalizerForm::Localize() {
    TvqQBLocalizerBase::Localize();
    const TvqQBLanguageSource* source = GetLanguageManager().CurrentSource();
    form_.setLayoutDirection(source && source->RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    for (const auto& localize : localizeProperties_)
        localize();
}

void TvqQBLocalizerForm::StoreDefault(const QString& path) {
    if (path == "Caption")
        return AddCaption(path, form_.windowTitle(), std::bind_front(&QWidget::setWindowTitle, &form_));
    // Takes the part before the last: "pButtons.bOk.Caption" gives "bOk". The search covers all
    // descendants, so the parts before it are not checked.
    auto* control = form_.findChild<QWidget*>(path.section('.', -2, -2));
    if (!control)
        return;
    // The control's class decides which text is set, not the last part of the path. Tab sheets
    // come last, as a sheet may be any widget; its tab index is looked up on each run, so tabs may
    // move.
    if (auto* box = qobject_cast<QComboBox*>(control))
        localizeProperties_.push_back(ItemsLocalizer(box, GetSectionName(), path));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        AddCaption(path, button->text(), std::bind_front(&QAbstractButton::setText, button));
    else if (auto* label = qobject_cast<QLabel*>(control))
        AddCaption(path, label->text(), std::bind_front(&QLabel::setText, label));
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        AddCaption(path, group->title(), std::bind_front(&QGroupBox::setTitle, group));
    else if (QTabWidget* pages = PageControlOf(*control))
        AddCaption(path, pages->tabText(pages->indexOf(control)),
                   [=](const QString& text) { pages->setTabText(pages->indexOf(control), text); });
}

void TvqQBLocalizerForm::AddCaption(const QString& path, const QString& defaultText,
                                    std::function<void(const QString&)> setText) {
    // Captures this, so the localizer must stay at its address once built.
    localizeProperties_.push_back([=, this] { setText(GetString(path, defaultText)); });
}
