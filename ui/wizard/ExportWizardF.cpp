/*
 * Joins the pages of a data export into a wizard, from the source database to the progress of the
 * run. Leaving a page prepares the next ones: it connects, lists the objects, builds the tree of
 * fields or writes the summary. The costly steps are repeated only when the base class holds the
 * page for stale. database_ is created on leaving the source page and used by the later ones, and
 * objectList_ carries the chosen objects between visits. A started export lives in run_, which
 * decides what the buttons and closing may do.
 */
#include "ui/wizard/ExportWizardF.h"

#include <algorithm>
#include <ranges>

#include <QFileInfo>
#include <QTabBar>

#include "engine/ExportOptions.h"
#include "framework/BaseAppConsts.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "framework/widgets/MessageDialogs.h"
#include "framework/widgets/WaitThreadF.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Waiting.h"
#include "ui/options/DataFormatFm.h"
#include "ui/options/ExportFileOptionsFm.h"
#include "ui/options/ExportTypeOptionsFm.h"
#include "ui/pages/BaseConnectFm.h"
#include "ui/pages/ExportProgressFm.h"
#include "ui/pages/ExportTypeFm.h"
#include "ui/pages/ExportedFieldsFm.h"
#include "ui/pages/PerformanceOptionsFm.h"
#include "ui/pages/SelectObjectsFm.h"
#include "ui/projects/OptionsF.h"
#include "ui/wizard/ExportRun.h"

namespace {

// These are tab indexes, so their order must be that of the tabs in InitPages. The fourth tab
// needs no name, as no code here picks it out.
enum TOptionsTab { kTypeOptionsTab, kDataFormatsTab, kPerformanceTab };

// Runs in the background for ConnectToSource, so it must not touch widgets. Views are read only
// where the database has them.
bool ConnectAndLoadLists(TCoreDatabase& database) {
    if (!database.Connect())
        return false;
    database.Tables.RefreshQuiet();
    if (database.SupportsViews())
        database.Views.RefreshQuiet();
    return true;
}

// The name of an embedded database is a path, whose folders would make a poor file name.
QString FileNameAfter(const QString& databaseName) {
    if (databaseName.isEmpty())
        return "new_database";
    // An existing file such as /data/shop.db gives shop.db, while a name that is no file, such as
    // sales, is used whole.
    const QFileInfo file(databaseName);
    return MakePathComponent(file.isFile() ? file.fileName() : databaseName);
}

void WarnOfMissingObjects(QStringList names) {
    constexpr qsizetype kMaxNames = 15;
    // One name too many is simply shown, as a line that counts it would take the same room: 16
    // names appear in full, 17 become 15 names and "and 2 more".
    if (const qsizetype more = names.size() - kMaxNames; more > 1)
        names = names.first(kMaxNames) << GetLocalizedTextFmt("sMoreObjects", "and %d more", more);
    ShowWarning(GetLocalizedTextFmt("sObjectsNotFound",
                                    "These objects are not in the database and will not be exported:\r\n\r\n%s",
                                    names.join("\r\n")));
}

}  // namespace

TfmExportWizard::TfmExportWizard(const QStringList& arguments)
    : TfmBaseWizard(arguments),
      ExportTypeFrame(NewControl<TExportTypeFrame>(this, "ExportTypeFrame")),
      SelectObjectsFrame(NewControl<TSelectObjectsFrame>(this, "SelectObjectsFrame")),
      ExportedTablesFrame(NewControl<TExportedFieldsFrame>(this, "ExportedTablesFrame")),
      ExportTypeOptionsFrame(NewControl<TExportTypeOptionsFrame>(this, "ExportTypeOptionsFrame")),
      DataFormatFrame(NewControl<TDataFormatFrame>(this, "DataFormatFrame")),
      PerformanceOptionsFrame(NewControl<TPerformanceOptionsFrame>(this, "PerformanceOptionsFrame")),
      ExportFileOptionsFrame(NewControl<TExportFileOptionsFrame>(this, "ExportFileOptionsFrame")),
      ExportProgressFrame(NewControl<TExportProgressFrame>(this, "ExportProgressFrame")) {
    // Must come before InitPages, which quotes this caption in the text of the summary page.
    aFinish->setText("&Start Export");
    WhenTriggered(aStopExport, [this] {
        // A run can still be there when its engine has already ended, and then there is nothing to
        // abort.
        if (IsRunning() && run_->Engine.IsRunning())
            run_->Engine.Abort();
    });
    WhenTriggered(ExportProgressFrame->aSaveProjectAfterDone, [this] { OfferSaveProject(); });
    Connect(EngineTimer, &QTimer::timeout, this, [this] { PollEngine(); });
    resize(960, 620);
}

