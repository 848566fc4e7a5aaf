/*
 * Drives the export wizard through whole runs, and its progress page by itself, and checks the
 * files written, the status list, the progress bar and the boxes shown. Most tests make a project
 * or fill in the pages, queue the answers to the boxes to come, start the run and wait for those
 * boxes. The order matters: a box has to be expected before the step that can bring it up, which
 * is why a run that starts with the wizard gets its expectations through a callback. The last
 * tests have no engine: they hand a progress page its objects and messages directly.
 */
#include <algorithm>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PropertyGrid.h"
#include "tests/journeys/WizardDriver.h"
#include "tests/support/TestDatabase.h"
#include "ui/pages/ExportProgressFm.h"
#include "ui/pages/ExportTypeFm.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Handed to StartWith where other tests name a page to begin on; the run then begins without a
// further click.
const QString kStartNow = "Start export process immediately";
const QString kCsv = "CSV (Comma-separated values)";
// Its rows are counted at once and take many seconds to write.
const QString kLongQuery = "select a.ID, hex(zeroblob(200)) T from DIGITS a, DIGITS b, DIGITS c";
// Its rows come at once, and their count would take minutes.
const QString kUncountedQuery =
    "with recursive N(ID) as (select 1 union all select ID + 1 from N where ID < 1000000000) select ID from N";

// The content has to be written before the permissions are set, because they leave the owner
// reading and executing but no writing. The first line makes the file a shell script that can be
// started like a program.
void WriteScript(const QString& fileName, const QByteArray& commands) {
    WriteFile(fileName, "#!/bin/sh\n" + commands);
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ExeOwner);
}

class Exporting : public TWizardJourney {
protected:
    // Removes the quotes round the values and splits at CRLF. A file that ends with a line break
    // gives an empty last element: "ID"\r\n"1"\r\n becomes ID, 1 and an empty string, so expected
    // lists must end with one too.
    QStringList Lines(const QString& file) const { return QString(ReadFile(Output / file)).remove(u'"').split("\r\n"); }

    // Returns while the second of three objects is being written: CUSTOMERS is done by then, and
    // the query named Last has not had its turn. Tests that stop the run here get one object of
    // each kind: completed, aborted and not run.
    void StartLongExport() {
        // The table must exist before the run, as the long query joins it with itself twice: 250
        // rows give 250 * 250 * 250 = 15,625,000, each with a text of 400 hex digits.
        RunSqlScript(Database,
                     "create table DIGITS as with recursive N(ID) as "
                     "(select 1 union all select ID + 1 from N where ID < 250) select ID from N");
        const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
        AddQuery(*project, "Long", kLongQuery);
        AddQuery(*project, "Last", "select 1");
        StartWith(*project, kStartNow);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return Statuses().contains("Long|Exporting..."); }));
    }

    // Stops the run once an object has written into its file.
    void StopOnceWritten() {
        // The size of any file in the folder counts, since the name under which a run writes is
        // not relied on here. The folder must therefore hold no filled file before the run, or the
        // wait would end at once and Stop would come too early.
        ASSERT_TRUE(WaitUntil([&] {
            const QStringList files = Output.Files();
            return std::ranges::any_of(files, [&](const QString& file) { return QFileInfo(Output / file).size() > 0; });
        }));
        ClickButton(Wizard(), "Stop");
        WaitForDialogs();
    }

    // Runs the project until an object has written into its file, and stops it: the run ends as one that did not
    // complete, with its summary in a warning and its bar short of full.
    void StopAndExpectAnIncompleteRun(TProjectInfo& project, const QString& summary, const QString& barText) {
        StartWith(project, kStartNow);
        // The boxes can be queued after the start, because the query that runs here is far too
        // long to end before Stop is pressed. They must be queued before StopOnceWritten, which
        // waits for them: first the summary, then the offer to save.
        Dialogs.Expect([&](QDialog& dialog) {
            EXPECT_THAT(AllTextOf(dialog), HasText(summary + "\r\nExport time: "));
            EXPECT_EQ(dialog.windowTitle(), "Warning");
            dialog.accept();
        });
        Dialogs.ExpectMessage("Save Current Project", "Cancel");
        StopOnceWritten();
        const auto& bar = Find<QProgressBar>(Wizard(), "pbTotalProgress");
        EXPECT_EQ(bar.text(), barText);
        // An aborted object leaves the bar short of its end, whereas failed ones fill it, as the
        // run where every object fails shows.
        EXPECT_LT(bar.value(), bar.maximum());
    }

    // The count of records that an object wrote is grey where they were taken back.
    bool IsGrey(int row) const {
        constexpr int kExportedRecs = 4;
        const auto& list = Find<QAbstractItemView>(Wizard(), "tlProgress");
        return list.model()->index(row, kExportedRecs).data(Qt::ForegroundRole).isValid();
    }
};

