#pragma once

#include <QCheckBox>
#include <QMenu>
#include <QStackedWidget>

#include "framework/ExportTypes.h"
#include "framework/widgets/BaseFm.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/FilenameEdit.h"

class TExportOptions;

// The page that chooses the export type, and with it the export folder or the external utility.
class TExportTypeFrame : public TBaseFrame {
public:
    explicit TExportTypeFrame(QWidget* parent = nullptr);

    std::function<void()> OnChange;

    // Offers the dump types that the connection allows.
    void RefreshFormatList(TConnectionType connection);
    TExportType GetExportType() const { return types_.at(rgDataFormat->ItemIndex()); }
    // A type that is not offered changes nothing.
    void SetExportType(TExportType type);
    // What the radio button of the type says.
    static QString FormatCaption(TExportType type);

    // Empty for the types that name their one file elsewhere.
    QString GetExportDir() const;
    void SetExportDir(const QString& folder);
    bool GetSeparateBlobDirs() const { return cbBlobTableSeparateDirs->isChecked(); }
    QString GetBlobTemplate() const { return cbBlobFilenameTemplate->Text(); }
    void SetBlobTemplate(const QString& text) { cbBlobFilenameTemplate->SetText(text); }
    // Of the chosen type; empty when it needs none.
    QString GetUtilityPath() const;
    void SetUtilityPath(TExportType type, const QString& path);

    void LoadSettings(const TExportOptions& options);
    void SaveSettings(TExportOptions& options) const;

    // The utility must exist; a missing folder is created if the user wants.
    bool CheckExportTypePage() const;

private:
    void BuildPathPages();
    void SetupBlobTemplate();
    TcxFilenameEdit* UtilityEdit(TExportType type) const;
    QWidget* PathPage(TExportType type) const;
    void DoChange() const;
    // Of the types that have a caption of their own.
    static const QStringList& FormatCaptions();

    std::vector<TExportType> types_;  // of the radio buttons

    // With its items from the start, so that Tab reaches them before the controls below them.
    CONTROL(TRadioGroup, rgDataFormat, " Data Format ", FormatCaptions(), 3);
    CONTROL(QStackedWidget, pcExportPath);
    CONTROL(QWidget, tsDefaultExportDir);
    CONTROL(TComboEdit, cbExportDir);
    CONTROL(QPushButton, buSelectExportDir, "&Select");
    CONTROL(QWidget, tsExportFileName);
    CONTROL(QWidget, tsExportBlobDir);
    CONTROL(TComboEdit, cbBlobExportDir);
    CONTROL(QPushButton, bBrowseBlobFileDir, "&Select");
    CONTROL(QCheckBox, cbBlobTableSeparateDirs,
            "Save &every table files separately to <Default directory>/<Table name> subdirectories");
    CONTROL(TComboEdit, cbBlobFilenameTemplate);
    CONTROL(QPushButton, buBlobFileTemplateMacros, "&Macros");
    CONTROL(QMenu, pmBlobFileTemplateMacros);
    CONTROL(QWidget, tsExportOraExport);
    CONTROL(TcxFilenameEdit, edPathToOraExport);
    CONTROL(QWidget, tsExportMySQLDump);
    CONTROL(TcxFilenameEdit, edPathToMySQLDump);
};