// The frame is a child widget and outlives the members of this class, so it has to let go of the
// database and the objects before they are destroyed.
TfmExportWizard::~TfmExportWizard() {
    ExportedTablesFrame->Clear();
}

std::unique_ptr<TBaseOptions> TfmExportWizard::CreateOptions() const {
    return std::make_unique<TExportOptions>();
}

// The cast holds because CreateOptions makes this type. There are no options before FormCreate.
TExportOptions& TfmExportWizard::ExportOptions() const {
    return static_cast<TExportOptions&>(Options());
}

TExportType TfmExportWizard::GetExportType() const {
    return ExportTypeFrame->GetExportType();
}

void TfmExportWizard::InitPages() {
    const QString server = AppConsts().GetDBMSName();
    Column{Group{Format(" %s Database ", server), &GetConnectFrame()}, Stretch}.In(tsSourceDatabaseConnection);
    // Each tab scrolls on its own, so that the tallest does not make the others scroll.
    Tabs{pcExportOptions, Tab{"Output Format Options", ExportTypeOptionsFrame},
         Tab{"Data Formatting Options", DataFormatFrame},
         Tab{"Performance Options", Scrolling(PerformanceOptionsFrame)},
         Tab{"Result File Options", Scrolling(ExportFileOptionsFrame)}};
    Column{ExportProgressFrame}.In(tsFinish);

    // The order of these calls gives the step numbers and the way of Next and Back; the base class
    // needs the summary and the progress page at the end.
    AddPage(tsSourceDatabaseConnection, "Source Database",
            Format("Select %s database you want to export data from.", server), 20);
    AddPage(ExportTypeFrame, "Export type", "Select export type and set the default directory for the result files.",
            30);
    AddPage(SelectObjectsFrame, "Objects to export data",
            "Select the tables and views or write own queries you want to export data from.", 40);
    AddPage(ExportedTablesFrame, "Fields to Export",
            "Select fields to export, set order of exported fields and specify destination file.", 50);
    AddPage(pcExportOptions, "Data Export Options", "Specify data export options.", 60);
    AddPage(tsSummary, "Summary",
            Format("All required settings to export data are successfully set. Please review the selections below and "
                   "click the %s button to start data exporting process.",
                   QString(aFinish->text()).remove(u'&')),
            70);
    AddPage(tsFinish, "Data Export Progress", "Export Data Progress", 70);

    // The pages that later ones derive from report their changes, so that they become stale. The
    // fields and options pages need no such call: they are checked each time they are left.
    GetConnectFrame().SetOnChange([this] { StepChanged(); });
    SelectObjectsFrame->OnChange = [this] { StepChanged(); };
    ExportTypeFrame->OnChange = [this] {
        // The performance options follow the type at once, before the page is left.
        PerformanceOptionsFrame->SetExportType(GetExportType());
        StepChanged();
    };
}

void TfmExportWizard::LoadSettings() {
    // The base class reads the options first, because the frames below take their values from
    // them.
    TfmBaseWizard::LoadSettings();
    GetConnectFrame().LoadSettings(GetAppRegistryKey(AppConsts()));
    ExportTypeFrame->LoadSettings(ExportOptions());
    ExportTypeOptionsFrame->LoadDefaults(ExportOptions());
}

// The reverse of loading: the frames put their values into the options before the base class
// writes them.
void TfmExportWizard::SaveSettings() {
    ExportTypeFrame->SaveSettings(ExportOptions());
    GetConnectFrame().SaveSettings();
    TfmBaseWizard::SaveSettings();
}

void TfmExportWizard::EditPreferences() {
    ShowOptionsDialog(Options());
}

// Extends the states set by the base class, so it must call that first; a run then replaces
// whatever action the Next button was given.
void TfmExportWizard::UpdateActions() {
    TfmBaseWizard::UpdateActions();
    // A project can be saved only from the options page on, when the pages before it have been
    // gone through.
    aSaveProject->setEnabled(ActivePage() == pcExportOptions || ActivePage() == tsSummary || ActivePage() == tsFinish);
    aStopExport->setEnabled(IsRunning() && run_->Engine.IsRunning());
    if (IsRunning())
        bNext->SetAction(aStopExport);
    // What is typed while the wizard connects would not belong to the connection.
    tsSourceDatabaseConnection->setEnabled(!IsNavigating());
}

std::vector<TfmBaseWizard::TPage> TfmExportWizard::GetPageList() const {
    // Welcome is left out, so that numbering from 1 agrees with the step numbers in the header.
    std::vector<TPage> places(Pages().begin() + 1, Pages().end());
    for (int number = 1; TPage & place : places)
        place.Caption = StepCaption(number++, place.Caption);
    // Choosing the last place starts the export, so it is named for that and carries no number.
    places.back().Caption = GetLocalizedText("sStartExport", "Start export process immediately");
    return places;
}

