/*
 * Drives the wizard through its windows to check how projects and settings are saved, loaded,
 * repaired and remembered between starts. The tests share a fixture that adds saving from the
 * summary page and reading the stored options back to the journey driver. The answer to a dialog
 * is queued before the click or start that opens it, and a handler may queue the answers to
 * dialogs opened from within its own. What the wizard leaves behind is then read from disk, often
 * after it has quit, and compared with what was put there.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/ExportOptions.h"
#include "framework/BaseAppConsts.h"
#include "platform/system/DesktopFunx.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "platform/system/UserSettings.h"
#include "tests/journeys/WizardDriver.h"
#include "ui/projects/SaveProjectDialogF.h"
#include "writers/flat/RtfWriterProperties.h"
#include "writers/flat/TextFileWriterProperties.h"

namespace {

// Gives every option that the user can reach on the page another value.
void ChangeOptions(const QWidget& page) {
    // The answer is taken when the loop reaches each check box, so a box that an earlier toggle
    // has disabled or hidden is skipped.
    const auto usable = [](const QWidget* control) { return control->isVisible() && control->isEnabled(); };
    for (QComboBox* box : page.findChildren<QComboBox*>()) {
        // The count check also keeps the modulo from dividing by zero. In a list of three, index 2
        // wraps round to 0, and an unset index of -1 becomes 0; a list with one entry keeps its
        // value.
        if (box->isVisible() && box->count() > 0)
            box->setCurrentIndex((box->currentIndex() + 1) % box->count());
    }
    for (QSpinBox* edit : page.findChildren<QSpinBox*>()) {
        // One step up changes the value unless it is already at the maximum, where a spin box that
        // does not wrap stays as it is.
        if (edit->isVisible())
            edit->stepUp();
    }
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (usable(box))
            box->toggle();
    }
}

// What a test can tell of a file or a folder without changing it: its kind, its mode and what it holds.
QByteArray Snapshot(const QString& path) {
    // For a folder only the names inside it count, hidden ones included. A change in the content
    // of a file in that folder does not alter the result.
    if (QFileInfo(path).isDir())
        return "folder: " +
               QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toUtf8();
    // The word struct is needed here, since stat is also the name of the function called below.
    struct stat file {};
    if (stat(QFile::encodeName(path), &file) != 0)
        return "none";
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and the sticky bit.
    const mode_t mode = file.st_mode & 07777;
    // A file of mode 0 could not be read by an ordinary user, so its owner is given the right to
    // read for the moment: 0 becomes 0400, the content is read, and the mode goes back to 0. The
    // result then begins with "0: ".
    chmod(QFile::encodeName(path), mode | S_IRUSR);
    const QByteArray content = ReadFile(path);
    // The old mode has to be back before the wizard starts, or a file meant to be unreadable would
    // be read by it, and the second snapshot would show another mode.
    chmod(QFile::encodeName(path), mode);
    return QByteArray::number(mode, 8) + ": " + content;
}

class Projects : public TWizardJourney {
protected:
    // Moves to the summary page by itself, so a test may call it from another page, and leaves the
    // wizard there. The file dialog is answered in advance because the click opens it. The saved
    // bytes are returned for comparison with another save.
    QByteArray SaveAs(const QString& name) {
        GoTo("Summary");
        Dialogs.ExpectFileDialog(Home / name);
        Click(Wizard(), "bSaveProject");
        return ReadFile(Home / name);
    }

    // Loads the options anew from disk, so a test sees what the wizard stored and not what it held
    // in memory. A failed load marks the test as failed but still returns the object; an ASSERT
    // could not be used in a function that returns a value.
    static TExportOptions StoredOptions() {
        TExportOptions options;
        EXPECT_TRUE(options.Load());
        return options;
    }
};

// The parameter is the position of a format among the buttons of the format group, counted from 0.
class EachType : public Projects, public testing::WithParamInterface<int> {};

// Saves the project twice, before and after changing the options, then starts the wizard on the
// second file and saves once more. An option that is not written, or not read back into its
// control, makes the last two files differ.
TEST_P(EachType, SavedLoadedAndSavedIsTheSameFile) {
    Start();
    EnterDatabase();
    Type(Wizard(), "edPassword", "tiger");
    Choose(Wizard(), "cbConnectAs", "SYSDBA");
    GoTo("Export type");
    // The button is found by its position and the format is then chosen by its text. The parameter
    // must be below the number of buttons, as at() does not accept an index past the end.
    ChooseFormat(Find(Wizard(), "rgDataFormat").findChildren<QAbstractButton*>().at(GetParam())->text());
    // This field and the next are filled only where the chosen format shows them.
    if (Find(Wizard(), "edPathToOraExport").isVisible())
        Type(Wizard(), "edPathToOraExport", "/bin/sh");
    if (Find(Wizard(), "cbBlobFilenameTemplate").isVisible())
        Type(Wizard(), "cbBlobFilenameTemplate", "{row_index}.png");
    ChooseTables({"SHOP.PRODUCTS", "SHOP.CUSTOMERS"});
    const QByteArray plain = SaveAs("plain.xml");

    GoTo("Data Export Options");
    auto& tabs = Find<QTabWidget>(Wizard(), "pcExportOptions");
    // Each type has at least its own options and those of the result files, and both must be reachable.
    EXPECT_TRUE(tabs.tabBar()->isVisible());
    // Hidden tabs are passed over but keep their index, so the numbers in the screenshot names may
    // have gaps. The format is counted from 1 there and the tab from 0: parameter 0 on its second
    // tab gives "options-1-1".
    for (int tab = 0; tab < tabs.count(); ++tab) {
        if (!tabs.isTabVisible(tab))
            continue;
        // The tab must be the current one before its options are changed: widgets on the other
        // pages of a tab widget are not visible, and ChangeOptions would skip them.
        tabs.setCurrentIndex(tab);
        Screenshot(Wizard(), QString("options-%1-%2").arg(GetParam() + 1).arg(tab));
        ChangeOptions(*tabs.currentWidget());
    }
    const QByteArray changed = SaveAs("changed.xml");
    // Had nothing changed, the comparison at the end would only prove that default values survive
    // a load.
    EXPECT_NE(changed, plain);

    ExpectGoto("Summary");
    Start({Home / "changed.xml"});
    // Both sides become std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(SaveAs("again.xml").toStdString(), changed.toStdString());
}

// The end of the range is excluded, so the parameters run from 0 to 14. A format added to the
// group is tested only once this end is raised as well.
INSTANTIATE_TEST_SUITE_P(Projects, EachType, testing::Range(0, 15));

TEST_F(Projects, BrokenFileIsReportedAndNeverOfferedForSaving) {
    // The end tag does not match the open element, so this file is not well-formed XML. The other
    // one is well-formed but holds no project, and it has to be refused as well.
    WriteFile(Home / "broken.xml", "<Root><ExportType>CSV</Root>");
    WriteFile(Home / "other.xml", "<Root></Root>");
    Dialogs.ExpectMessage("\r\n\r\nCan't load the \"broken.xml\" file.");
    Start({Home / "broken.xml"});
    // The broken file is still listed among the recent projects, but selecting it must show no
    // description. The last row leads on to the file dialog, which is answered with the second bad
    // file.
    Dialogs.Expect([&](QDialog& dialog) {
        ClickRow(Find<QAbstractItemView>(dialog, "tlRecentProjects"), Home / "broken.xml");
        EXPECT_THAT(TextOf(dialog, "reProjectDescription"), testing::Not(HasText("Source database")));
        ClickRow(Find<QAbstractItemView>(dialog, "tlRecentProjects"), "More Files...");
        Click(dialog, "bOk");
    });
    Dialogs.ExpectFileDialog(Home / "other.xml");
    Dialogs.ExpectMessage("Can't load the \"other.xml\" file.");
    Click(Wizard(), "aLoadProject");
    // A failed load must not move the wizard on; the rest of the test goes from here to a normal
    // export.
    EXPECT_EQ(Page(), "Welcome");

    EnterDatabase();
    ChooseTables({"SHOP.ORDERS"});
    Export();
    // The name of the file that failed to load must not be proposed. The first pass saves under
    // Project1.xml, so the second has to be offered Project2.xml.
    for (const char* proposal : {"Project1.xml", "Project2.xml"}) {
        Dialogs.Expect([&](QDialog& dialog) {
            EXPECT_EQ(TextOf(dialog, "edProjectFile"), Home / proposal);
            ClickButton(dialog, "Save");
        });
        Click(Wizard(), "bSaveProjectAfterDone");
    }
}

// A project file cannot hold an empty delimiter, which a load replaces by the default: such a project is not saved,
// neither from the Summary page nor after a run.
TEST_F(Projects, AnEmptyColumnDelimiterIsNotSaved) {
    Start();
    EnterDatabase();
    ChooseTables({"SHOP.ORDERS"});
    GoTo("Data Export Options");
    Type(Wizard(), "cbCSVFieldDelimiter", "");
    GoTo("Summary");
    // Here the refusal comes at the click on the button, and no file dialog is expected.
    Dialogs.Expect([](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog), HasText("The column delimiter is empty.\r\nThe project is not saved."));
        Screenshot(dialog, "empty-delimiter-not-saved");
        ClickButton(dialog, "OK");
    });
    Click(Wizard(), "bSaveProject");

    // The run is still possible with the empty delimiter, but it ends with errors; that is what
    // leads to the second way of saving.
    Export("completed with error(s)");
    Dialogs.Expect([&](QDialog& dialog) {
        Type(dialog, "edProjectFile", Home / "after.xml");
        // This message is queued inside the handler because it opens on top of the save dialog.
        // The save dialog has to stay open after the refusal, and so it is closed with Cancel.
        Dialogs.ExpectMessage("The column delimiter is empty.");
        ClickButton(dialog, "Save");
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, "bCancel");
    });
    Click(Wizard(), "bSaveProjectAfterDone");
    // Neither attempt may leave a project file behind, not even an empty one.
    EXPECT_EQ(QDir(Home.Path()).entryList({"*.xml"}, QDir::Files), QStringList());
}

TEST_F(Projects, AValueThatIsReplacedWhenLoadingIsWarnedOf) {
    const auto project = NewProject(TExportType::CSV, {"ORDERS"});
    // The thread count is below the range and is expected to become its lower end, 1.
    project->PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = -5};
    project->SaveToFile(ProjectFile);
    // An integer field cannot hold an empty value, so the saved text is edited instead. The
    // replacement relies on the file being written with exactly this element and a time-out of 60;
    // otherwise nothing is replaced and the second warning is missed. An empty value is expected
    // to become 60, not the lower end of the range.
    WriteFile(ProjectFile, ReadFile(ProjectFile).replace("<ExportTimeout>60</ExportTimeout>", "<ExportTimeout/>"));
    Dialogs.Expect([](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog),
                    testing::AllOf(HasText(R"(The element "PerformanceOptions/ThreadCount" holds "-5", and the wizard )"
                                           "offers a whole number of threads from 1 to 10 there. The wizard takes "
                                           R"("1", and so does a project saved from it.)"),
                                   HasText(R"(The element "PerformanceOptions/ExportTimeout" holds "", and the wizard )"
                                           "offers a whole number of minutes from 1 to 6000 there. The wizard takes "
                                           "\"60\", and so does a project saved from it."),
                                   testing::Not(HasText("2147483647"))));
        Screenshot(dialog, "load-warning");
        ClickButton(dialog, "OK");
    });
    ExpectGoto("Source Database");
    Start({ProjectFile});
    // The page must show the value that the warning announced.
    EXPECT_EQ(Find<QSpinBox>(Wizard(), "edMaxThreadCount").value(), 1);
    Quit();
}

// The first start loads a project with a login and a password. The second start has no project
// loaded, so what its pages show can only come from what the wizard has remembered.
TEST_F(Projects, NextStartRemembersAllButThePassword) {
    const auto project = NewProject(TExportType::CSV, {"ORDERS"});
    project->DatabaseConnection.Login = "scott";
    // The project holds the password in encoded form, while the page is expected to show it
    // decoded.
    project->DatabaseConnection.Password = EncodeProjectPassword("tiger");
    StartWith(*project, "Source Database");
    EXPECT_EQ(TextOf(Wizard(), "edPassword"), "tiger");
    Quit();

    Dialogs.Expect([&](QDialog& dialog) {
        ClickRow(Find<QAbstractItemView>(dialog, "tlRecentProjects"), ProjectFile);
        EXPECT_THAT(TextOf(dialog, "reProjectDescription"), HasText("    Login: scott\n"));
        Screenshot(dialog, "select-project");
        // The box is ticked and the dialog is then cancelled; the last check of the test expects
        // the choice to be stored all the same.
        SetChecked(dialog, "cbDontShowAgain");
        Click(dialog, "bCancel");
    });
    Start({"-x"});
    EXPECT_EQ(TextOf(Wizard(), "cbDatabase"), Database);
    EXPECT_EQ(TextOf(Wizard(), "edLogin"), "scott");
    // The database, the login and the folder come back, but the password has to be typed again.
    EXPECT_EQ(TextOf(Wizard(), "edPassword"), "");
    EXPECT_EQ(TextOf(Wizard(), "cbExportDir"), Output.Path());
    Quit();
    EXPECT_FALSE(StoredOptions().AskLoadProject);
}

TEST_F(Projects, LoadingLeavesPreferencesOff) {
    StartWith(*NewProject(TExportType::CSV, {"ORDERS"}), "Source Database");
    Dialogs.Expect([](QDialog& dialog) {
        Screenshot(dialog, "preferences");
        // Both preferences are switched off before a project is loaded, so a load that put either
        // one back would show in the stored options at the end.
        SetChecked(dialog, "cbShowProjectLoadedMsg", false);
        SetChecked(dialog, "cbAskLoadProject", false);
        Click(dialog, "bOk");
    });
    Click(Wizard(), "aPreferences");
    // The button still opens the list of projects although asking at the start is now off. The
    // double click both selects and confirms, so no button is pressed.
    Dialogs.Expect(
        [&](QDialog& dialog) { DoubleClickRow(Find<QAbstractItemView>(dialog, "tlRecentProjects"), ProjectFile); });
    ExpectGoto("Export type");
    Click(Wizard(), "aLoadProject");
    Dialogs.Expect([](QDialog& dialog) {
        Screenshot(dialog, "about");
        EXPECT_THAT(AllTextOf(dialog), testing::AllOf(HasText("Version:"), testing::Not(HasText("Web Site"))));
        Press(Qt::Key_Escape);
    });
    Click(Wizard(), "aAbout");
    Quit();
    // Read from disk after the wizard has quit, so that a value written on the way out is seen
    // too.
    EXPECT_FALSE(StoredOptions().LoadProjectMessage);
    EXPECT_FALSE(StoredOptions().AskLoadProject);
}

TEST_F(Projects, BrokenOptionsFileIsReportedByNameAndTheWizardWorks) {
    const QString inFile = Format("In the settings file '%s':", TBaseOptions::FileName());
    // This text is not well-formed, so no setting can be taken from it. The wizard has to start
    // with its own defaults, here an export folder within the home folder.
    WriteFile(TBaseOptions::FileName(), "<Root><");
    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog), testing::AllOf(HasText(inFile), HasText("no setting is saved into it")));
        Screenshot(dialog, "settings-unreadable");
        ClickButton(dialog, "OK");
    });
    Start();
    EXPECT_THAT(TextOf(Wizard(), "cbExportDir"), HasText(Home.Path()));
    Quit();
    // Quitting must not write settings over a file that could not be read, or the user would lose
    // what could still be mended in it.
    EXPECT_EQ(ReadFile(TBaseOptions::FileName()), "<Root><");

    // This time the file is well-formed but two of its values cannot be taken. Both must be named
    // in one message, the nested one by its path, "DefaultHtmlOptions/BgColor".
    WriteFile(
        TBaseOptions::FileName(),
        "<Root><ConfirmExit>yes</ConfirmExit><DefaultHtmlOptions><BgColor></BgColor></DefaultHtmlOptions></Root>");
    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog),
                    testing::AllOf(HasText(inFile), HasText(R"(The element "ConfirmExit" holds "yes", which is )"),
                                   HasText(R"(The element "DefaultHtmlOptions/BgColor" holds "", which is not a )")));
        Screenshot(dialog, "settings-warning");
        ClickButton(dialog, "OK");
    });
    Start();
    EXPECT_THAT(TextOf(Wizard(), "cbExportDir"), HasText(Home.Path()));
    Quit();
}

// Each case starts the wizard on a settings file or a project file, answers the warning of what it cannot take, and
// goes on to "Start export process immediately" where the wizard still offers that; once the wizard has quit, the file
// is as it was.
TEST_F(Projects, WhatCannotBeTakenAtTheStartIsSaidAndTheFileIsLeftAsItIs) {
    // A case with Make tests a project file, and one without it tests a settings file. Some cases
    // below are written without field names, so the order of the members matters: a new one
    // belongs at the end, or those lists shift.
    struct TCase {
        const char* Name;
        std::function<void(TProjectInfo&)> Make;  // the project, or else the settings file
        QStringList Warnings;
        const char* Result = nullptr;  // of the run; null when the wizard offers none
        QStringList Rows = {};         // what the progress list holds
        QStringList Files = {};        // in the export folder
        // Then made in the saved project: the first match of the pattern becomes the text.
        std::pair<const char*, const char*> Edit = {};
        QString Settings = {};  // the settings file that is made a folder, or else one that its user may not read
        bool AsFolder = true;
        QByteArray Text = {};  // where set, what that file holds instead, which its user may read
    };
    const QString settings = TBaseOptions::FileName();
    const QString connection = TUserSettings(GetAppRegistryKey(AppConsts())).FileName();
    // Only the beginning of the message; the reason that the system gives is added where a case
    // needs it.
    const QString cannotOpen = Format("In the settings file '%s':\r\nCannot open the file '%s'. ", settings, settings);
    // Either settings file, in the same words.
    const auto isFolder = [](const QString& fileName) {
        return Format(
            "In the settings file '%s':\r\nCannot open the file '%s'. It is a folder.\r\nThe file is left as "
            "it is, and no setting is saved into it until it is mended or deleted.",
            fileName, fileName);
    };
    // The position of a case in this list numbers its screenshot, so one inserted in the middle
    // renumbers those after it.
    std::vector<TCase> cases = {
        {.Name = "a settings file that is a folder", .Warnings = {isFolder(settings)}, .Settings = settings},
        {.Name = "a file of the connection's settings that is a folder",
         .Warnings = {isFolder(connection)},
         .Settings = connection},
        {.Name = "a file of the connection's settings that holds none",
         .Warnings = {Format("In the settings file '%s':\r\nThe file is not one of settings.", connection)},
         .Settings = connection,
         .AsFolder = false,
         .Text = "a line of text\n"},
        {"two entries of one table",
         [](TProjectInfo& project) {
             // Together the two filters cover the whole table, but only the first entry is kept.
             // The run must therefore write low.csv alone and show one row.
             project.ExportTables = {{.TableName = "SHOP.ORDERS", .FileName = "low.csv", .FilterSql = "ID <= 1005"},
                                     {.TableName = "SHOP.ORDERS", .FileName = "high.csv", .FilterSql = "ID > 1005"}};
         },
         {R"(The project names the table "SHOP.ORDERS" more than once, and the wizard keeps one entry a table: it )"
          R"(takes "ExportTables/item0" and leaves out "ExportTables/item1" (into 'high.csv').)"},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"low.csv"}},
        {"a dump that only another connection allows",
         [](TProjectInfo& project) {
             // With a type that the connection does not allow, no run is expected: the case has no
             // result, and the wizard stays on the "Source Database" page.
             project.SetExportTypeCode(TExportType::MySQLDump);
             project.RecreateExportOptions();
             project.ExportFile = "T.out";
         },
         {R"(The export type "mysqldump Backup" cannot be used with a connection of the type "Oracle". Choose )"
          R"(another on the "Export type" page.)"}},
        {"a query as plain text",
         [](TProjectInfo& project) { AddQuery(project, "Q", "select 1 from dual"); },
         {R"(The element "ExportTables/item1/QuerySQL" holds "select 1 from dual", a text where a list of elements )"
          "item0, item1, ... is expected; the text is not read."},
         "completed with error(s)",
         {"SHOP.ORDERS|Completed", "Q|Failed", "Error: The query has no text."},
         {"SHOP.ORDERS.csv"},
         {R"((?s)<QuerySQL>\s*<item0>select 1.*?</QuerySQL>)", "<QuerySQL>select 1 from dual</QuerySQL>"}},
        {"a time-out that would end the run at its start",
         [](TProjectInfo& project) { project.PerformanceOptions = {.UseExportTimeout = true, .ExportTimeout = -1}; },
         {R"(The element "PerformanceOptions/ExportTimeout" holds "-1", and the wizard offers a whole number of )"
          "minutes from 1 to 6000 there. The wizard takes \"60\", and so does a project saved from it."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.csv"}},
        {"values that the options page cannot show",
         [](TProjectInfo& project) {
             // Both values go to the nearest end of the range: 16 threads become 10, and 0 minutes
             // become 1. The time-out of -1 in the case before is different, as it becomes 60.
             project.PerformanceOptions = {
                 .UseMultipleThreads = true, .ThreadCount = 16, .UseExportTimeout = true, .ExportTimeout = 0};
         },
         {R"(The element "PerformanceOptions/ThreadCount" holds "16", and the wizard offers a whole number of )"
          "threads from 1 to 10 there. The wizard takes \"10\", and so does a project saved from it.",
          R"(The element "PerformanceOptions/ExportTimeout" holds "0", and the wizard offers a whole number of )"
          "minutes from 1 to 6000 there. The wizard takes \"1\", and so does a project saved from it."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.csv"}},
        {"values that the options page cannot show, where they are not used",
         [](TProjectInfo& project) { project.PerformanceOptions = {.ThreadCount = 99, .ExportTimeout = 6001}; },
         {R"(The element "PerformanceOptions/ThreadCount" holds "99", and the wizard offers a whole number of )"
          "threads from 1 to 10 there. The wizard takes \"10\", and so does a project saved from it.",
          R"(The element "PerformanceOptions/ExportTimeout" holds "6001", and the wizard offers a whole number of )"
          "minutes from 1 to 6000 there. The wizard takes \"6000\", and so does a project saved from it."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.csv"}},
        {"a count that is no number",
         [](TProjectInfo&) {},
         {R"(The element "PerformanceOptions/ThreadCount" holds "x", and the wizard offers a whole number of )"
          "threads from 1 to 10 there. The wizard takes \"1\", and so does a project saved from it."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.csv"},
         {"<ThreadCount>[^<]*<", "<ThreadCount>x<"}},
        {"values of text files and of the connection that no page shows",
         [](TProjectInfo& project) {
             project.SetExportTypeCode(TExportType::Text);
             // The options are made anew after the type is set, because the next line takes them
             // as those of a text file.
             project.RecreateExportOptions();
             auto& text = project.ExportOptionsAs<TTextFileWriterProperties>();
             text.ColumnSpacing = 3;
             text.TextProp = {.QuoteText = true, .QuoteChar = u'\''};
             project.DatabaseConnection.ConnectTimeout = 30;
             project.DatabaseConnection.CommandTimeout = 40;
             // The host and the port are dropped as well, and the run is still expected to
             // succeed.
             project.DatabaseConnection.Host = "db";
             project.DatabaseConnection.Port = "1522";
         },
         {R"(The element "ExportOptions/ColumnSpacing" holds "3", which the pages of the wizard do not keep. The )"
          R"(wizard takes "1", and so does a project saved from it.)",
          R"(The element "ExportOptions/TextProp/QuoteText" holds "True", which the pages of the wizard do not keep. )"
          R"(The wizard takes "False", and so does a project saved from it.)",
          R"(The element "ExportOptions/TextProp/QuoteChar" holds "'", which the pages of the wizard do not keep. The )"
          "wizard leaves it empty, and so does a project saved from it.",
          R"(The element "DatabaseConnection/ConnectTimeout" holds "30", which the pages of the wizard do not keep. )"
          R"(The wizard takes "0", and so does a project saved from it.)",
          R"(The element "DatabaseConnection/CommandTimeout" holds "40", which the pages of the wizard do not keep. )"
          R"(The wizard takes "0", and so does a project saved from it.)",
          R"(The element "DatabaseConnection/Host" holds "db", which the pages of the wizard do not keep. The )"
          "wizard leaves it empty, and so does a project saved from it.",
          R"(The element "DatabaseConnection/Port" holds "1522", which the pages of the wizard do not keep. The )"
          "wizard leaves it empty, and so does a project saved from it."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.txt"}},
        {"values of pages of a document that no page shows",
         [](TProjectInfo& project) {
             project.SetExportTypeCode(TExportType::Word);
             project.RecreateExportOptions();
             TRTFPageProperties& page = project.ExportOptionsAs<TRtfWriterProperties>().PageProp;
             page.HeaderText = "Orders";
             page.FooterText = "Shop";
             // The size of a custom page is kept apart, and used by a page of that size only.
             page.PageWidth = 100;
             // The custom size is set so that the width and the height are in use. They are
             // expected to be taken as 210 and 297, while the header and the footer are left
             // empty.
             page.PageSize = TPageSize::psCustom;
             page.PageHeight = 150;
         },
         {R"(The element "ExportOptions/PageProp/PageWidth" holds "100", which the pages of the wizard do not )"
          R"(keep. The wizard takes "210", and so does a project saved from it.)",
          R"(The element "ExportOptions/PageProp/PageHeight" holds "150", which the pages of the wizard do not )"
          R"(keep. The wizard takes "297", and so does a project saved from it.)",
          R"(The element "ExportOptions/PageProp/HeaderText" holds "Orders", which the pages of the wizard do not )"
          "keep. The wizard leaves it empty, and so does a project saved from it.",
          R"(The element "ExportOptions/PageProp/FooterText" holds "Shop", which the pages of the wizard do not )"
          "keep. The wizard leaves it empty, and so does a project saved from it."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.doc"}},
        {"a connection type of another server",
         [](TProjectInfo& project) { project.DatabaseConnection.ConnectionType = "MySQL"; },
         {R"(The element "DatabaseConnection/ConnectionType" holds "MySQL", which is not "Oracle", the only )"
          "connection type that can be made. The wizard opens the database file '"},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.csv"}},
        {"a mode to connect as that is none",
         [](TProjectInfo& project) { project.DatabaseConnection.ConnectAs = "ROOT"; },
         {R"(The element "DatabaseConnection/ConnectAs" holds "ROOT", which is none of Normal, SYSDBA, SYSOPER; it is )"
          "taken as Normal."},
         "completed successfully",
         {"SHOP.ORDERS|Completed"},
         {"SHOP.ORDERS.csv"}},
    };
    // Root reads whatever the mode says; the settings test takes the place of another user for it.
    if (geteuid() != 0) {
        // Added last, so the other cases keep the same screenshot numbers whether or not root runs
        // the tests.
        cases.push_back({.Name = "a settings file that its user may not read",
                         .Warnings = {cannotOpen + "Permission denied"},
                         .Settings = settings,
                         .AsFolder = false});
    } else {
        std::puts("A settings file that its user may not read is tried by a user other than root only.");
    }

    for (const TCase& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // The cases share one home folder, and an earlier one may have left either path as a file
        // or as a folder. The first call removes a file and the second a folder. Without this the
        // next start would warn of the leftover, or take settings stored by the run before.
        for (const QString& fileName : {settings, connection}) {
            QFile::remove(fileName);
            QDir(fileName).removeRecursively();
        }
        // The files in this folder are compared as an exact list, so results of the case before
        // must be gone.
        QDir(Output.Path()).removeRecursively();
        QDir().mkpath(Output.Path());
        QString file = ProjectFile;
        if (testCase.Make) {
            const auto project = NewProject(TExportType::CSV, {"ORDERS"});
            testCase.Make(*project);
            project->SaveToFile(ProjectFile);
            // A case without an edit has a null pattern and is skipped. In the edit of the query,
            // (?s) lets the dot match line breaks as well, so the item lists spread over several
            // lines are replaced by one plain text. A backslash followed by a digit in the new
            // text would stand for a captured group.
            if (const auto [pattern, text] = testCase.Edit; pattern) {
                WriteFile(ProjectFile,
                          QString::fromUtf8(ReadFile(ProjectFile)).replace(QRegularExpression(pattern), text).toUtf8());
            }
        } else {
            file = testCase.Settings;
            // The order decides the kind of the file: a folder first, then a readable file with
            // the given text, and otherwise a file with valid settings that nobody is permitted to
            // read.
            if (testCase.AsFolder) {
                QDir().mkpath(file);
            } else if (!testCase.Text.isEmpty()) {
                WriteFile(file, testCase.Text);
            } else {
                WriteFile(file, "<Root><WorkDirectory>/mine</WorkDirectory></Root>");
                // The mode is taken away only after the text is written, since the file could not
                // be opened for writing afterwards.
                chmod(QFile::encodeName(file), 0);
            }
        }
        // Taken after the file is prepared and before the wizard sees it.
        const QByteArray before = Snapshot(file);

        // One dialog has to hold all the warnings of a case. Each is searched for within its text,
        // so a warning may be given in part, as the one that breaks off before the path of the
        // database.
        Dialogs.Expect([&](QDialog& dialog) {
            for (const QString& warning : testCase.Warnings)
                EXPECT_THAT(AllTextOf(dialog), HasText(warning));
            // The subtraction gives the index only because testCase is a reference into the
            // vector; with a copy it would be meaningless.
            Screenshot(dialog, QString("taken-%1").arg(&testCase - cases.data()));
            ClickButton(dialog, "OK");
        });
        // Queued before the start, because the wizard goes on to the run as soon as the warning is
        // closed.
        if (testCase.Result) {
            ExpectGoto("Start export process immediately");
            ExpectResult(testCase.Result);
        }
        Start(testCase.Make ? QStringList{ProjectFile} : QStringList{});
        // The rows and the files can be judged only when the queued dialogs, the result of the run
        // among them, are done.
        WaitForDialogs();
        const QString rows = RowsOf(Find<QAbstractItemView>(Wizard(), "tlProgress")).join(u'\n');
        for (const QString& row : testCase.Rows)
            EXPECT_THAT(rows, HasText(row));
        // A case that names no files expects an empty folder, which also shows that no export was
        // run.
        EXPECT_EQ(Output.Files(), testCase.Files);
        if (!testCase.Result) {
            EXPECT_EQ(Page(), testCase.Make ? "Source Database" : "Welcome");
        }
        Quit();
        // Compared after the wizard has quit, so that settings written at the end are caught as
        // well.
        EXPECT_EQ(Snapshot(file), before);
    }
}

TEST_F(Projects, ShortcutAndTaskComeOnlyAfterASaveAndReportFailures) {
    TExportOptions options;
    // Stands for the outcome of the save. The callback given to the dialog reads it by reference,
    // so the handler can let the first attempt fail and the second succeed.
    bool saves = false;
    const QString desktop = GetDesktopFolder();
    Dialogs.Expect([&](QDialog& dialog) {
        SetChecked(dialog, "cbCreateShortcut");
        SetChecked(dialog, "cbScheduleTask");
        Screenshot(dialog, "save-project");
        ClickButton(dialog, "Save");
        // After the failed save the dialog stays open, and no shortcut dialog has been queued, as
        // none may open yet.
        EXPECT_TRUE(dialog.isVisible());

        saves = true;
        Dialogs.Expect([&](QDialog& shortcut) {
            Screenshot(shortcut, "shortcut");
            // A plain file takes the place of the desktop folder, so the shortcut cannot be
            // written. The message must name that path, and the shortcut dialog stays open for a
            // second attempt once the file is removed.
            WriteFile(desktop, "not a folder");
            Dialogs.ExpectMessage(desktop);
            Click(shortcut, "bOk");
            QFile::remove(desktop);
            Dialogs.ExpectMessage("trallex_capp.exe' is not installed.");
            Dialogs.ExpectMessage("Stelbrook.exe' is not installed.");
            Click(shortcut, "bOk");
        });
        ClickButton(dialog, "Save");
        Click(dialog, "bCancel");
    });
    Start();
    // The dialog is cancelled in the end, so the result is false even though the second save
    // succeeded and the shortcut was made.
    EXPECT_FALSE(ShowSaveProjectDialog(ProjectFile, options, [&](const QString&) { return saves; }));
    const QString link = desktop + "/Shop (Tolvane Zeva Rirore zoz Orazaz).desktop";
    EXPECT_TRUE(QFileInfo(link).isExecutable());
    EXPECT_THAT(QString(ReadFile(link)), HasText("/log.txt\" \"/O\"\n"));
}

// GLib reads the entry and starts its target, as a desktop does.
TEST_F(Projects, ShortcutHandsAwkwardNamesToItsTargetUnchanged) {
    // These characters have a meaning of their own in the Exec line of a desktop entry or in a
    // shell: quotes, the dollar sign, backticks, the backslash, the percent sign, the semicolon
    // and the space. The target must receive them as one unchanged argument.
    const QString project = "/a \"b\"/$HOME `id` \\ 100%f; ü.xml";
    const QString target = Home / "my tools/echo";
    // The script ends each argument with a bar, which makes their borders visible. It writes to
    // another name and renames the file at the end, so the wait below cannot find it half written.
    WriteFile(target, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$HOME/seen.new\"; mv \"$HOME/seen.new\" \"$HOME/seen\"");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
    // The name tries to leave the folder and to add an Exec line of its own. The link must still
    // lie in the desktop folder, and the launch must still start the given target.
    const QString link = CreateShortcut({.Target = target,
                                         .Name = "../up\nExec=false",
                                         .Arguments = AppConsts().BuildConsoleParams(project, true, true, "")});
    EXPECT_EQ(QFileInfo(link).path(), GetDesktopFolder());
    // Without a terminal the launch does not depend on a terminal program being installed.
    WriteFile(link, ReadFile(link).replace("Terminal=true", "Terminal=false"));
    const TProgramResult launch = RunProgram("gio", {"launch", link});
    ASSERT_EQ(launch.ExitCode, 0) << launch.Errors.toStdString();
    // The launch can return before the target has done its work, so the test waits for the file to
    // appear.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Home / "seen"); }));
    // Three arguments are expected: the project, "-log=" with nothing behind it since the log path
    // is empty, and "/O".
    EXPECT_EQ(QString(ReadFile(Home / "seen")), project + "|-log=|/O|");
}

}  // namespace
