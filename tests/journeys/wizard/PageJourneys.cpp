/*
 * Takes the wizard through its pages and checks what each one shows, keeps and refuses. Most tests
 * use the fixture TWizardJourney, under the alias Pages: they load a project, change something on
 * one page and read the effect there or on a later page, often the summary. Answers to messages
 * and dialogs are queued before the click that brings them up. The last two tests need no window:
 * they call the engine's rules for text positions and destination names with tables of cases.
 */
#include <QApplication>
#include <QDialog>
#include <QLibrary>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "platform/widgets/PropertyGrid.h"
#include "tests/journeys/WizardDriver.h"
#include "tests/platform/db/standin/Server.h"
#include "ui/pages/ObjectDestinations.h"
#include "ui/pages/ObjectFields.h"

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;

namespace {

using Pages = TWizardJourney;

TEST_F(Pages, WindowLivesButStaysPutWhileItConnects) {
    Start();
    EnterDatabase();
    bool waited = false;
    // The timer is set before the click and fires once events are handled, which happens while the
    // wizard connects. Its checks therefore run with the wait window open: close() returns false
    // for both windows, so neither can be closed at that time.
    QTimer::singleShot(0, &Wizard(), [&] {
        QWidget& wait = Find(Wizard(), "fmWaitThread");
        EXPECT_FALSE(wait.close());
        EXPECT_FALSE(Wizard().close());
        EXPECT_FALSE(Find(Wizard(), "bNext").isEnabled());
        Screenshot(wait, "wait");
        waited = true;
    });
    Click(Wizard(), "aNext");
    // Shows that the checks above ran before the click returned. Without it the test would pass
    // even if the timer had not fired.
    EXPECT_TRUE(waited);
    EXPECT_EQ(Page(), "Export type");
}

TEST_F(Pages, AWarningOfTheLogOnIsShown) {
    qputenv("ORACLE_HOME", STAND_IN_HOME);
    // The environment belongs to the whole process, so the variable is removed on every way out of
    // the test and later tests do not see it.
    const auto unset = qScopeGuard([] { qunsetenv("ORACLE_HOME"); });
    // The function is looked up in the library at run time, and the reference it returns leads to
    // the server object there. The cast takes its type from the declaration in the header, so the
    // two cannot drift apart.
    standin::Server& server =
        *reinterpret_cast<decltype(&StandInServer)>(QLibrary::resolve(STAND_IN_LIBRARY, "StandInServer"))();
    // Assigns the whole object, so nothing that was set in it earlier remains.
    server = {.Answers = {{"from all_tables", {{}, {}}, {}}, {"from all_views", {{}, {}}, {}}},
              .LogOnWarning = "ORA-28002: the password will expire within 7 days"};
    Start();
    GoTo("Source Database");
    Type(Wizard(), "cbDatabase", "ORCL");
    Type(Wizard(), "edLogin", "scott");
    Type(Wizard(), "edPassword", "tiger");

    // The first sentence depends on how the connection was made, for a test or for Next, while the
    // server's own text must appear in both.
    const auto expectWarning = [&](const QString& text) {
        Dialogs.Expect([=](QDialog& dialog) {
            Screenshot(dialog, "logon-warning");
            EXPECT_THAT(AllTextOf(dialog),
                        AllOf(HasText(text), HasText("ORA-28002: the password will expire within 7 days")));
            ClickButton(dialog, "OK");
        });
    };
    expectWarning("Test connection succeeded, with a warning from the server:");
    Click(Wizard(), "aTestConnect");
    expectWarning("Connected, with a warning from the server:");
    Next();
    // The warning only informs: once it is answered, the wizard goes on to the next page.
    EXPECT_EQ(Page(), "Export type");
}

TEST_F(Pages, ChoiceSurvivesBackAndAnotherFormat) {
    const auto project = NewProject(TExportType::CSV, {"ORDERS"});
    AddQuery(*project, "First", "select 1");
    AddQuery(*project, "Second", "select 2");
    StartWith(*project, "Objects to export data");
    ChooseTables({"SHOP.PRODUCTS"});
    Choose(Wizard(), "pcSourceObjectsToExport", "Queries (2)");
    Screenshot(Wizard(), "objects-queries");
    // A name in use is refused where it was typed.
    Dialogs.Expect([&](QDialog& dialog) {
        // The existing name is Second, so the small letter shows that names are compared without
        // regard to case.
        Type(dialog, "edValue", "second");
        Dialogs.ExpectMessage("Query 'second' already exists!");
        Click(dialog, "bOk");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(TextOf(dialog, "edValue"), "second");
        Type(dialog, "edValue", "Renamed");
        Click(dialog, "bOk");
    });
    // No row is clicked first, so this acts on the query First. Second is deleted below, and
    // Renamed is the one query left in the summary.
    ClickButton(Wizard(), "Rename");
    WaitForDialogs();
    ClickRow(Find<QAbstractItemView>(Wizard(), "tlExportedQueries"), "Second");
    Dialogs.ExpectMessage("Delete 'Second' query?", "Yes");
    ClickButton(Wizard(), "Delete query");

    ChooseFormat("XML file");
    GoTo("Summary");
    // The project began as CSV, so the endings show that the file names follow the new format. The
    // renamed query gets its file name from its new name.
    EXPECT_THAT(TextOf(Wizard(), "reSummary"),
                HasText("objects\n    SHOP.ORDERS  ->  SHOP.ORDERS.xml\n    SHOP.PRODUCTS  ->  SHOP.PRODUCTS.xml\n"
                        "    Renamed  ->  Renamed.xml"));
    EXPECT_THAT(TextOf(Wizard(), "reSummary"), testing::Not(HasText("Second")));
}

TEST_F(Pages, TheWelcomeAndSummaryPagesSayEachThingOnceAndOnlyOnce) {
    Start();
    Screenshot(Wizard(), "welcome");
    // A double space would appear where a part put into the text was empty.
    EXPECT_THAT(TextOf(Wizard(), "laWelcomeHint"), AllOf(HasText("including MS Excel"), testing::Not(HasText("  "))));
    EXPECT_THAT(TextOf(Wizard(), "laVersion"), AllOf(HasText(" (build "), testing::Not(HasText("  "))));

    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    project->PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 3};
    StartWith(*project, "Summary");
    Screenshot(Wizard(), "summary-threads");
    const QString summary = TextOf(Wizard(), "reSummary");
    EXPECT_EQ(summary.count("Export options"), 1) << summary.toStdString();
    // The two line breaks ask for an empty line before the heading, and the 3 is the thread count
    // set above.
    EXPECT_THAT(summary, HasText("\n\nPerformance options\n    Max thread count: 3"));
}

