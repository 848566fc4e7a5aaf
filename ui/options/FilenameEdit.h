#pragma once

#include <functional>

#include <QLineEdit>

enum class TDialogKind { dkOpen, dkSave };

// An edit for a file name, with a button (aBrowse, also Ctrl+Enter and F4) that opens a file dialog.
class TcxFilenameEdit : public QLineEdit {
public:
    explicit TcxFilenameEdit(QWidget* parent = nullptr) : TcxFilenameEdit(TDialogKind::dkOpen, {}, {}, parent) {}
    TcxFilenameEdit(TDialogKind kind, QString defaultExt, QString filter, QWidget* parent = nullptr);

    // As in TFileDialog.
    QString DefaultExt;
    QString Filter;
    QString InitialDir;
    QString Title;
    bool OverwritePrompt = false;
    // Before the dialog opens.
    std::function<void()> OnButtonClick;

    QString FileName() const { return text(); }
    void SetFileName(const QString& fileName) { setText(fileName); }
    TDialogKind Kind() const { return kind_; }
    void SetKind(TDialogKind kind);
    void Browse();

private:
    TDialogKind kind_;
    QAction* const aBrowse;
};
