#pragma once

#include <optional>

#include <QString>

class QWidget;

// The desktop's dialogs for choosing a file. The result is nothing when the user cancels.
struct TFileDialog {
    QString Title;
    QString Filter;      // "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
    QString DefaultExt;  // added to a name without extension; with or without its dot
    QString InitialDir;  // used when FileName has no folder
    QString FileName;
    bool OverwritePrompt = true;

    std::optional<QString> Open(QWidget* parent) const;
    std::optional<QString> Save(QWidget* parent) const;
};

std::optional<QString> ChooseFolder(QWidget* parent, const QString& initialDir, const QString& title = {});