// Keeps Next disabled while the page lacks something that can be seen without asking the database;
// CheckLeavePage makes the deeper checks after the click.
bool TfmExportWizard::CanGoNext() const {
    if (ActivePage() == tsSourceDatabaseConnection)
        return GetConnectFrame().IsValid();
    // An export into a single file needs no directory.
    if (ActivePage() == ExportTypeFrame)
        return IsSingleFileExport(GetExportType()) || !ExportTypeFrame->GetExportDir().isEmpty();
    return ActivePage() != SelectObjectsFrame || SelectObjectsFrame->GetSelectedCount() > 0;
}

bool TfmExportWizard::CheckLeavePage() {
    if (ActivePage() == tsSourceDatabaseConnection)
        return LeaveSourcePage();
    if (ActivePage() == ExportTypeFrame)
        return LeaveExportTypePage();
    if (ActivePage() == ExportedTablesFrame)
        return ExportedTablesFrame->Validate();
    if (ActivePage() == pcExportOptions)
        return LeaveOptionsPage();
    // An unchanged selection keeps the tree of fields as the user left it.
    if (ActivePage() == SelectObjectsFrame && IsPageStale())
        LeaveObjectsPage();
    return true;
}

// The format list depends on the connection type and is refreshed on each leave, but the
// connection is made only when there is none or the page has changed.
bool TfmExportWizard::LeaveSourcePage() {
    ExportTypeFrame->RefreshFormatList(GetConnectionType());
    if ((!database_ || IsPageStale()) && !ConnectToSource())
        return false;
    MarkPageDone();
    return true;
}

// The tree is emptied before the old database goes, since it was built from it. The new one stays
// local until it has connected: after a failure database_ is null, and LeaveSourcePage tries again
// next time.
bool TfmExportWizard::ConnectToSource() {
    ExportedTablesFrame->Clear();
    database_.reset();
    std::unique_ptr<TCoreDatabase> database = GetConnectFrame().CreateConfiguredDatabase();
    bool connected = false;
    // An exception leaves connected false, so it takes the same way as a refused connection.
    Guarded([&] {
        // The window stays alive while the background work runs, so pages and closing are locked
        // until it is over.
        WhileNavigating([&] {
            const TfmWaitThread waitDialog(this, GetLocalizedText("sConnectingToDB", "Connecting to the database..."));
            RunInBackground([&] { connected = ConnectAndLoadLists(*database); });
        });
    });
    if (!connected) {
        // The page was disabled during the attempt and lost the keyboard.
        FocusPage();
        return false;
    }
    database_ = std::move(database);
    // Such as a password that will soon expire: the user can still change it in time.
    if (const QString warning = database_->GetLogOnWarning(); !warning.isEmpty())
        ShowWarning(GetLocalizedTextFmt("sLogOnWarning", "Connected, with a warning from the server:\r\n%s", warning));
    const auto* loaded = static_cast<const TProjectInfo*>(LoadedProject());
    // Options of a loaded project are passed on here, because the frame gets its database only
    // now; without a project it gets null.
    PerformanceOptionsFrame->SetDatabase(*database_, loaded ? &loaded->PerformanceOptions : nullptr);
    return true;
}

// The tabs and file options are set on each leave, since they follow from the type alone. The
// object list and the default file name are renewed only for a stale page. They need database_,
// which LeaveSourcePage has provided by then.
bool TfmExportWizard::LeaveExportTypePage() {
    const TExportType type = GetExportType();
    ShowOptionTabs(type);
    ExportFileOptionsFrame->SetExportType(type);
    if (!IsPageStale())
        return true;
    // Checked before anything is filled, so that a refused page leaves the later ones unchanged
    // and stays stale.
    if (!ExportTypeFrame->CheckExportTypePage())
        return false;
    FillObjectsPage();
    ExportTypeOptionsFrame->SetExportType(type);
    ExportTypeOptionsFrame->SetDefaultFileName(
        JoinPath(Options().WorkDirectory, FileNameAfter(database_->GetDatabaseName())));
    MarkPageDone();
    return true;
}

