/*
 * Runs a modal dialog through load, validate and apply, and finds the dialog that suits a model
 * object. SetUp must run before Localizer is used, as it creates the localizer.
 */
#include "querybuilder/ast/widgets/PropertiesForm.h"

#include <algorithm>

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TvqQBPropertiesForm::TvqQBPropertiesForm(QWidget* parent) : QDialog(parent) {
    bOk->setDefault(true);
    WhenClicked(bOk, [this] { accept(); });
    WhenClicked(bCancel, [this] { reject(); });
}

void TvqQBPropertiesForm::SetUp(const QString& className, const QString& caption, const TLayoutItem& content,
                                const QStringList& localizedProperties) {
    setObjectName(className);
    setWindowTitle(caption);
    Column{Grow(content), Row{Stretch, bOk, bCancel}}.AttachTo(this);
    // Comes after the title and the layout, because it looks up the controls in the form and takes
    // their texts as defaults.
    localizer_.emplace(
        *this, className,
        QStringList{"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption"} + localizedProperties);
}

bool TvqQBPropertiesForm::Execute(TvqQueryBuilderControlOwner& owner, TvqBaseSQLContext& context) {
    owner_ = &owner;
    context_ = &context;
    LoadProperties();
    if (exec() != Accepted)
        return false;
    // Runs after the dialog has closed and outside Guarded, so what it raises reaches the caller
    // of Execute.
    ApplyProperties();
    return true;
}

void TvqQBPropertiesForm::accept() {
    if (Guarded([this] { ValidateProperties(); }))
        QDialog::accept();
}

TvqPropertiesForms::TFormClass TvqPropertiesForms::GetPropertiesFormClass(
    const TvqBaseSyntaxProvider& provider, const TvqQueryBuilderControlOwner& owner) const {
    // Searches from the back, so an entry for one dialect must be registered after the general
    // one.
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                    [&](const TEntry& entry) { return entry.Fits(&provider, &owner); });
    return found == entries_.rend() ? nullptr : found->FormClass;
}

TvqPropertiesForms& GetPropertiesForms() {
    static TvqPropertiesForms forms;
    return forms;
}
