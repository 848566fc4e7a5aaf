/*
 * Drives the real wizard through its own widgets, so that a journey reads as a list of user steps.
 * The constructor prepares a private home and the sample database, and Start puts a wizard on the
 * screen; the page methods then find controls by object name and click or type in them. Dialogs
 * are answered from a queue in the fixture, so an answer has to be scripted before the click that
 * brings its dialog up. Page reads the caption, and GoTo steers by it.
 */
#include "tests/journeys/WizardDriver.h"

#include <QDialog>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "platform/widgets/PropertyGrid.h"
#include "tests/support/TestDatabase.h"
#include "ui/wizard/OraExportAppConsts.h"
#include "ui/wizard/OraExportWizardF.h"
#include "writers/flat/CSVWriterProperties.h"

namespace {

// The order is that of the wizard, and GoTo derives its direction from it: from "Summary" (6) to
// "Export type" (2) it goes back. A caption that is missing here has index -1, which counts as
// lying before every page.
const QStringList kPages{"Welcome",          "Source Database",     "Export type", "Objects to export data",
                         "Fields to Export", "Data Export Options", "Summary",     "Data Export Progress"};

}  // namespace

TWizardJourney::TWizardJourney() {
    IsolateEnvironment(Home);
    // Qt reads this folder from the environment only once.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home / ".config");
    UseOraExportAppConsts();
    RunSqlScript(Database, SampleScript());
}

// Defined here, where the wizard's class is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TWizardJourney::~TWizardJourney() = default;

void TWizardJourney::Start(const QStringList& arguments) {
    // The old wizard goes before the new one is built. The assignment alone would construct the
    // second while the first still lives.
    wizard_.reset();
    wizard_ = std::make_unique<TfmOraExportWizard>(arguments);
    if (Screen) {
        wizard_->setScreen(Screen);
        wizard_->move(Screen->availableGeometry().topLeft() + QPoint(40, 40));
    }
    wizard_->show();
    QCoreApplication::processEvents();
}

void TWizardJourney::StartWith(TProjectInfo& project, const QString& goTo, const std::function<void()>& scriptAnswers) {
    project.SaveToFile(ProjectFile);
    ExpectGoto(goTo);
    if (scriptAnswers)
        scriptAnswers();
    Start({ProjectFile});
}

void TWizardJourney::ExpectGoto(const QString& entry) {
    // The handler runs after this method has returned, so it holds a copy of the entry. If no
    // button ends with the text, the dialog's own choice stands when OK is clicked.
    Dialogs.Expect([=, this](QDialog& dialog) {
        gotoEntries_.clear();
        for (const QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            gotoEntries_ << button->text();
            if (button->text().endsWith(entry))
                ClickButton(dialog, button->text());
        }
        Screenshot(dialog, "goto");
        Click(dialog, "bOk");
    });
}

void TWizardJourney::Quit() {
    Dialogs.ExpectMessage("Are you sure you wish to quit", "Yes");
    Click(Wizard(), "bCancel");
    EXPECT_FALSE(Wizard().isVisible());
}

// Valid only after Start, since before it there is no wizard to refer to.
QWidget& TWizardJourney::Wizard() const {
    return *wizard_;
}

QString TWizardJourney::Page() const {
    // Drops the number before the first ". ": "2. Source Database" gives "Source Database". Later
    // occurrences of the separator stay in the name.
    return TextOf(Wizard(), "laCaption").section(". ", 1);
}

void TWizardJourney::Next() {
    Click(Wizard(), "bNext");
}

void TWizardJourney::GoTo(const QString& page) {
    // Moves one page per round and reads the caption again. A click that leaves the caption as it
    // was ends the loop with an exception, which also keeps an unknown page name from looping
    // forever.
    while (Page() != page) {
        const QString from = Page();
        Click(Wizard(), kPages.indexOf(page) > kPages.indexOf(from) ? "bNext" : "bBack");
        if (Page() == from)
            throw Exception("The wizard stays on " + from);
    }
    ShowWindow(Wizard());
}

