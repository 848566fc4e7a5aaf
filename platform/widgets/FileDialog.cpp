#include "platform/widgets/FileDialog.h"

#include <QFileDialog>

namespace {

QStringList NameFilters(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split('|');
    for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
        const QString description = parts[at].left(parts[at].lastIndexOf("(*")).trimmed();
        // Here "*.*" would hide the files that have no extension.
        filters << description + " (" + QString(parts[at + 1]).replace("*.*", "*").replace(';', ' ') + ")";
    }
    return filters;
}

std::optional<QString> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

std::optional<QString> ChooseFile(const TFileDialog& settings, QFileDialog::AcceptMode mode, QWidget* parent) {
    QFileDialog dialog(parent, settings.Title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.OverwritePrompt);
    dialog.setDefaultSuffix(settings.DefaultExt);
    if (!settings.Filter.isEmpty())
        dialog.setNameFilters(NameFilters(settings.Filter));
    const QFileInfo start(QDir(settings.InitialDir), settings.FileName);
    if (!settings.FileName.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else if (!settings.InitialDir.isEmpty()) {
        dialog.setDirectory(settings.InitialDir);
    }
    return Run(dialog);
}

}  // namespace

std::optional<QString> TFileDialog::Open(QWidget* parent) const {
    return ChooseFile(*this, QFileDialog::AcceptOpen, parent);
}

std::optional<QString> TFileDialog::Save(QWidget* parent) const {
    return ChooseFile(*this, QFileDialog::AcceptSave, parent);
}

std::optional<QString> ChooseFolder(QWidget* parent, const QString& initialDir, const QString& title) {
    // The desktop's dialog shows only what it is told: without these it has no title, offers to open and lists all
    // files. They are what the toolkit's own dialog says of itself, except that the desktop's takes no "&" for a
    // mnemonic.
    QFileDialog dialog(parent, title.isEmpty() ? "Find Directory" : title, initialDir);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter("Directories (*)");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, "Choose");
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    return Run(dialog);
}