// Goes through the pages by hand, with a click or key for each choice, and compares the file with
// the same rows selected from a fresh copy of the sample data.
TEST_F(Exporting, ChosenFieldsInChosenOrder) {
    Start();
    Screenshot(Wizard(), "welcome");
    GoTo("Source Database");
    // Next stays off until there is a database to connect to, and on the page of objects, below,
    // until a table is chosen.
    EXPECT_FALSE(Find(Wizard(), "bNext").isEnabled());
    EnterDatabase();
    Dialogs.ExpectMessage("Test connection succeeded!");
    Click(Wizard(), "bOLEDBTestConnection");
    Screenshot(Wizard(), "source");
    ChooseFormat(kCsv);
    Screenshot(Wizard(), "type");
    Next();
    EXPECT_FALSE(Find(Wizard(), "bNext").isEnabled());
    ChooseTables({"SHOP.CUSTOMERS", "SHOP.ORDERS"});
    Screenshot(Wizard(), "objects");

    GoTo("Fields to Export");
    ClickRow(Grid(), "COUNTRY");
    Click(Wizard(), "aUncheckAllFields");
    for (const char* field : {"ID", "NAME", "COUNTRY"})
        ToggleRow(field);
    // Brings COUNTRY to the top, which gives COUNTRY, ID, NAME, CITY. The step down for ID then
    // makes it COUNTRY, NAME, ID, CITY, the order checked below.
    for (int step = 0; step < 3; ++step)
        Press(Qt::CTRL | Qt::Key_Up);
    ClickRow(Grid(), "ID");
    Click(Wizard(), "aMoveDownField");
    TypeInRow("Filter", "ID <= 2 ");
    TypeInRow("Sorting", "ID desc");
    // Going to another object and back shows that the order of the fields is kept for its own
    // object, not just in the grid on display. CITY stays in the list although it is unchecked,
    // and is missing from the file.
    SelectObject("ORDERS");
    SelectObject("CUSTOMERS");
    EXPECT_THAT(FieldRows().first(4), ElementsAre("COUNTRY", "NAME", "ID", "CITY"));
    ClickRow(Grid(), "NAME");
    Screenshot(Wizard(), "fields");

    GoTo("Summary");
    Screenshot(Wizard(), "summary");
    EXPECT_THAT(TextOf(Wizard(), "laComment"), HasText("click the Start Export button"));
    EXPECT_EQ(TextOf(Wizard(), "bNext"), "&Start Export");
    EXPECT_THAT(TextOf(Wizard(), "reSummary"),
                HasText("\n\nExported objects\n    SHOP.CUSTOMERS  ->  SHOP.CUSTOMERS.csv"));
    Export("2 of 2 object(s)");
    Screenshot(Wizard(), "progress");
    EXPECT_THAT(Output.Files(), ElementsAre("SHOP.CUSTOMERS.csv", "SHOP.ORDERS.csv"));
    // The header follows the chosen order, and the rows come from a database built anew, so the
    // expected values follow the sample script when it changes. The query repeats the filter and
    // the sorting typed above.
    QStringList expected{"COUNTRY,NAME,ID"};
    TTestDatabase sample(SampleScript());
    expected +=
        SelectRows(sample, "select COUNTRY || ',' || NAME || ',' || ID from CUSTOMERS where ID <= 2 order by ID desc");
    // The empty string stands for what follows the last line break of the file.
    EXPECT_EQ(Lines("SHOP.CUSTOMERS.csv"), expected << "");

    // The run has reloaded the database's lists.
    GoTo("Fields to Export");
    SelectObject("ORDERS");
    EXPECT_THAT(FieldRows(), testing::Contains("ID"));
}

// The connection and the chosen table are entered once and serve every round; just the format
// changes. This covers going back from a finished run to choose another format, as well as the
// defaults of each.
TEST_F(Exporting, OneSessionWritesEveryFormatWithItsDefaults) {
    Start();
    EnterDatabase();
    ChooseTables({"SHOP.PRODUCTS"});
    for (const TExportType type : AllExportTypes()) {
        // Formats that start an external tool need that program, so they are left to the test that
        // puts a script in its place.
        if (IsExternalToolExport(type))
            continue;
        const QString ext = GetExportTypeFileExt(type);
        SCOPED_TRACE(ext.toStdString());
        ChooseFormat(TExportTypeFrame::FormatCaption(type));
        Export();
        // The one file of a run goes to the work folder.
        EXPECT_THAT((IsSingleFileExport(type) ? Home : Output).Files(), testing::Contains(HasText(ext)));
    }
}

// The state folder, deleted while the wizard is open, is made again by the next export, which ends as the first did.
TEST_F(Exporting, AStateFolderDeletedMeanwhileIsMadeAgainByTheNextExport) {
    Start();
    EnterDatabase();
    ChooseTables({"SHOP.PRODUCTS"});
    ChooseFormat(kCsv);
    Export();
    const QString state = Home / ".local/state/Quenmoor";
    // Makes sure that the first run did create the folder, or its removal would prove nothing.
    ASSERT_TRUE(QFileInfo(state).isDir());
    // The file of the first run goes too, since otherwise the last check would pass on it even if
    // the second run wrote nothing.
    ASSERT_TRUE(QDir(state).removeRecursively() && QFile::remove(Output / "SHOP.PRODUCTS.csv"));
    Export();
    EXPECT_TRUE(QFileInfo(state + "/runs").isDir());
    EXPECT_THAT(Output.Files(), ElementsAre("SHOP.PRODUCTS.csv"));
}