void TfmExportWizard::ShowOptionTabs(TExportType type) {
    QTabWidget& tabs = *pcExportOptions;
    // Read before the tabs change, because hiding the current tab makes the control choose another
    // one.
    const int active = tabs.currentIndex();
    tabs.setTabText(kTypeOptionsTab,
                    GetLocalizedTextFmt("sOutputFormatOptions", "%s Options", GetExportTypeName(type)));
    // A hidden tab bar lays its tabs out again when it is shown only if the last call changed a tab, so that
    // a tab left as it was would leave the new caption and the new set of tabs drawn in the old places. The
    // arrow keys would still choose a hidden tab that is enabled.
    for (const auto& [tab, visible] :
         {std::pair{kDataFormatsTab, UsesDataFormats(type)}, std::pair{kPerformanceTab, HasPerformanceOptions(type)}}) {
        tabs.setTabEnabled(tab, visible);
        if (tabs.isTabVisible(tab) != visible)
            tabs.setTabVisible(tab, visible);
    }
    // Counting the file options too, which every type has, so that none of its options is out of reach.
    const bool showTabs =
        std::ranges::count_if(std::views::iota(0, tabs.count()), [&](int tab) { return tabs.isTabVisible(tab); }) > 1;
    tabs.tabBar()->setHidden(!showTabs);
    // The user stays on the same tab where the new type still has it. If the performance tab was
    // active, with index 2, and the type has none, the first tab comes up.
    tabs.setCurrentIndex(showTabs && tabs.isTabVisible(active) ? active : kTypeOptionsTab);
}

void TfmExportWizard::FillObjectsPage() {
    // The type and the directory are set before the objects are filled in.
    SelectObjectsFrame->SetExportType(GetExportType());
    SelectObjectsFrame->SetExportDir(ExportTypeFrame->GetExportDir(), ExportTypeFrame->GetSeparateBlobDirs());
    // The hourglass lives only within this call, so that it is gone when the warning appears.
    const QStringList missing = [this] {
        const TWaitCursor hourglass;
        return SelectObjectsFrame->FillObjects(*database_, objectList_);
    }();
    if (!missing.isEmpty())
        WarnOfMissingObjects(missing);
}

void TfmExportWizard::LeaveObjectsPage() {
    const TWaitCursor hourglass;
    const TExportType type = GetExportType();
    // Done before GoNext turns the page, so that TurnPage already skips the fields page for a type
    // without one.
    SetPageVisible(ExportedTablesFrame, HasExportedFieldsPage(type));
    // The tree was built from objectList_, so it is emptied before the list changes and built
    // again at the end.
    ExportedTablesFrame->Clear();
    SelectObjectsFrame->BuildExportObjectList(objectList_);
    // exchange returns the former kind while storing the new one. Going from a blob export to
    // another kind, or back, drops the chosen fields, which would not fit; a change between two
    // types of the same kind keeps them.
    if (std::exchange(fieldsAreBlobs_, IsBlobExport(type)) != IsBlobExport(type)) {
        for (TExportedObjectInfo& object : objectList_)
            object.Fields.clear();
    }
    ExportedTablesFrame->SetExportType(type);
    ExportedTablesFrame->SetExportDir(ExportTypeFrame->GetExportDir());
    ExportedTablesFrame->BuildObjectTree(*database_, objectList_);
    MarkPageDone();
}

bool TfmExportWizard::LeaveOptionsPage() {
    if (!ExportTypeOptionsFrame->ValidateOptions())
        return false;
    // Written on each leave, as the options page does not report its changes.
    BuildSummary();
    return true;
}

bool TfmExportWizard::CloseQuery(DialogCode result) {
    // The order spares needless steps: while navigating, closing is refused without a question,
    // and the settings are saved only after the user has agreed.
    return !IsNavigating() && ConfirmExit() && TfmBaseWizard::CloseQuery(result);
}

bool TfmExportWizard::ConfirmExit() {
    if (IsRunning()) {
        if (!ConfirmYesNo(GetLocalizedText(
                "sStopOnExitQuestion", "Data export is in the process now. Do you wish to stop the process and exit?")))
            return false;
        // The run went on behind the question, and may be over by now.
        closeAfterStop_ = true;
        if (IsRunning())
            run_->Engine.Abort();
        // Aborting need not end the run at once; until it is over the window has to stay, because
        // run_ is still in use.
        return !IsRunning();
    }
    if (closeAfterStop_ || !Options().ConfirmExit)
        return true;
    using enum TModalResult;
    bool dontAsk = false;
    if (MessageCheckDlg(GetLocalizedTextFmt("sQuitAppFmt", "Are you sure you wish to quit %s?", AppConsts().GetTitle()),
                        TMsgDlgType::mtConfirmation, {mrYes, mrNo}, dontAsk,
                        GetLocalizedText("sQuitWoQuestions", "Quit without confirmation")) != mrYes)
        return false;
    // Reached only after Yes, so that a checked box together with No does not turn the question
    // off.
    Options().ConfirmExit = !dontAsk;
    return true;
}