// As in a list, an arrow key chooses the entry that it moves to.
TEST_F(Pages, TheArrowKeysInGoToWizardPageChooseThePage) {
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    project->SaveToFile(ProjectFile);
    QStringList entries;
    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "fmGotoWizardPage");
        const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
        for (const QRadioButton* button : buttons)
            entries << button->text();
        ASSERT_GE(buttons.size(), 3);
        EXPECT_FALSE(Find(dialog, "bOk").isEnabled());
        buttons[0]->setFocus();
        Press(Qt::Key_Down);
        EXPECT_TRUE(buttons[1]->isChecked());
        EXPECT_TRUE(Find(dialog, "bOk").isEnabled());
        // From entry 1 the keys pass 2 and 3 and come back to 2, so both directions are tried and
        // the choice must follow the focus each time.
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Up);
        EXPECT_TRUE(buttons[2]->isChecked());
        EXPECT_TRUE(buttons[2]->hasFocus());
        // Home must not change the choice: the last check expects the wizard on the page of entry
        // 2.
        Press(Qt::Key_Home);
        Screenshot(dialog, "goto-arrows");
        Click(dialog, "bOk");
    });
    Start({ProjectFile});
    // The ASSERT in the handler leaves only the handler, so the size is checked again before
    // entries[2] is read.
    ASSERT_GE(entries.size(), 3);
    EXPECT_THAT(entries[2], HasText(Page()));
}