// The result is opened through xdg-open, which a script replaces here: it notes its argument in a
// file in the home folder instead of starting a program.
TEST_F(Exporting, ProjectArgumentStartsAtOnceAndOpensTheResult) {
    WriteScript(Home / "bin/xdg-open", "echo \"$1\" >> \"$HOME/opened\"");
    // The folder of the script goes first in PATH, so that it is found ahead of an installed
    // xdg-open. The script appends, so opening the file twice would leave two lines and fail the
    // comparison at the end.
    qputenv("PATH", (Home / "bin").toUtf8() + ':' + qgetenv("PATH"));
    // The run may bring up its boxes before StartWith returns, so the expectations go in as a
    // callback.
    StartWith(*NewProject(TExportType::CSV, {"PRODUCTS"}), kStartNow, [&] {
        Dialogs.Expect([](QDialog& dialog) {
            Screenshot(dialog, "completed");
            SetChecked(dialog, "cbOpenFiles");
            Click(dialog, "bOk");
        });
        Dialogs.ExpectMessage("Save Current Project", "Cancel");
    });
    WaitForDialogs();
    EXPECT_THAT(Statuses(), ElementsAre("SHOP.PRODUCTS|Completed"));
    EXPECT_THAT(Output.Files(), ElementsAre("SHOP.PRODUCTS.csv"));
    // The script is a process of its own and may write after the boxes are gone. The shell creates
    // the file before echo fills it, hence the wait for a size rather than for the file.
    ASSERT_TRUE(WaitUntil([&] { return QFile(Home / "opened").size() > 0; }));
    EXPECT_EQ(ReadFile(Home / "opened").trimmed(), (Output / "SHOP.PRODUCTS.csv").toUtf8());
}

TEST_F(Exporting, AJournalOfAnEarlierVersionBesideTheFilesIsNamedInAWarningAndTheExportGoesOn) {
    const QString journal = Output / ".trallex-zzzzzzzzzzzz3-j.journal";
    WriteFile(journal, "trallex commit 3\n");
    // Three boxes come in this order: the warning about the hidden file, the summary, which still
    // tells of success, and the offer to save.
    StartWith(*NewProject(TExportType::CSV, {"PRODUCTS"}), kStartNow, [&] {
        Dialogs.Expect([&](QDialog& dialog) {
            Screenshot(dialog, "hidden-file-left-alone");
            EXPECT_THAT(AllTextOf(dialog), HasText("The hidden file '" + journal +
                                                   "' was left as it is: it was written by an earlier version"));
            // Read for a while, as the run ends: the time of the run is its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            ClickButton(dialog, "OK");
        });
        Dialogs.Expect([](QDialog& dialog) {
            const QString text = AllTextOf(dialog);
            EXPECT_THAT(text, HasText("completed successfully"));
            // The digits must follow the colon and run straight into msec, so a time that begins
            // with a larger unit does not match.
            EXPECT_TRUE(text.contains(QRegularExpression("Export time: [0-9]+msec"))) << text.toStdString();
            Click(dialog, "bOk");
        });
        Dialogs.ExpectMessage("Save Current Project", "Cancel");
    });
    WaitForDialogs();
    EXPECT_THAT(Statuses(), ElementsAre("SHOP.PRODUCTS|Completed"));
    EXPECT_THAT(Output.Files(), ElementsAre(".trallex-zzzzzzzzzzzz3-j.journal", "SHOP.PRODUCTS.csv"));
    // The warning promises that the file is left as it is, so its content is checked and not just
    // its name.
    EXPECT_EQ(ReadFile(journal), "trallex commit 3\n");
}

// A failure in the middle does not end the run: the object after it is still exported. A query
// without rows counts as completed but leaves no file, so two objects succeed and one file is
// found.
TEST_F(Exporting, OneFailingObjectOfThree) {
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    AddQuery(*project, "Broken", "select * from NOWHERE");
    AddQuery(*project, "Empty", "select * from ORDERS where 1 = 0");
    StartWith(*project, "Summary");
    GoTo("Summary");
    Dialogs.Expect([](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog), HasText("with error(s)!\r\n2 of 3 object(s)"));
        EXPECT_EQ(dialog.windowTitle(), "Warning");
        EXPECT_TRUE(Find(dialog, "message-warning").isVisible());
        Click(dialog, "bOk");
    });
    Dialogs.ExpectMessage("Save Current Project", "Cancel");
    // On the Summary page this is the button that starts the run, so the boxes are queued just
    // above it.
    Next();
    WaitForDialogs();
    Screenshot(Wizard(), "progress-failed");
    EXPECT_EQ(Find<QProgressBar>(Wizard(), "pbTotalProgress").text(), "Objects exported: 2 of 3, failed: 1");
    EXPECT_THAT(Statuses(), ElementsAre("SHOP.CUSTOMERS|Completed", "Broken|Failed", "Empty|Completed"));
    EXPECT_THAT(Output.Files(), ElementsAre("SHOP.CUSTOMERS.csv"));

    // The name is given without an extension, and the log is then read from log.txt: the wizard
    // adds it.
    Dialogs.ExpectFileDialog(Output / "log");
    Click(Wizard(), "buSaveLog");
    const QStringList log = Lines("log.txt");
    // The heading is at index 0 and object n at index n, so log[2] is Broken and log[3] is Empty.
    // The fifth element is what follows the last line break.
    ASSERT_EQ(log.size(), 5);
    EXPECT_THAT(log[0], HasText(" # | Object         | Status    | Total recs. | Exp. recs. |"));
    EXPECT_THAT(log[0], HasText("| Time     |"));
    EXPECT_THAT(log[3], HasText("| 00:00:00 |"));
    EXPECT_THAT(log[2], HasText("NOWHERE"));
    EXPECT_THAT(log[3], HasText(" 3 | Empty          | Completed |           0 |          0 |"));
    EXPECT_THAT(log[3], HasText("Recordset is empty"));
}

