#pragma once

#include <vector>

#include <QStackedWidget>

#include "framework/ExportTypes.h"
#include "framework/widgets/BaseFm.h"

class TExportOptions;
class TOptionsSheet;
class TProjectInfo;

// The options of the chosen export type. The sheets of the other types are hidden and keep their values.
class TExportTypeOptionsFrame : public TBaseFrame {
public:
    explicit TExportTypeOptionsFrame(QWidget* parent = nullptr);

    // The options must outlive the frame: its "Set as Default" buttons write into them.
    void LoadDefaults(TExportOptions& options);
    // Raises for a type of the table that no sheet serves; another type leaves the sheet shown as it is.
    void SetExportType(TExportType type);
    // Proposes the path, with the extension of each format, for the single output files that have no name yet.
    void SetDefaultFileName(const QString& basePath);
    // Warns and returns false when the type's single output file has no name.
    bool ValidateOptions();
    // Warns and returns false when an option of the type is one that a project file cannot hold.
    bool ValidateStoredOptions();
    // Raises unless the project's ExportOptions are those of the current type.
    void SaveToProject(TProjectInfo& project) const;
    // As SaveToProject, from the sheet of the project's ExportOptions, whichever sheet is shown.
    void SaveToProjectOfItsType(TProjectInfo& project) const;
    // Fills the sheet of the project's ExportOptions, whichever sheet is shown.
    void LoadFromProject(const TProjectInfo& project);

private:
    struct TPage {
        TOptionsSheet* Sheet;
        std::vector<TExportType> Types;
    };

    void PrepareControls();
    void AddPage(const char* name, TOptionsSheet* sheet, std::vector<TExportType> types);

    std::vector<TPage> pages_;  // in the order of pcDataFormats
    TOptionsSheet* current_ = nullptr;
    CONTROL(QStackedWidget, pcDataFormats);
};
