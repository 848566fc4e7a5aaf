#pragma once

#include "engine/ProjectClasses.h"
#include "framework/widgets/BaseFm.h"
#include "platform/widgets/Layout.h"

class TcxFilenameEdit;
class TExportOptions;

// The options of the export types that share one class of writer properties.
class TOptionsSheet : public TBaseFrame {
public:
    using TBaseFrame::TBaseFrame;

    virtual bool Edits(const TDataWriterProperties* properties) const = 0;
    // These raise when the project's ExportOptions are of another class.
    virtual void LoadFromProject(const TProjectInfo& project);
    virtual void SaveToProject(TProjectInfo& project) const;
    // Shows the program's defaults and keeps the options, into which "Set as Default" writes.
    void LoadDefaults(TExportOptions& options);

    // An empty export file takes this name, with the extension of its own format.
    void SetDefaultFileName(const QString& basePath);
    // Warns and returns false when the export file is needed and has no name, or one that cannot be written.
    bool ValidateOptions();
    // Warns and returns false when an option is one that a project file cannot hold, such as an empty delimiter,
    // which a load would not give back.
    bool ValidateStoredOptions();

protected:
    virtual bool NeedsExportFile() const { return exportFile_ != nullptr; }
    // Raises for a name that the format refuses.
    virtual void CheckExportFile(const QString& /*fileName*/) const {}
    // Raises for an option that a project file cannot hold.
    virtual void CheckStoredOptions() const {}
    virtual void ShowDefaults(const TExportOptions& /*options*/) {}
    virtual void SaveDefaults(TExportOptions& /*options*/) const {}

    // Fills the sheet from the top.
    void Arrange(std::initializer_list<TLayoutItem> groups);
    // The row with the button "Set as Default".
    TLayoutItem DefaultsButton(const QString& name);

    // The editor of the project's ExportFile, on the sheets that have one.
    TcxFilenameEdit* exportFile_ = nullptr;

private:
    TExportOptions* options_ = nullptr;
};

template <typename Properties>
class TOptionsSheetOf : public TOptionsSheet {
public:
    using TOptionsSheet::TOptionsSheet;

    virtual void LoadFromProperties(const Properties& properties) = 0;
    virtual void SaveToProperties(Properties& properties) const = 0;

    bool Edits(const TDataWriterProperties* properties) const override {
        return dynamic_cast<const Properties*>(properties) != nullptr;
    }

    void LoadFromProject(const TProjectInfo& project) override {
        LoadFromProperties(project.ExportOptionsAs<Properties>());
        TOptionsSheet::LoadFromProject(project);
    }

    void SaveToProject(TProjectInfo& project) const override {
        SaveToProperties(project.ExportOptionsAs<Properties>());
        TOptionsSheet::SaveToProject(project);
    }
};

// For fields of a few characters, which look lost across the whole sheet.
TLayoutItem Narrow(const TLayoutItem& form);