// Every object fails to write its file, which would lie in a folder that is a file.
TEST_F(Exporting, RunWhereEveryObjectFailsCountsThemAndWarns) {
    // A path that leads through a plain file cannot be created by any user, root included, so the
    // failure does not depend on who runs the tests.
    WriteFile(Output / "blocker", "not a folder");
    auto project = NewProject(TExportType::CSV, {"CUSTOMERS", "ORDERS", "ORDER_ITEMS", "PRODUCTS"});
    AddQuery(*project, "Totals", "select count(*) from ORDERS");
    for (TExportedObjectInfo& object : project->ExportTables)
        object.FileName = Output / "blocker/" + object.TableName + ".csv";
    StartWith(*project, "Summary");
    GoTo("Summary");
    Dialogs.Expect([](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog), HasText("with error(s)!\r\n0 of 5 object(s)"));
        EXPECT_EQ(dialog.windowTitle(), "Warning");
        dialog.accept();
    });
    Dialogs.ExpectMessage("Save Current Project", "Cancel");
    Next();
    WaitForDialogs();
    Screenshot(Wizard(), "progress-all-failed");
    for (const QString& status : Statuses())
        EXPECT_TRUE(status.endsWith("|Failed")) << status.toStdString();
    const auto& bar = Find<QProgressBar>(Wizard(), "pbTotalProgress");
    EXPECT_EQ(bar.text(), "Objects exported: 0 of 5, failed: 5");
    // A failed object is dealt with, so the bar is full although nothing was exported. What tells
    // this run from a good one is its colour, which differs from the application's normal
    // highlight.
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_NE(bar.palette().color(QPalette::Highlight), QApplication::palette().color(QPalette::Highlight));
}

// The three objects end in three ways, and the summary has a line for each: one exported, one
// aborted, one not run. The last keeps an empty status.
TEST_F(Exporting, StopDuringALongExport) {
    StartLongExport();
    EXPECT_FALSE(Find(Wizard(), "bBack").isEnabled());
    // During a run the Next button is the Stop button, and it has the focus, so the keyboard
    // reaches it at once.
    EXPECT_EQ(Wizard().focusWidget(), &Find(Wizard(), "bNext"));
    Screenshot(Wizard(), "progress-running");
    ExpectResult(
        "Interrupted by user!\r\n1 of 3 object(s) has been exported successfully.\r\n1 object(s) has been "
        "aborted.\r\n1 object(s) has not been run.");
    ClickButton(Wizard(), "Stop");
    WaitForDialogs();
    Screenshot(Wizard(), "progress-stopped");
    EXPECT_THAT(Statuses(), ElementsAre("SHOP.CUSTOMERS|Completed", "Long|Aborted", "Last|"));
    EXPECT_EQ(Find<QProgressBar>(Wizard(), "pbTotalProgress").text(), "Objects exported: 1 of 3, aborted: 1");
    // The file that the aborted object had begun is gone, while that of the completed one stays.
    EXPECT_THAT(Output.Files(), ElementsAre("SHOP.CUSTOMERS.csv"));
    EXPECT_EQ(TextOf(Wizard(), "bNext"), "&Start Export");
}

// A stopped run did not complete, and is told so. Its object was stopped before its count came, which the file that it
// had begun waited for: what it wrote was taken back all the same.
TEST_F(Exporting, ARunThatIsOnlyStoppedEndsAsOneThatDidNotComplete) {
    auto project = NewProject(TExportType::CSV, {});
    AddQuery(*project, "Uncounted", kUncountedQuery);
    StopAndExpectAnIncompleteRun(*project,
                                 "Interrupted by user!\r\n0 of 1 object(s) has been exported successfully."
                                 "\r\n1 object(s) has been aborted.",
                                 "Objects exported: 0 of 1, aborted: 1");
    Screenshot(Wizard(), "progress-stopped-only");
    EXPECT_THAT(Statuses(), ElementsAre("Uncounted|Aborted"));
    EXPECT_TRUE(IsGrey(0));
    EXPECT_THAT(Output.Files(), IsEmpty());
}

TEST_F(Exporting, FailedAndStoppedObjectsAreCountedApart) {
    auto project = NewProject(TExportType::CSV, {});
    for (const char* name : {"Broken1", "Broken2", "Broken3"})
        AddQuery(*project, name, "select * from NOWHERE");
    // Stands last on purpose: the broken queries write nothing, so the wait for a filled file ends
    // only when this one is running and the three failures are already counted.
    AddQuery(*project, "Uncounted", kUncountedQuery);
    StopAndExpectAnIncompleteRun(*project,
                                 "Interrupted by user!\r\n0 of 4 object(s) has been exported successfully."
                                 "\r\n3 object(s) has been failed.\r\n1 object(s) has been aborted.",
                                 "Objects exported: 0 of 4, failed: 3, aborted: 1");
    Screenshot(Wizard(), "progress-failed-and-stopped");
    EXPECT_THAT(Statuses(), ElementsAre("Broken1|Failed", "Broken2|Failed", "Broken3|Failed", "Uncounted|Aborted"));
    EXPECT_TRUE(IsGrey(3));
}