void TWizardJourney::EnterDatabase() {
    GoTo("Source Database");
    Type(Wizard(), "cbDatabase", Database);
}

void TWizardJourney::ChooseFormat(const QString& caption) {
    GoTo("Export type");
    ClickButton(Wizard(), caption);
    // A folder box that the chosen format does not show is left alone.
    for (const char* folder : {"cbExportDir", "cbBlobExportDir"}) {
        if (Find(Wizard(), folder).isVisible())
            Type(Wizard(), folder, Output.Path());
    }
}

void TWizardJourney::ChooseTables(const QStringList& names) {
    GoTo("Objects to export data");
    for (const QString& name : names)
        DoubleClickRow(Find<QAbstractItemView>(Wizard(), "dlExportedTables/tlAvailable"), name);
}

TPropertyGrid& TWizardJourney::Grid() const {
    return Find<TPropertyGrid>(Wizard(), "vgTableProps");
}

void TWizardJourney::SelectObject(const QString& name, Qt::KeyboardModifiers modifiers) {
    ClickRow(Find<QAbstractItemView>(Wizard(), "tlExportedObjects"), name, modifiers);
}

void TWizardJourney::TypeInRow(const QString& row, const QString& text) {
    ClickRow(Grid(), row);
    Type(Grid(), "edValue", text);
    QTest::keyClick(&Find(Grid(), "edValue"), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void TWizardJourney::ToggleRow(const QString& row) {
    ClickRow(Grid(), row);
    QTest::keyClick(&Grid(), Qt::Key_Space);
}

QStringList TWizardJourney::FieldRows() const {
    QStringList names;
    // The fields hang below the last top-level item, so the grid must already be filled for an
    // object.
    for (const auto* row : static_cast<TPropertyRow*>(Grid().topLevelItem(Grid().topLevelItemCount() - 1))->Children())
        names << row->Caption();
    return names;
}

void TWizardJourney::OpenRowDialog(const QString& row, const std::function<void(QDialog&)>& work) {
    ClickRow(Grid(), row);
    // Scripted ahead of the click, because the dialog may run before the click returns.
    Dialogs.Expect(work);
    Click(Grid(), "aValueButton");
    WaitForDialogs();
}

void TWizardJourney::ExpectResult(const QString& text) {
    Dialogs.ExpectMessage(text);
    Dialogs.ExpectMessage("Save Current Project", "Cancel");
}

void TWizardJourney::WaitForDialogs() {
    if (!WaitUntil([&] { return Dialogs.Done(); }))
        throw Exception("An expected dialog did not come");
}

void TWizardJourney::Export(const QString& resultText) {
    GoTo("Summary");
    ExpectResult(resultText);
    Next();
    WaitForDialogs();
}

QStringList TWizardJourney::Statuses() const {
    QStringList statuses;
    // Cells 1 and 2, counted from zero: "x|NAME|Status|y" gives "NAME|Status".
    for (const QString& row : RowsOf(Find<QAbstractItemView>(Wizard(), "tlProgress")))
        statuses << row.section(u'|', 1, 2);
    return statuses;
}

std::unique_ptr<TProjectInfo> TWizardJourney::NewProject(TExportType type, const QStringList& tables) const {
    auto project = std::make_unique<TProjectInfo>();
    project->DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
    project->DatabaseConnection.DBName = Database;
    // The type goes in before the options are recreated, for that call takes no argument and the
    // CSV properties are reached through its result.
    project->SetExportTypeCode(type);
    project->RecreateExportOptions();
    // With the qualifier that the wizard offers first, since the dates of the default format hold the delimiter.
    if (type == TExportType::CSV)
        project->ExportOptionsAs<TCSVWriterProperties>().TextProp.QuoteText = true;
    project->ExportDir = Output.Path();
    for (const QString& table : tables)
        project->ExportTables.push_back({.TableName = "SHOP." + table});
    return project;
}

void TWizardJourney::AddQuery(TProjectInfo& project, const QString& name, const QString& sql) {
    project.ExportTables.push_back({.ObjType = TExportObjectType::eotQuery, .TableName = name});
    project.ExportTables.back().SetQueryText(sql);
}
