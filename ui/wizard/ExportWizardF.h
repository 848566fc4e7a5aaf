#pragma once

#include <QTabWidget>
#include <QTimer>

#include "framework/ExportTypes.h"
#include "framework/ExportedObjects.h"
#include "ui/wizard/BaseWizardF.h"

class TBaseConnectFrame;
class TCoreDatabase;
class TDataFormatFrame;
class TExportedFieldsFrame;
class TExportFileOptionsFrame;
class TExportOptions;
class TExportProgressFrame;
class TExportTypeFrame;
class TExportTypeOptionsFrame;
class TPerformanceOptionsFrame;
class TProjectInfo;
class TSelectObjectsFrame;
struct TExportRun;

// The steps of an export. ExportWizardProject.cpp turns the pages into a project and back, and ExportWizardRun.cpp
// runs it. A descendant supplies what depends on the kind of server.
class TfmExportWizard : public TfmBaseWizard {
public:
    ~TfmExportWizard() override;

protected:
    explicit TfmExportWizard(const QStringList& arguments);

    virtual TConnectionType GetConnectionType() const = 0;
    virtual TBaseConnectFrame& GetConnectFrame() const = 0;

    std::unique_ptr<TBaseOptions> CreateOptions() const override;
    void InitPages() override;
    void LoadSettings() override;
    void SaveSettings() override;
    void EditPreferences() override;
    bool CanGoNext() const override;
    bool CheckLeavePage() override;
    void DoFinish() override;
    bool IsRunning() const override { return run_ != nullptr; }
    void UpdateActions() override;
    bool SaveToProject(TBaseProject& project) override;
    bool CanSaveProject() override;
    TProjectTaken LoadFromProject(const TBaseProject& project) override;
    std::vector<TPage> GetPageList() const override;
    bool CloseQuery(DialogCode result) override;

private:
    TExportOptions& ExportOptions() const;
    TExportType GetExportType() const;

    bool LeaveSourcePage();
    bool ConnectToSource();
    bool LeaveExportTypePage();
    void ShowOptionTabs(TExportType type);
    void FillObjectsPage();
    void LeaveObjectsPage();
    bool LeaveOptionsPage();
    bool ConfirmExit();

    // All that the pages put into a project but its objects. As loaded, the writer settings come from the sheet of the
    // loaded type, which is not yet the one shown.
    void SavePages(TProjectInfo& project, bool asLoaded = false) const;
    void SaveWriterOptions(TProjectInfo& project, bool asLoaded = false) const;
    void LoadWriterOptions(const TProjectInfo& project);
    // True when a query has any.
    bool RefreshQueryParameters();

    void SetRunning(bool running);
    void PollEngine();
    void EndRun();
    void ShowCompletion(const TExportRun& run);

    std::unique_ptr<TCoreDatabase> database_;  // null unless connected
    TExportObjectList objectList_;
    bool fieldsAreBlobs_ = false;  // the field lists of the objects hold only large objects
    std::unique_ptr<TExportRun> run_;
    bool closeAfterStop_ = false;

    CONTROL(QAction, aStopExport, "&Stop");
    CONTROL(QTimer, EngineTimer);
    CONTROL(QWidget, tsSourceDatabaseConnection);
    CONTROL(QTabWidget, pcExportOptions);
    TExportTypeFrame* const ExportTypeFrame;
    TSelectObjectsFrame* const SelectObjectsFrame;
    TExportedFieldsFrame* const ExportedTablesFrame;
    TExportTypeOptionsFrame* const ExportTypeOptionsFrame;
    TDataFormatFrame* const DataFormatFrame;
    TPerformanceOptionsFrame* const PerformanceOptionsFrame;
    TExportFileOptionsFrame* const ExportFileOptionsFrame;
    TExportProgressFrame* const ExportProgressFrame;
};