// Stop and Start Export are one button with one key. A Stop that comes as a run ends, once the engine is done but
// before the wizard has seen it, or while the boxes that tell the end come up and do not have the keyboard yet, stops
// nothing and starts no other run.
TEST_F(Exporting, AStopAsTheRunEndsStartsNoOtherRun) {
    // Alt+S is sent to the wizard itself, whichever window is in front, as a key does that arrives
    // before a new box has the keyboard.
    const auto pressStop = [&] { QTest::keyClick(&Wizard(), Qt::Key_S, Qt::AltModifier); };
    QString pressOn;  // the box at whose showing Stop is pressed, or nothing
    // Watches every window of the application as it is shown. It has no signals or slots, so a
    // local class without Q_OBJECT will do.
    struct TAtShow : QObject {
        std::function<void(QWidget&)> Shown;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Spontaneous show events come from the window system, for instance when a minimised
            // window returns, and are not a box coming up. The check for a widget has to come
            // before the cast, since the filter sees the events of all objects.
            if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow())
                Shown(*static_cast<QWidget*>(watched));
            // The event goes on to its window, which would not be shown properly if the filter
            // kept it.
            return false;
        }
    } atShow;
    // Set before the filter is installed, since calling an empty std::function throws.
    atShow.Shown = [&](QWidget& window) {
        // Every text contains the empty string, so without the first check the round that presses
        // Stop at no box would press it at each modal window.
        if (!pressOn.isEmpty() && window.isModal() && AllTextOf(window).contains(pressOn))
            pressStop();
    };
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    // Three rounds of three moments make nine runs, which write the same file name, so a run after
    // the first meets the file of the one before.
    project->DeleteExistingExportFiles = true;
    StartWith(*project, "Fields to Export");
    GoTo("Summary");
    qApp->installEventFilter(&atShow);
    auto& poll = Find<QTimer>(Wizard(), "EngineTimer");
    for (int round = 0; round < 3; ++round) {
        // The empty moment stands for the time between the engine's end and the wizard's notice of
        // it; the other two are texts of the boxes at whose showing the key comes.
        for (const QString& moment : QStringList{"", "completed successfully", "Save Current Project"}) {
            SCOPED_TRACE(("round " + QString::number(round) + " at " + moment).toStdString());
            pressOn = moment;
            ExpectResult("1 of 1 object(s) has been exported successfully.");
            ClickButton(Wizard(), "Start Export");
            if (moment.isEmpty()) {
                // The engine ends while the wizard does not look.
                poll.stop();
                // The list gets its statuses without this timer. Completed therefore shows that
                // the engine is done, while the wizard, which is not polling, still takes the run
                // as going on.
                ASSERT_TRUE(WaitUntil([&] { return Statuses() == QStringList{"SHOP.CUSTOMERS|Completed"}; }));
                pressStop();
                // The click of a mnemonic comes a moment after its key.
                ASSERT_TRUE(WaitUntil([&] { return !Find<QAbstractButton>(Wizard(), "bNext").isDown(); }));
                // Without the timer the wizard would not notice the end, and the queued boxes
                // would not come up.
                poll.start();
            }
            WaitForDialogs();
            // A press during the boxes may still have its click to come. Waiting until the button
            // is up again, and then handling the pending events, gives a run wrongly started by it
            // the chance to show in the checks that follow.
            ASSERT_TRUE(WaitUntil([&] {
                return TextOf(Wizard(), "bNext") == "&Start Export" &&
                       !Find<QAbstractButton>(Wizard(), "bNext").isDown();
            }));
            QCoreApplication::processEvents();
            EXPECT_TRUE(Dialogs.Done());
            EXPECT_THAT(Statuses(), ElementsAre("SHOP.CUSTOMERS|Completed"));
        }
    }
    // The filter calls back into variables of this function, so it is taken off before they go.
    qApp->removeEventFilter(&atShow);
}

// A key of the wizard's buttons that lands on the end-of-run box, as a Stop pressed as the run ends does, is none of
// the box's own: it ticks nothing there, and nothing is opened.
TEST_F(Exporting, TheKeysOfTheWizardTickNothingOnTheEndOfRunBox) {
    StartWith(*NewProject(TExportType::CSV, {"PRODUCTS"}), kStartNow, [&] {
        Dialogs.Expect([&](QDialog& dialog) {
            // Collects the mnemonics of the visible buttons below a widget; a hidden button takes
            // no key, and one without a mnemonic has an empty sequence.
            const auto keysOf = [](const QWidget& root) {
                QList<QKeySequence> keys;
                for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
                    if (const QKeySequence key = QKeySequence::mnemonic(button->text());
                        button->isVisible() && !key.isEmpty())
                        keys << key;
                }
                return keys;
            };
            const QList<QKeySequence> own = keysOf(dialog);
            // A set drops duplicates, so equal sizes mean that no two buttons of the box share a
            // key.
            EXPECT_EQ(QSet(own.begin(), own.end()).size(), own.size());
            QList<QKeySequence> wizard = keysOf(Find(Wizard(), "paButtons"));
            // Stop and Start Export share a button, which may already read Start Export when this
            // box is up. The key of Stop is therefore taken from its action.
            wizard << QKeySequence::mnemonic(Find<QAction>(Wizard(), "aStopExport").text());
            for (const QKeySequence& key : wizard) {
                SCOPED_TRACE(key.toString().toStdString());
                EXPECT_FALSE(own.contains(key));
                Press(key);
                // A mnemonic holds its button down for a moment before it clicks it.
                for (const char* box : {"cbOpenFiles", "cbOpenFolder"}) {
                    const auto& button = Find<QAbstractButton>(dialog, box);
                    EXPECT_FALSE(button.isDown() || button.isChecked()) << box;
                }
            }
            Click(dialog, "bOk");
        });
        Dialogs.ExpectMessage("Save Current Project", "Cancel");
    });
    WaitForDialogs();
    EXPECT_THAT(Statuses(), ElementsAre("SHOP.PRODUCTS|Completed"));
}

