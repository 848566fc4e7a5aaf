/*
 * Holds what the option sheets share: moving the export file name to and from a project, checking
 * it, and the button that stores defaults. A derived sheet sets exportFile_ if it has a file name
 * and overrides the hooks it needs; while exportFile_ is null, loading, saving and default naming
 * leave the file name alone.
 */
#include "ui/options/OptionsSheet.h"

#include <QPushButton>

#include "framework/Texts.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/Guard.h"
#include "ui/options/FilenameEdit.h"

void TOptionsSheet::LoadFromProject(const TProjectInfo& project) {
    if (exportFile_)
        exportFile_->SetFileName(project.ExportFile);
}

void TOptionsSheet::SaveToProject(TProjectInfo& project) const {
    if (exportFile_)
        project.ExportFile = exportFile_->FileName();
}

void TOptionsSheet::LoadDefaults(TExportOptions& options) {
    // Just the address is kept, so the options have to outlive the last click on the button made
    // by DefaultsButton.
    options_ = &options;
    ShowDefaults(options);
}

void TOptionsSheet::SetDefaultFileName(const QString& basePath) {
    // A name that is already there wins. With ".sql" as DefaultExt, "orders.txt" gives
    // "orders.sql".
    if (exportFile_ && exportFile_->FileName().isEmpty())
        exportFile_->SetFileName(ChangeFileExt(basePath, exportFile_->DefaultExt));
}

bool TOptionsSheet::ValidateOptions() {
    // An override of NeedsExportFile may return true just where exportFile_ is set, because the
    // pointer is used below without a test.
    if (!NeedsExportFile())
        return true;
    try {
        if (exportFile_->FileName().isEmpty())
            throw Exception(
                GetLocalizedText("sExportFileIsEmpty", "Export file name is empty! Please specify the file name."));
        CheckExportFile(exportFile_->FileName());
        return true;
    } catch (const Exception& error) {
        ShowWarning(MessageOf(error));
    }
    if (exportFile_->isVisible())
        exportFile_->setFocus();
    return false;
}

bool TOptionsSheet::ValidateStoredOptions() {
    try {
        CheckStoredOptions();
        return true;
    } catch (const Exception& error) {
        ShowWarning(MessageOf(error) + "\r\n" + GetLocalizedText("sProjectNotSaved", "The project is not saved."));
    }
    return false;
}

void TOptionsSheet::Arrange(std::initializer_list<TLayoutItem> groups) {
    Column{Column(groups), Stretch}.Margins(0).AttachTo(this);
}

TLayoutItem TOptionsSheet::DefaultsButton(const QString& name) {
    auto* button = NewControl<QPushButton>(this, name, "&Set as Default");
    WhenClicked(button, [this] {
        // Before LoadDefaults there is nothing to write into, and a click does nothing.
        if (options_)
            SaveDefaults(*options_);
    });
    return Row{Stretch, button};
}

TLayoutItem Narrow(const TLayoutItem& form) {
    return Row{Grow(form), Stretch};
}