TEST_F(Pages, FieldListFollowsTheBlobType) {
    StartWith(*NewProject(TExportType::CSV, {"PRODUCTS"}), "Fields to Export");
    // The go-to entry bears the number of the page's own header.
    EXPECT_EQ(TextOf(Wizard(), "laCaption"), "Step 4. Fields to Export");
    // The list counts from 0, so step 4 is at index 3.
    EXPECT_EQ(GotoEntries().at(3), "Step 4. Fields to Export");
    const QStringList all = FieldRows();
    ChooseFormat("BLOB data to files");
    Screenshot(Wizard(), "type-blob");
    GoTo("Fields to Export");
    // Only these two fields of PRODUCTS are offered for this type; the others are left out of the
    // list.
    EXPECT_THAT(FieldRows(), ElementsAre("DESCRIPTION", "PICTURE"));
    ChooseFormat("HTML");
    GoTo("Fields to Export");
    // The fields left out for BLOB files must come back, and in their old order, once a type that
    // takes them is chosen.
    EXPECT_EQ(FieldRows(), all);
}

// Each kind of object is a group under which its schemas stand, each with its arrow, whichever kinds were chosen; a
// kind of which none was chosen has no group.
TEST_F(Pages, TheObjectTreeShowsEachChosenKindAlikeAndNoEmptyGroup) {
    const struct {
        const char* name;
        QStringList tables;
        bool withView;
        QStringList rows;
    } cases[] = {
        {"tables", {"CUSTOMERS", "ORDERS"}, false, {"Tables", "  SHOP", "    CUSTOMERS", "    ORDERS"}},
        {"views", {}, true, {"Views", "  SHOP", "    ORDER_TOTALS"}},
        {"both", {"CUSTOMERS"}, true, {"Tables", "  SHOP", "    CUSTOMERS", "Views", "  SHOP", "    ORDER_TOTALS"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto project = NewProject(TExportType::CSV, each.tables);
        // NewProject is given the tables only, so the view is added to the same list by hand,
        // marked with its own kind.
        if (each.withView)
            project->ExportTables.push_back({.ObjType = TExportObjectType::eotView, .TableName = "SHOP.ORDER_TOTALS"});
        StartWith(*project, "Fields to Export");
        const auto& tree = Find<QTreeWidget>(Wizard(), "tlExportedObjects");
        Screenshot(Wizard(), QString("fields-tree-") + each.name);
        EXPECT_EQ(RowsOf(tree), each.rows);
        EXPECT_TRUE(tree.rootIsDecorated());
        // The iterator takes only a pointer to a tree that may be changed, hence the cast; the
        // loop itself only reads. The flag limits it to items with children, which are the kinds
        // and the schemas.
        for (QTreeWidgetItemIterator node(const_cast<QTreeWidget*>(&tree), QTreeWidgetItemIterator::HasChildren); *node;
             ++node)
            EXPECT_TRUE((*node)->isExpanded()) << (*node)->text(0).toStdString();
        // Rows 0 and 1 are the first kind and its schema, so row 2 is the first object, and that
        // one must be selected. Its indent is trimmed because the item holds the bare name.
        EXPECT_EQ(tree.currentItem()->text(0), each.rows.at(2).trimmed());
    }
}

TEST_F(Pages, OptionTabsOfAnotherTypeAreLaidOutAfresh) {
    StartWith(*NewProject(TExportType::CSV, {"PRODUCTS"}), "Data Export Options");
    // Leaves a tab other than the first as the current one, so that the change of type has to cope
    // with it.
    Choose(Wizard(), "pcExportOptions", "Performance Options");
    ChooseFormat("MS Excel spreadsheet");
    GoTo("Data Export Options");
    Screenshot(Wizard(), "options-xls");
    const QTabBar& bar = *Find<QTabWidget>(Wizard(), "pcExportOptions").tabBar();
    int left = 0;
    for (int tab = 0; tab < bar.count(); ++tab) {
        if (!bar.isTabVisible(tab))
            continue;
        const QRect place = bar.tabRect(tab);
        // Visible tabs must stand side by side from the left edge. QRect::right() is the last
        // pixel inside, so a tab at 0 with a width of 80 ends at 79 and the next must start at 80.
        // Hidden tabs are skipped and must leave no gap.
        EXPECT_EQ(place.left(), left) << bar.tabText(tab).toStdString();
        EXPECT_GE(place.width(), bar.fontMetrics().horizontalAdvance(bar.tabText(tab)));
        left = place.right() + 1;
    }
    EXPECT_EQ(bar.tabText(0), "MS Excel Options");

    Choose(Wizard(), "pcExportOptions", "MS Excel Options");
    Find(Wizard(), "pcExportOptions").findChild<QTabBar*>()->setFocus();
    Press(QKeySequence(Qt::Key_Right));
    // Tabs that are hidden for this type may lie between the two, so the test names the next
    // visible tab and not an index.
    EXPECT_EQ(bar.tabText(bar.currentIndex()), "Performance Options");
}

TEST_F(Pages, FormatIsChosenWithTheKeyboardBeforeTheFolder) {
    StartWith(*NewProject(TExportType::CSV, {"PRODUCTS"}), "Export type");
    ShowWindow(Wizard());
    Find(Wizard(), "cbExportDir").setFocus();
    // Going back from the folder must reach the chosen format, CSV, so that Down then moves to the
    // entry after it.
    Press(QKeySequence(Qt::SHIFT | Qt::Key_Backtab));
    Press(QKeySequence(Qt::Key_Down));
    // The focus widget is known only as a QWidget, which has no text(), so the text is read as a
    // property.
    EXPECT_EQ(QApplication::focusWidget()->property("text").toString(), "Text file (Space delimited)");
    GoTo("Data Export Options");
    EXPECT_EQ(Find<QTabWidget>(Wizard(), "pcExportOptions").tabText(0), "Text Options");
}

TEST_F(Pages, SeveralObjectsKeepWhatDiffersAndAFilterCanBeCleared) {
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS", "ORDERS"});
    for (TExportedObjectInfo& table : project->ExportTables)
        table.FilterSql = "ID = 1";
    StartWith(*project, "Fields to Export");
    SelectObject("ORDERS", Qt::ControlModifier);
    // The file names of the two objects differ, so their row is empty; the filter is the same in
    // both and is shown.
    EXPECT_THAT(RowsOf(Grid()), testing::IsSupersetOf({"  File name|", "  Filter|ID = 1"}));
    TypeInRow("Filter", "");
    SelectObject("ORDERS");
    // The empty file name seen with both selected was display only: ORDERS still has its own. The
    // filter was really cleared, for ORDERS as for the other.
    EXPECT_THAT(RowsOf(Grid()), testing::IsSupersetOf({"  File name|SHOP.ORDERS.csv", "  Filter|"}));

    TypeInRow("File name", "");
    SelectObject("CUSTOMERS");
    Dialogs.ExpectMessage("Destination file name is empty.");
    Next();
    // CUSTOMERS was selected before Next, and its file name is not empty. The empty row shows that
    // Next has selected ORDERS, the object with the problem.
    EXPECT_THAT(RowsOf(Grid()), Contains("  File name|"));
    Dialogs.ExpectFileDialog(Output / "mine");
    ClickRow(Grid(), "File name");
    Click(Grid(), "aValueButton");
    // The file dialog returned a full path without an ending. The row holds the name alone, with
    // the ending of the format added.
    EXPECT_THAT(RowsOf(Grid()), Contains("  File name|mine.csv"));
}

TEST_F(Pages, TextPositionsOfTablesAndQueries) {
    const auto project = NewProject(TExportType::Text, {"CUSTOMERS"});
    // Nested brackets, a line break and a comment at the end make the fields hard to find:
    // anything put after the text on its last line would become part of that comment.
    AddQuery(*project, "Cities",
             "select CITY, count(*) N from CUSTOMERS where ID in (select ID from CUSTOMERS where ID > 1)\ngroup by "
             "CITY -- all");
    StartWith(*project, "Fields to Export");
    ToggleRow("Allow user-defined widths");
    // Each position is the one before plus its width: NAME starts at 22 and is 40 wide, so CITY
    // starts at 62.
    EXPECT_THAT(RowsOf(Grid()).join(u'\n'),
                HasText("  NAME|\n    Position|22\n    Width|40\n  CITY|\n    Position|62"));
    Screenshot(Wizard(), "fields-text");
    // The first Width row belongs to ID. With 20 it ends at position 20 and the next field should
    // start at 21, but NAME stays at 22, because a typed width does not move the fields after it.
    TypeInRow("Width", "20");
    Dialogs.ExpectMessage("There is a gap between fields 'ID' and 'NAME'.");
    Next();
    ClickRow(Grid(), "ID");
    Dialogs.ExpectMessage("restore the original fields order?", "Yes");
    Click(Wizard(), "aResetFields");

    SelectObject("Cities");
    EXPECT_THAT(FieldRows(), ElementsAre("CITY", "N"));
    GoTo("Summary");
}

TEST(TextPositions, MustFollowEachOther) {
    // Each field is a name, a flag, a position and a width. A at 1 with width 5 covers 1 to 5, so
    // B fits at 6 and overlaps at 5; the first field has to start at 1. X has its flag off and is
    // passed over, even with a width of 0. An empty text means no problem.
    const std::pair<TExportFieldList, QString> cases[] = {
        {{{"A", true, 1, 5}, {"X", false, 1, 0}, {"B", true, 6, 1}}, ""},
        {{{"A", true, 1, 5}, {"B", true, 5, 1}}, "Field 'B' overlaps with previous field 'A'."},
        {{{"A", true, 2, 5}}, "There is a gap before field 'A'."},
        {{{"A", true, 1, 0}}, "Both position and width must be > 0"}};
    for (const auto& [fields, problem] : cases) {
        EXPECT_EQ(FindObjectProblem({.Fields = fields, .FileName = "a", .TextAllowUserDefinedWidths = true},
                                    TExportType::Text),
                  problem);
    }
}

TEST(Destinations, NewNamesAvoidEachOtherAndKeptOnes) {
    using TObject = TExportedObjectInfo;
    struct TCase {
        TExportType Type;
        // A pointer to the member that the format uses as its destination, so one loop can set and
        // read a file name, a table name or a folder.
        QString TObject::*Setting;
        QStringList Names;
        QString KeptByLast;
        QStringList Expected;
    };
    // In the first case a/b and a:b both become a b. The second of them cannot take a b_1, which
    // the last object holds, and gets a b_2; the kept name only changes its ending to csv. For
    // folders the name .. becomes two underscores, and the number follows without an underscore,
    // as in T1.
    const TCase cases[] = {
        {TExportType::CSV, &TObject::FileName, {"a/b", "a:b", "x"}, "a b_1.txt", {"a b.csv", "a b_2.csv", "a b_1.csv"}},
        {TExportType::DBF, &TObject::FileName, {"HR.DATA", "SCOTT.DATA"}, "DATA.dbf", {"DATA_1.dbf", "DATA.dbf"}},
        {TExportType::Access, &TObject::DestTableName, {"A.B", "C"}, "AB", {"AB_1", "AB"}},
        {TExportType::Blob, &TObject::ExportDir, {"..", "T", "U"}, "/out/T", {"/out/__", "/out/T1", "/out/T"}}};
    for (const TCase& test : cases) {
        TExportObjectList objects;
        for (const QString& name : test.Names)
            objects.push_back({.TableName = name});
        // Only the last object already has a destination. The ones before it must avoid that name
        // although they come first, so kept names have to be known before new ones are given out.
        objects.back().*test.Setting = test.KeptByLast;
        TDestinationRules{test.Type, "/out"}.Apply(objects);
        QStringList destinations;
        for (const TObject& object : objects)
            destinations << object.*test.Setting;
        EXPECT_EQ(destinations, test.Expected);
    }
}

}  // namespace