// Saying Yes does not close the window at once: close() returns false while the export is being
// stopped, and the window goes by itself after the summary of the interrupted run.
TEST_F(Exporting, ClosingWaitsForTheStoppedExport) {
    StartLongExport();
    Dialogs.ExpectMessage("Do you wish to stop the process and exit?", "Yes");
    ExpectResult("Interrupted by user!");
    EXPECT_FALSE(Wizard().close());
    EXPECT_TRUE(WaitUntil([&] { return !Wizard().isVisible(); }));
}

// The run cannot start, and the wizard stays on the page where the database can be corrected.
TEST_F(Exporting, DatabaseThatCannotBeOpened) {
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    project->DatabaseConnection.DBName = Home / "missing.sqlite";
    StartWith(*project, kStartNow, [&] { Dialogs.ExpectMessage("missing.sqlite"); });
    EXPECT_EQ(Page(), "Source Database");
    Dialogs.ExpectMessage("Connection Failed:");
    Click(Wizard(), "bOLEDBTestConnection");

    // The table is not chosen again: the project's choice outlives the failed connection, and the
    // export goes through with it.
    EnterDatabase();
    Export();
    EXPECT_THAT(Output.Files(), ElementsAre("SHOP.CUSTOMERS.csv"));
}

// An export folder with a file under its name or on its way is refused on its page, in the words of the run, with no
// offer to make it; a missing one is made when the user asks, and where it cannot be, the user is told why.
TEST_F(Exporting, AnExportFolderThatCannotBeOneIsRefusedSayingWhyAndAMissingOneIsMadeWhenAsked) {
    const QString file = Home / "notes.txt";
    WriteFile(file, "kept");
    const QString locked = Home / "locked";
    QDir().mkpath(locked);
    // Leaves the folder open to reading and entering but not to new entries, so that making a
    // folder in it fails for an ordinary user.
    chmod(QFile::encodeName(locked), 0555);
    // Root may write any folder of its own, but not into the system's.
    const QString unmade = geteuid() == 0 ? "/sys/trallex-journey/out" : Home / "locked/out";
    // The expected texts are used as patterns, and a path such as notes.txt has a dot that would
    // otherwise match any character.
    const auto words = [](const QString& text) { return QRegularExpression::escape(text); };
    const struct {
        QString Folder;
        bool Asked;     // whether the wizard offers to make it
        QString Error;  // what it says before it stays on the page, as a pattern; empty where the run goes on
    } cases[] = {
        {file, false, words(Format("Cannot open the folder '%s'. '%s' is a file.", file, file))},
        {file + "/out", false, words(Format("Cannot open the folder '%s/out'. '%s' is a file.", file, file))},
        {Home / "new/out", true, {}},
        // With the reason, as a sentence.
        {unmade, true, words(Format("Cannot create the folder '%s'. ", unmade)) + "\\w[^\\n]*\\.(\\n|$)"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [folder, asked, error] = cases[i];
        SCOPED_TRACE(folder);
        auto project = NewProject(TExportType::CSV, {"PRODUCTS"});
        project->ExportDir = folder;
        StartWith(*project, kStartNow, [&] {
            // The offer to make the folder comes before the outcome, so it is queued first. For
            // the last case both boxes come: the user says Yes, and is then told why it failed.
            if (asked) {
                Dialogs.ExpectMessage(Format("The folder '%s' does not exist. Do you want to create it now?", folder),
                                      "Yes");
            }
            if (error.isEmpty()) {
                ExpectResult("completed successfully");
                return;
            }
            Dialogs.Expect([&](QDialog& dialog) {
                EXPECT_TRUE(QRegularExpression(error).match(AllTextOf(dialog)).hasMatch()) << AllTextOf(dialog);
                Screenshot(dialog, "export-folder-" + QString::number(i));
                ClickButton(dialog, "OK");
            });
        });
        WaitForDialogs();
        if (error.isEmpty()) {
            EXPECT_THAT(QDir(folder).entryList(QDir::Files), ElementsAre("SHOP.PRODUCTS.csv"));
        } else {
            // Back on the page that holds the folder, where another can be entered.
            EXPECT_EQ(Page(), "Export type");
        }
        // Closes this case's wizard, so that the next begins with one of its own.
        Quit();
    }
    // None of the refused cases may leave a trace: the file keeps its content, and no folder
    // appears in the locked one or at the path that cannot be made.
    EXPECT_EQ(ReadFile(file), "kept");
    EXPECT_THAT(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), IsEmpty());
    EXPECT_FALSE(QFileInfo::exists(unmade));
}

// The vanished table is the project's only object. Once it is dropped nothing is left to export,
// so the wizard stops on the page of objects instead of running.
TEST_F(Exporting, VanishedTableIsNamedAndNothingStartsWithoutObjects) {
    StartWith(*NewProject(TExportType::CSV, {"GONE"}), kStartNow, [&] { Dialogs.ExpectMessage("SHOP.GONE"); });
    EXPECT_EQ(Page(), "Objects to export data");
    EXPECT_THAT(Output.Files(), IsEmpty());
}

TEST_F(Exporting, UtilityRunShowsItsOutput) {
    // Writes a line to each of the two output streams and ends with a code other than zero, so
    // that the log and the summary can be checked for all three.
    WriteScript(Home / "exp", "echo about to export; echo EXP-00091 >&2; exit 3");
    Start();
    EnterDatabase();
    ChooseFormat("Oracle Export Utility");
    Screenshot(Wizard(), "type-utility");
    // The first Next is refused because the utility is not found by itself; the page then takes
    // the path typed below.
    Dialogs.ExpectMessage("Unable to locate 'exp' file.");
    Next();
    Type(Wizard(), "edPathToOraExport", Home / "exp");
    ChooseTables({"SHOP.ORDERS"});
    Next();
    ASSERT_EQ(Page(), "Data Export Options");
    // The folders in the database's name must not become folders of the proposal.
    EXPECT_EQ(TextOf(Wizard(), "edFile").section(u'/', -2), "Tolvane Zeva Rirore zoz Orazaz/SHOP.dmp");
    // The utility's exit code is shown as the result, and a code of 3 does not keep the run from
    // reaching its end.
    Export("Exit code: 3");
    Screenshot(Wizard(), "progress-log");
    EXPECT_THAT(TextOf(Wizard(), "reLogProgress"), testing::AllOf(HasText("about to export"), HasText("EXP-00091")));
}

// The list shows a few lines of a message, and its menu, which the keyboard opens too, all of it.
TEST_F(Exporting, TheKeyboardReachesTheWholeMessageOfAnObject) {
    // Sixteen times 20 characters and 10 more make a name of 330, too long for the few lines of a
    // cell.
    const QString table = QString("a name that goes on ").repeated(16) + "to its end";
    auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    AddQuery(*project, "Long", "select * from \"" + table + '"');
    StartWith(*project, kStartNow, [&] { ExpectResult("completed with error(s)"); });
    WaitForDialogs();
    Screenshot(Wizard(), "progress-long-message");

    auto& list = Find<QAbstractItemView>(Wizard(), "tlProgress");
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End);
    QStringList shown;
    QTimer watch;
    // An open menu may hold up the call that opened it until it closes, so a timer looks for it
    // every 10 ms and works it from inside.
    Connect(&watch, &QTimer::timeout, &watch, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped first, since the screenshot and the key below may handle events and would
            // let the timer come in here again.
            watch.stop();
            for (const QAction* action : menu->actions())
                shown << action->text() + (action->isEnabled() ? "" : " (disabled)");
            Screenshot(*menu, "progress-menu");
            // Inside a menu a mnemonic works without Alt, and M is that of the entry expected at
            // the end.
            QTest::keyClick(menu, Qt::Key_M);
            menu->close();  // when nothing took the key
        }
    });
    watch.start(10);
    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog), testing::AllOf(HasText("Long:\r\nError: "), HasText(table)));
        Screenshot(dialog, "progress-whole-message");
        ClickButton(dialog, "OK");
    });
    // Shift+F10 opens the context menu of the current row, which End has moved to the last object.
    // The timer and the expected box must be ready before it.
    Press(Qt::SHIFT | Qt::Key_F10);
    WaitForDialogs();
    EXPECT_THAT(shown, testing::Contains("Show Whole &Message"));
}

// A file that an object's commit left behind is told of beside the object, which is exported all the same.
TEST_F(Exporting, AnObjectThatLeftAFileShowsItsWarning) {
    using enum TExportStatus;
    TExportProgressFrame page;
    // No engine is needed: a message names its object by its index in this list, then a status, a
    // count and a text.
    page.PrepareProgressPage(TExportType::CSV, {{.TableName = "ORDERS"}});
    page.resize(900, 300);
    page.HandleProgressMessage({0, Started});
    const QString warning =
        "The hidden file '/data/out/.trallex-0000000000abc-0000000000abd.0.old', a copy of what "
        "'/data/out/ORDERS_2.csv' held before the export, was left, because it cannot be deleted. "
        "Input/output error";
    page.HandleProgressMessage({0, Completed, 12, warning});
    Screenshot(page, "progress-warning");
    // Cell 2 is the status and cell 6 the message. Splitting at the bar works because the warning
    // has none in it.
    const QStringList cells = RowsOf(Find<QAbstractItemView>(page, "tlProgress")).first().split(u'|');
    EXPECT_EQ(cells[2], "Completed");
    EXPECT_EQ(cells[6], "Warning: " + warning);
    EXPECT_EQ(Find<QProgressBar>(page, "pbTotalProgress").text(), "Objects exported: 1 of 1");
}

TEST_F(Exporting, ProgressCountsBeyond32BitsAndEachObjectOnce) {
    using enum TExportStatus;
    TExportProgressFrame page;
    page.PrepareProgressPage(TExportType::XML, {{.TableName = "A"}, {.TableName = "B"}});
    page.HandleProgressMessage({0, Started});
    // Puts at least 5 ms between the start and the first count, so that nothing reckoned from the
    // time between them has zero to work with.
    QTest::qSleep(5);
    // The same object reports Completed and then Failed. The later status replaces the earlier one
    // in the totals, which gives 0 of 2 and one failure, not one of each.
    for (const TExportStatus status : {Progress, Completed, Failed})
        page.HandleProgressMessage({0, status, 5'000'000'000'000});
    const QStringList cells = RowsOf(Find<QAbstractItemView>(page, "tlProgress")).first().split(u'|');
    EXPECT_EQ(cells[4], "5000000000000");
    // Five billion is already above 4,294,967,295, the most that 32 bits can hold, so this figure
    // too needs the wider type.
    EXPECT_GT(cells[5].toLongLong(), 5'000'000'000);
    EXPECT_EQ(Find<QProgressBar>(page, "pbTotalProgress").text(), "Objects exported: 0 of 2, failed: 1");
}

// Of a failed or stopped object, only what was written and taken back is shown as not exported; a stop before the count
// came tells no file.
TEST_F(Exporting, AFailedOrStoppedObjectGreysTheCountOfWhatItWroteOnly) {
    using enum TExportStatus;
    TExportProgressFrame page;
    page.PrepareProgressPage(TExportType::CSV, {{.TableName = "Wrote", .FileName = "Wrote.csv"},
                                                {.TableName = "Opened nothing", .FileName = "Nothing.csv"},
                                                {.TableName = "Stopped", .FileName = "Stopped.csv"}});
    // Object 0 opens a file, writes 5 records and fails, so its count and its file turn grey.
    // Object 1 fails with a count of 0 and no file, so its 0 stays as it is. Object 2 is stopped
    // at 7 without having named a file, and its count turns grey all the same.
    for (const TProgressMessage& message : std::initializer_list<TProgressMessage>{{0, Started},
                                                                                   {0, FileOpened, 0, "Wrote.csv"},
                                                                                   {0, Progress, 5},
                                                                                   {0, Failed, 0, "disk full"},
                                                                                   {1, Started},
                                                                                   {1, Progress, 0},
                                                                                   {1, Failed, 0, "no such table"},
                                                                                   {2, Started},
                                                                                   {2, Progress, 7},
                                                                                   {2, Aborted}})
        page.HandleProgressMessage(message);
    const auto& list = Find<QAbstractItemView>(page, "tlProgress");
    // The fixture's IsGrey looks at the list in the wizard; this page stands alone, and its file
    // column is asked about as well.
    const auto isGrey = [&](int row, int column) {
        return list.model()->index(row, column).data(Qt::ForegroundRole).isValid();
    };
    constexpr int kExportedRecs = 4;
    constexpr int kFile = 8;
    EXPECT_TRUE(isGrey(0, kExportedRecs));
    EXPECT_TRUE(isGrey(0, kFile));
    EXPECT_FALSE(isGrey(1, kExportedRecs));
    EXPECT_EQ(RowsOf(list)[1].split(u'|')[kExportedRecs], "0");
    EXPECT_TRUE(isGrey(2, kExportedRecs));
}

// However wide the list, the message takes the room up to the right edge, so that no column after it shows in part.
TEST_F(Exporting, NoColumnAfterTheMessageShowsInPart) {
    constexpr int kMessage = 6;
    for (const TExportType type : {TExportType::CSV, TExportType::Access}) {
        TExportProgressFrame page;
        page.PrepareProgressPage(type, {{.TableName = "SHOP.CUSTOMERS", .FileName = "SHOP.CUSTOMERS.csv"}});
        ShowWindow(page);
        auto& list = Find<QTreeView>(page, "tlProgress");
        for (const int width : {500, 640, 760, 800, 960, 1100, 1300, 1600}) {
            page.resize(width, 400);
            // The columns are laid out again as the resize is handled, so they must not be
            // measured before that.
            QCoreApplication::processEvents();
            // Measured on the viewport, which leaves out the frame and a vertical scroll bar.
            const int right = list.viewport()->width();
            SCOPED_TRACE(QString("%1 at %2").arg(GetExportTypeName(type)).arg(right).toStdString());
            for (int column = kMessage + 1; column < list.header()->count(); ++column) {
                if (list.isColumnHidden(column))
                    continue;
                const int start = list.header()->sectionViewportPosition(column);
                const int end = start + list.header()->sectionSize(column);
                // With a right edge at 700, a column from 600 to 700 is seen whole and one from
                // 700 to 800 not at all; both pass. One from 650 to 750 would be cut and fails.
                EXPECT_TRUE(end <= right || start >= right) << column << ": " << start << " to " << end;
            }
            // The columns together must also reach the right edge, so that no empty strip is left
            // beside them.
            EXPECT_GE(list.header()->length(), right);
        }
    }
}

}  // namespace
