/*
 * Plays a user who builds queries, filters and sortings in their dialogs, then checks the text
 * that the dialogs hand back and often the exported file too. Work inside a dialog is passed as a
 * function, which runs when the dialog opens; messages that arise within it are scripted there,
 * just before the step that causes them. Most journeys compare two views of the same thing, such
 * as the rows shown with the rows exported. The designer is worked with mouse and keyboard events,
 * so focus and the visible position of a row matter.
 */
#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QLibrary>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "platform/widgets/PropertyGrid.h"
#include "tests/journeys/WizardDriver.h"
#include "tests/platform/db/standin/Server.h"
#include "tests/support/TestDatabase.h"

namespace {

// Adds the steps that the journeys share: reaching the objects page with CSV chosen, opening the
// query designer, and reading an exported file back.
class Querying : public TWizardJourney {
protected:
    void ChooseObjects() {
        Start();
        EnterDatabase();
        ChooseFormat("CSV (Comma-separated values)");
        GoTo("Objects to export data");
    }

    // The button belongs to the third tab, so that tab is brought up first. The method does not
    // itself wait for the dialog; a caller that needs this calls WaitForDialogs or Export
    // afterwards.
    void NewQuery(const std::function<void(QDialog&)>& work) {
        Find<QTabWidget>(Wizard(), "pcSourceObjectsToExport").setCurrentIndex(2);
        Dialogs.Expect(work);
        ClickButton(Wizard(), "New query");
    }

    // Without captions and quotes, and with "|" between the cells.
    QStringList ExportedRows(const QString& file) const {
        // The text "A","B" + line end + "x","1" + line end becomes the single row x|1. Each comma
        // is replaced and each quote removed, also inside a value, so it suits only data without
        // them or an expectation treated alike. Empty parts are skipped, which drops the piece
        // behind the last line end.
        return QString(ReadFile(Output / file))
            .remove(u'"')
            .replace(u',', u'|')
            .split("\r\n", Qt::SkipEmptyParts)
            .mid(1);
    }
};

// The mouse on a row of a list in the designer. Its events go to the window, as the user's do.
QPoint PointOn(QDialog& dialog, QAbstractItemView& list, const QString& text, int x) {
    // Pending events come first so that a list just added has its layout. Scrolling precedes
    // visualRect, whose result depends on the scroll position. The point is then mapped from the
    // viewport to the dialog, because the events are sent to the dialog's window.
    QCoreApplication::processEvents();
    const QModelIndex index = FindRow(list, text);
    list.scrollTo(index);
    return list.viewport()->mapTo(&dialog,
                                  QPoint(list.visualRect(index).left() + x, list.visualRect(index).center().y()));
}

// Double-clicks the name in the tree, far enough in to hit the text, and returns the last field
// list in the dialog as that of the new table. Events are processed in between so that the list
// exists when it is looked up.
QAbstractItemView& AddTable(QDialog& dialog, const QString& name) {
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {},
                       PointOn(dialog, Find<QTreeWidget>(dialog, "MetadataTree"), name, 30));
    QCoreApplication::processEvents();
    return *dialog.findChildren<QAbstractItemView*>("FieldsList").back();
}

// Clicks near the left edge of the row, where the check box of a field is, unlike AddTable, which
// aims at the text.
void Tick(QDialog& dialog, QAbstractItemView& fields, const QString& name) {
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, PointOn(dialog, fields, name, 10));
}

// The sample's orders refer to its customers, so the second table comes linked.
TEST_F(Querying, ADesignedJoinIsExportedAsItWasShown) {
    // Declared outside the handler, since the rows read in the dialog are compared with the file
    // after the dialog has closed.
    QStringList shown;
    ChooseObjects();
    NewQuery([&](QDialog& dialog) {
        ShowWindow(dialog);
        // An empty design cannot be confirmed.
        EXPECT_FALSE(Find(dialog, "bOk").isEnabled());
        QAbstractItemView& customers = AddTable(dialog, "CUSTOMERS");
        QAbstractItemView& orders = AddTable(dialog, "ORDERS");
        Tick(dialog, customers, "NAME");
        Tick(dialog, customers, "CITY");
        Tick(dialog, orders, "ID");
        Tick(dialog, orders, "STATUS");
        Screenshot(dialog, "query-design");

        Click(dialog, "aExecute");
        // The grid may fill after the click has returned, so the rows are awaited before they are
        // read.
        EXPECT_TRUE(WaitUntil([&] { return Find<QTableView>(dialog, "grMain").model()->rowCount() == 12; }));
        shown = RowsOf(Find<QTableView>(dialog, "grMain"));
        Screenshot(dialog, "query-data");
        Click(dialog, "bbViewType");
        // simplified() turns line breaks and runs of blanks into single blanks, so the layout of
        // the generated text is not tested here.
        EXPECT_EQ(TextOf(dialog, "seSQLEdit").simplified(),
                  "Select SHOP.CUSTOMERS.NAME, SHOP.CUSTOMERS.CITY, SHOP.ORDERS.ID, SHOP.ORDERS.STATUS From "
                  "SHOP.CUSTOMERS Inner Join SHOP.ORDERS On SHOP.CUSTOMERS.ID = SHOP.ORDERS.CUSTOMER_ID");
        Screenshot(dialog, "query-sql");
        Click(dialog, "bOk");
    });
    Export();
    // Without the count, two empty lists would pass as equal in the next check.
    EXPECT_EQ(shown.size(), 12);
    // Quotes are taken out of the shown rows as well, because ExportedRows has stripped them from
    // the file.
    EXPECT_EQ(ExportedRows("Query 1.csv"), shown.replaceInStrings("\"", ""));
}

// The keys come from the server's dictionary, whose views name a key and the columns of each key apart.
TEST_F(Querying, TheKeysOfAnOracleSourceLinkItsTables) {
    qputenv("ORACLE_HOME", STAND_IN_HOME);
    const auto unset = qScopeGuard([] { qunsetenv("ORACLE_HOME"); });
    // Looked up by name at run time and cast to the declared function type. The reference is used
    // throughout: for the answers, for the list of executed statements, and to take one answer
    // away later.
    standin::Server& server =
        *reinterpret_cast<decltype(&StandInServer)>(QLibrary::resolve(STAND_IN_LIBRARY, "StandInServer"))();
    const auto columns = [](const char* table, std::vector<standin::Row> rows) {
        return standin::Answer{
            std::string("from all_tab_columns where owner = 'SALES' and table_name = '") + table + "'",
            {{}, {}},
            std::move(rows)};
    };
    // The two dictionary results have to be put together. INVOICE_CLIENT_FK points at CLIENT_PK,
    // and the columns of both pair up by their order: REGION with REGION, then NO with CLIENT_NO.
    // No row holds a position, so changing the order of these rows would change the expected join.
    server = {.Answers = {
                  {"from all_tables", {{}, {}}, {{"SALES", "CLIENT"}, {"SALES", "INVOICE"}, {"SALES", "LINE"}}},
                  {"from all_views", {{}, {}}, {}},
                  columns("CLIENT", {{"REGION", "NUMBER"}, {"NO", "NUMBER"}, {"NAME", "VARCHAR2"}}),
                  columns("INVOICE", {{"ID", "NUMBER"}, {"REGION", "NUMBER"}, {"CLIENT_NO", "NUMBER"}}),
                  columns("LINE", {{"INVOICE_ID", "NUMBER"}, {"AMOUNT", "NUMBER"}}),
                  {"from all_constraints",
                   {{}, {}, {}, {}, {}, {}},
                   {{"SALES", "CLIENT_PK", "P", "CLIENT", std::nullopt, std::nullopt},
                    {"SALES", "INVOICE_PK", "P", "INVOICE", std::nullopt, std::nullopt},
                    {"SALES", "INVOICE_CLIENT_FK", "R", "INVOICE", "SALES", "CLIENT_PK"},
                    {"SALES", "LINE_INVOICE_FK", "R", "LINE", "SALES", "INVOICE_PK"}}},
                  {"from all_cons_columns",
                   {{}, {}, {}},
                   {{"SALES", "CLIENT_PK", "REGION"},
                    {"SALES", "CLIENT_PK", "NO"},
                    {"SALES", "INVOICE_CLIENT_FK", "REGION"},
                    {"SALES", "INVOICE_CLIENT_FK", "CLIENT_NO"},
                    {"SALES", "INVOICE_PK", "ID"},
                    {"SALES", "LINE_INVOICE_FK", "INVOICE_ID"}}},
              }};
    Start();
    GoTo("Source Database");
    Type(Wizard(), "cbDatabase", "ORCL");
    Type(Wizard(), "edLogin", "scott");
    Type(Wizard(), "edPassword", "tiger");
    ChooseFormat("CSV (Comma-separated values)");
    GoTo("Objects to export data");
    NewQuery([&](QDialog& dialog) {
        ShowWindow(dialog);
        // INVOICE comes before CLIENT although it is the one that refers, so the link must be
        // found from either side. LINE then links to INVOICE and not to the table added last.
        AddTable(dialog, "INVOICE");
        AddTable(dialog, "CLIENT");
        AddTable(dialog, "LINE");
        Screenshot(dialog, "query-oracle-keys");
        Click(dialog, "bbViewType");
        // No field was ticked, hence the asterisk. The key of two columns gives two conditions
        // joined by And.
        EXPECT_EQ(TextOf(dialog, "seSQLEdit").simplified(),
                  "Select * From SALES.INVOICE Inner Join SALES.CLIENT On SALES.CLIENT.REGION = SALES.INVOICE.REGION "
                  "And SALES.CLIENT.NO = SALES.INVOICE.CLIENT_NO Inner Join SALES.LINE On SALES.INVOICE.ID = "
                  "SALES.LINE.INVOICE_ID");
        Dialogs.ExpectMessage("The query has been changed.", "No");
        Click(dialog, "bCancel");
    });
    // Three tables were added, yet the keys were asked for just once.
    EXPECT_EQ(std::ranges::count_if(server.Executed,
                                    [](const std::string& sql) { return sql.find("all_constraints") != sql.npos; }),
              1);

    // A user who may not read the keys still designs, and links by hand.
    std::erase_if(server.Answers,
                  [](const standin::Answer& answer) { return answer.SqlPart == "from all_cons_columns"; });
    // The expected text has no join, so this second designer must not reuse the links that the
    // first one read.
    NewQuery([&](QDialog& dialog) {
        ShowWindow(dialog);
        AddTable(dialog, "INVOICE");
        AddTable(dialog, "CLIENT");
        Click(dialog, "bbViewType");
        EXPECT_EQ(TextOf(dialog, "seSQLEdit").simplified(), "Select * From SALES.INVOICE, SALES.CLIENT");
        Dialogs.ExpectMessage("The query has been changed.", "No");
        Click(dialog, "bCancel");
    });
}

TEST_F(Querying, ATextThatTheDesignerCannotShowStaysUsable) {
    // All three texts fail on their second line: the first starts with a line break, this one ends
    // after "where", and the last has a "limit" that the designer's parser does not take. One
    // expected message therefore fits them all.
    const QString broken = "select NAME\nfrom CUSTOMERS where";
    const QString foreign = "select NAME -- the first\nfrom CUSTOMERS limit 1";
    ChooseObjects();
    NewQuery([&](QDialog& dialog) {
        Click(dialog, "aSQLView");
        for (const QString& text : {QString("\nselec NAME from CUSTOMERS"), broken, foreign}) {
            Type(dialog, "seSQLEdit", text);
            Dialogs.ExpectMessage("line 2, pos");
            Click(dialog, "bbViewType");
            // A failed switch leaves the user in the SQL view with the text as typed.
            EXPECT_TRUE(Find(dialog, "seSQLEdit").isVisible());
            EXPECT_EQ(TextOf(dialog, "seSQLEdit"), text);
        }
        // The editor still holds the last text of the loop, the one that the database understands
        // though the designer does not. That is what gets saved.
        Dialogs.ExpectFileDialog(Home / "saved.sql");
        Click(dialog, "aSaveQuery");

        // Well formed, so the complaint comes from running it and not from the parser.
        Type(dialog, "seSQLEdit", "select * from NOWHERE");
        Dialogs.ExpectMessage("no such table");
        Click(dialog, "aExecute");
        // Loading brings the saved text back in place of the failing one, and OK then asks before
        // it accepts what the parser refuses.
        Dialogs.ExpectFileDialog(Home / "saved.sql");
        Click(dialog, "aLoadQuery");
        Dialogs.ExpectMessage("Keep the query as it is?", "Yes");
        Click(dialog, "bOk");
    });
    // Compared as bytes, so the comment and the line break must have survived saving.
    EXPECT_EQ(ReadFile(Home / "saved.sql"), foreign.toUtf8());
    Export();
    // The limit is applied by the export too: one row is left once the captions are dropped.
    EXPECT_EQ(ExportedRows("Query 1.csv"), QStringList{"Harbour Tea Rooms"});
}

// As a filter is: the user hears what is wrong and keeps the text or goes back to it.
TEST_F(Querying, ATextThatIsNoSelectIsKeptOnlyWhenTheUserSaysSo) {
    const QString typed = "Selec * Frm SHOP.CUSTOMERS";
    const QString wrong = "The query is not a SELECT statement.\r\nUnexpected token \"Selec\" at line 1, pos 1";
    ChooseObjects();
    NewQuery([&](QDialog& dialog) {
        Click(dialog, "aSQLView");
        Type(dialog, "seSQLEdit", typed);
        Dialogs.ExpectMessage("Invalid SELECT statement.\r\nUnexpected token \"Selec\" at line 1, pos 1");
        Click(dialog, "aDesignView");
        // Each round answers two questions: the changes are to be kept, and then the warning about
        // the text gets the answer of the loop. "No" leaves the dialog open with the text in
        // place, which makes the second round possible; "Yes" closes it.
        for (const char* answer : {"No", "Yes"}) {
            // Press names no widget, so the dialog is brought to the front again after the
            // messages of the previous round.
            ShowWindow(dialog);
            Dialogs.ExpectMessage("Do you wish to keep the changes?", "Yes");
            Dialogs.ExpectMessage(wrong + "\r\n\r\nThe export of the query may fail with it. Keep the query as it is?",
                                  answer);
            Press(Qt::Key_Escape);
            // The QString makes this a comparison of texts; two char pointers would compare
            // addresses.
            EXPECT_EQ(dialog.isVisible(), answer == QString("No"));
            EXPECT_EQ(TextOf(dialog, "seSQLEdit"), typed);
        }
    });
    const QTreeWidget& queries = Find<QTreeWidget>(Wizard(), "tlExportedQueries");
    EXPECT_EQ(RowsOf(queries), QStringList{"Query 1"});
    // The stored query comes back as it was typed, and declining the warning keeps the editor open
    // until it is cancelled.
    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "seSQLEdit"), typed);
        Dialogs.ExpectMessage(wrong, "No");
        Click(dialog, "bOk");  // unchanged, and still asked
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, "bCancel");
    });
    ClickButton(Wizard(), "Edit query");
    WaitForDialogs();
}

TEST_F(Querying, AFilterAndAnOrderShapeTheFile) {
    ChooseObjects();
    ChooseTables({"SHOP.CUSTOMERS"});
    Next();
    OpenRowDialog("Filter", [&](QDialog& dialog) {
        const auto add = [&](const QString& field, const QString& comparison, const QString& value) {
            Click(dialog, "bAddCondition");
            // The newest condition is the last of its kind, so each call fills the row that it has
            // just added.
            const QWidget& row = *dialog.findChildren<QWidget*>("FilterItem").back();
            Choose(row, "cbField", field);
            Choose(row, "cbOperator", comparison);
            Type(row, "edValue", value);
        };
        add("SINCE", "is less than", "2021-02-11");
        // The apostrophes are typed as they are; the dialog has to quote the value so that the
        // condition still holds together.
        add("NAME", "does not equal", "O'Brien's Pantry");
        Screenshot(dialog, "filter");
        // Scripted within the handler of the filter dialog, since the check shows its message
        // while that dialog is still open.
        Dialogs.Expect([](QDialog& message) {
            Screenshot(message, "filter-checked");
            EXPECT_THAT(AllTextOf(message), HasText("successfully applied: 3 of 10 records pass the filter."));
            ClickButton(message, "OK");
        });
        Click(dialog, "buCheck");
        Click(dialog, "bOk");
    });
    OpenRowDialog("Sorting", [&](QDialog& dialog) {
        DoubleClickRow(Find<QAbstractItemView>(dialog, "tlAvailable"), "CREDIT_LIMIT");
        Choose(dialog, "cbChoice0", "DESC");
        Screenshot(dialog, "order");
        Click(dialog, "bOk");
    });
    Export();
    QStringList ids;
    // The first cell is the ID, so "3|..." gives "3".
    for (const QString& row : ExportedRows("SHOP.CUSTOMERS.csv"))
        ids << row.section(u'|', 0, 0);
    // The filter leaves three records and the descending credit limit puts them in this order, so
    // the check covers both. The extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(ids, (QStringList{"3", "2", "1"}));
}

TEST_F(Querying, ACommentSurvivesOKAndAFilterErrorHasItsOwnPosition) {
    const QString order = "COUNTRY desc, /* then */ NAME";
    ChooseObjects();
    ChooseTables({"SHOP.CUSTOMERS"});
    Next();
    TypeInRow("Sorting", order);
    OpenRowDialog("Sorting", [](QDialog& dialog) { Click(dialog, "bOk"); });
    // Column 1 of the grid holds the value. Confirming without a change must return the text with
    // its comment, not a version written anew from the design.
    EXPECT_EQ(FindRow(Grid(), "Sorting").siblingAtColumn(1).data().toString(), order);

    TypeInRow("Filter", "ID = = 1");
    OpenRowDialog("Filter", [&](QDialog& dialog) {
        // In "ID = = 1" the second equals sign is the sixth character. The position counts from
        // the start of the filter, not from that of a statement built around it.
        Dialogs.ExpectMessage("line 1, pos 6");
        Choose(dialog, "pcPages", "Design View");
        Click(dialog, "bCancel");
    });
}

TEST_F(Querying, EveryFilterAndOrderSelectsTheSameRowsAfterItsDialog) {
    struct TCase {
        const char* Row;
        QString Text;
        // Whether the Design view can show the text. The dialog then opens in that view, and
        // otherwise in the SQL view.
        bool Designable;
        bool IsClause = true;  // else it is kept after a warning
    };
    // The designable texts cover operators, brackets, negation and subqueries. The others are
    // mostly valid SQL that the design has no place for, such as a comment, a column position or a
    // column sorted twice. The one with "group by" still runs when put behind "where", though it
    // is no condition.
    const TCase cases[] = {
        {"Filter", "ID != 2", true},
        {"Filter", "4000 < CREDIT_LIMIT and \"COUNTRY\" <> 'GB'", true},
        {"Filter", "(ID = 1 or ID = 2) and CITY like 'L%' or ID > 3 * (1 + 2)", true},
        {"Filter", "not (ID = 1 or not CREDIT_LIMIT >= 4000) and not (ID > 2 and ID < 5)", true},
        {"Filter", "NAME = 'O''Brien''s Pantry' or ID = (select max(ID) from CUSTOMERS)", true},
        {"Filter", "EMAIL is null", false},
        {"Filter", "ID in (1, 2) or ID between 5 and 6", false},
        {"Filter", "CITY not like 'L%'", false},
        {"Filter", "'Lyon' like CITY", false},
        {"Filter", "NAME like '%!%' escape '!' or id = 1", false},
        {"Filter", "ID > 2 -- the newer ones", false},
        {"Filter", "ID > 2 group by COUNTRY", false, false},
        {"Sorting", "COUNTRY desc, \"NAME\"", true},
        {"Sorting", "EMAIL desc nulls first", false},
        {"Sorting", "2 desc", false},
        {"Sorting", "length(NAME), ID", false},
        {"Sorting", "city", false},
        {"Sorting", "CITY, CITY desc", false},
    };
    // A second database from the same script, so the rows are compared without going through the
    // wizard.
    TTestDatabase database(SampleScript());
    ChooseObjects();
    ChooseTables({"SHOP.CUSTOMERS"});
    Next();
    for (const auto& [row, text, designable, isClause] : cases) {
        SCOPED_TRACE(text.toStdString());
        TypeInRow(row, text);
        // The two flags are captured by name as copies, because not every compiler lets a lambda
        // capture structured bindings directly.
        OpenRowDialog(row, [&, designable = designable, isClause = isClause](QDialog& dialog) {
            EXPECT_EQ(Find(dialog, "tsDesignView").isVisible(), designable);
            if (designable)  // what the design writes, it reads back
                Choose(dialog, "pcPages", "SQL View");
            else
                Dialogs.ExpectMessage("");
            // For a designable text this is the way back, so the design has been written as SQL
            // and read again. For the others it is the attempt that brings up the message, whose
            // wording is left open by the empty text.
            Choose(dialog, "pcPages", "Design View");
            EXPECT_EQ(Find(dialog, "tsDesignView").isVisible(), designable);
            if (!isClause)
                Dialogs.ExpectMessage("Keep the filter as it is?", "Yes");
            Click(dialog, "bOk");
        });
        const QString confirmed = FindRow(Grid(), row).siblingAtColumn(1).data().toString();
        // The clause is put last, so a trailing comment such as "-- the newer ones" cannot swallow
        // any part of the statement.
        const QString select =
            row == QString("Filter") ? "select ID from CUSTOMERS where " : "select * from CUSTOMERS order by ";
        EXPECT_EQ(SelectRows(database, select + confirmed), SelectRows(database, select + text)) << confirmed;
        // A designable text comes back in the design's own spelling, while the others must return
        // exactly as typed. "ID != 2" therefore has to differ and "EMAIL is null" has to be the
        // same.
        EXPECT_EQ(confirmed != text, designable) << confirmed;
    }
}

TEST_F(Querying, AFilterOrSortingThatIsNoClauseIsCaughtWhereItIsTyped) {
    ChooseObjects();
    ChooseTables({"SHOP.CUSTOMERS"});
    Next();
    OpenRowDialog("Filter", [&](QDialog& dialog) {
        Choose(dialog, "pcPages", "SQL View");
        Type(dialog, "seSQLEdit", "NAME = ");
        Dialogs.ExpectMessage("The filter is not a condition.\r\nUnexpected token \"EOF\" at line 1, pos 7", "No");
        Click(dialog, "bOk");
        // "No" returns to the editor, where the text can be corrected and confirmed without a
        // further question.
        EXPECT_TRUE(dialog.isVisible());
        Type(dialog, "seSQLEdit", "NAME <> 'Harbour Tea Rooms'");
        Click(dialog, "bOk");
    });
    OpenRowDialog("Sorting", [&](QDialog& dialog) {
        Choose(dialog, "pcPages", "SQL View");
        // The second "desc" is the eleventh character of the second line, which shows that
        // positions are counted per line.
        Type(dialog, "seSQLEdit", "CITY,\nNAME desc desc");
        Dialogs.ExpectMessage(
            "The sorting is not a list of columns or expressions.\r\nUnexpected token \"desc\" at "
            "line 2, pos 11",
            "Yes");
        Click(dialog, "bOk");
    });
    // Kept on request despite the error; the line break has become a blank in the grid.
    EXPECT_EQ(FindRow(Grid(), "Sorting").siblingAtColumn(1).data().toString(), "CITY, NAME desc desc");

    // Typed into its row, it is caught when the page is left.
    Dialogs.ExpectMessage("SHOP.CUSTOMERS:\r\nThe sorting is not a list", "No");
    Next();
    // "No" keeps the wizard on the page, with the row still there to be corrected.
    EXPECT_EQ(Page(), "Fields to Export");
    TypeInRow("Sorting", "NAME desc");
    // The sorting has just been repaired, so only the filter is reported this time, and "Yes" lets
    // the page go with it.
    TypeInRow("Filter", "NAME = ");
    Dialogs.ExpectMessage("SHOP.CUSTOMERS:\r\nThe filter is not a condition.", "Yes");
    Next();
    Export("with error(s)!");
    // A single table was chosen, so the first row is the whole result. Its message names both the
    // filter and the sorting, although only the filter is wrong.
    const QString row = RowsOf(Find<QAbstractItemView>(Wizard(), "tlProgress")).first();
    EXPECT_THAT(row, HasText("|Failed|"));
    EXPECT_THAT(row, HasText("\r\nThe object has a filter of its own: NAME =\r\n"
                             "The object has a sorting of its own: NAME desc|"));
}

}  // namespace

namespace {

// OK is no default button where Return is the editor's or the designer's, but on a button that has the keyboard
// Return presses that button, as Space does.
TEST_F(Querying, ReturnPressesTheButtonThatHasTheKeyboard) {
    const auto pressOn = [](const QString& button) {
        // The returned function runs later, when its dialog opens, so it holds the button's name
        // by value.
        return [=](QDialog& dialog) {
            ShowWindow(dialog);
            Find(dialog, button).setFocus();
            Press(Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible()) << button.toStdString();
            // A dialog that ignored the key is closed by hand; otherwise it would stay open and
            // hold up the rest of the journey.
            if (dialog.isVisible())
                dialog.reject();
        };
    };
    ChooseObjects();
    ChooseTables({"SHOP.CUSTOMERS"});
    Next();
    for (const char* button : {"bOk", "bCancel"})
        OpenRowDialog("Filter", pressOn(button));
    OpenRowDialog("Sorting", pressOn("bOk"));
    GoTo("Objects to export data");
    // Only Cancel is tried here, as OK is disabled while the design is empty.
    NewQuery(pressOn("bCancel"));
    WaitForDialogs();
}

TEST_F(Querying, EscapeAsksBeforeAChangedQueryIsLost) {
    ChooseObjects();
    QAbstractItemView& queries = Find<QAbstractItemView>(Wizard(), "tlExportedQueries");
    NewQuery([&](QDialog& dialog) {
        // At this offset a click in the tree selects the table without adding it, so the query is
        // still unchanged and Escape closes without a question.
        Tick(dialog, Find<QTreeWidget>(dialog, "MetadataTree"), "CUSTOMERS");
        Press(Qt::Key_Escape);  // nothing to lose
    });
    NewQuery([&](QDialog& dialog) {
        ShowWindow(dialog);
        AddTable(dialog, "CUSTOMERS");
        // "Cancel" returns to the designer with the table still in it, so the next Escape has to
        // ask again.
        Dialogs.ExpectMessage("The query has been changed.", "Cancel");
        Press(Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        ShowWindow(dialog);
        Dialogs.ExpectMessage("Do you wish to keep the changes?", "No");
        Press(Qt::Key_Escape);
    });
    EXPECT_TRUE(RowsOf(queries).isEmpty());
    NewQuery([&](QDialog& dialog) {
        ShowWindow(dialog);
        AddTable(dialog, "CUSTOMERS");
        Dialogs.ExpectMessage("The query has been changed.", "Yes");
        Press(Qt::Key_Escape);
    });
    // The discarded dialogs have used up no number: the first query that is kept is "Query 1".
    EXPECT_EQ(RowsOf(queries), QStringList{"Query 1"});

    // The design writes the text in its own way, which is no change of the user's.
    Dialogs.Expect([&](QDialog& dialog) {
        // No message is scripted for this Escape, so none may come after the round trip through
        // both views.
        ShowWindow(dialog);
        Click(dialog, "aDesignView");
        Click(dialog, "aSQLView");
        Press(Qt::Key_Escape);
    });
    ClickButton(Wizard(), "Edit query");
    WaitForDialogs();
}

}  // namespace

namespace {

// Tab goes round in reading order; the list begins with the first control.
QStringList TabOrder() {
    QStringList chain = TabChain();
    // Turns the chain without changing its order: bOk, bbOpen, bbSave becomes bbOpen, bbSave, bOk.
    // A missing bbOpen gives index -1, which max raises to 0, so the chain stays as it is and the
    // iterator stays in range.
    std::rotate(chain.begin(), chain.begin() + std::max(0, int(chain.indexOf("bbOpen"))), chain.end());
    return chain;
}

TEST_F(Querying, AQueryIsDesignedByKeyboardAlone) {
    ChooseObjects();
    NewQuery([&](QDialog& dialog) {
        QTest::qWait(100);
        ShowWindow(dialog);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "MetadataTree");
        // bOk is absent because a disabled button takes no focus; it joins the chain below, once
        // there are tables.
        EXPECT_EQ(TabOrder(), QStringList({"bbOpen", "bbSave", "bbExecute", "bbViewType", "pcQueryBuilder/QTabBar",
                                           "SubQueries/QTabBar", "SelectList", "MetadataTree", "bCancel", "bHelp"}));
        // Return adds CUSTOMERS and leaves the focus in the tree, so the three Downs go on to
        // PRODUCTS. Insert then adds that one, which tries both keys.
        for (const Qt::Key key :
             {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
            Press(key);
        Press(Qt::Key_Insert);
        EXPECT_EQ(TabOrder(), QStringList({"bbOpen", "bbSave", "bbExecute", "bbViewType", "pcQueryBuilder/QTabBar",
                                           "SubQueries/QTabBar", "FieldsList", "FieldsList", "SelectList",
                                           "MetadataTree", "bOk", "bCancel", "bHelp"}));
        Screenshot(dialog, "query-keyboard");
        // From the tree, the first step back reaches SelectList and the second the field list of
        // PRODUCTS, in keeping with the order checked above.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::SHIFT | Qt::Key_Backtab),
              QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Space)})
            Press(keys);  // the first field of PRODUCTS, below its asterisk
        Click(dialog, "aSQLView");
        // In the SQL view a single editor takes the place of the lists and the tree.
        EXPECT_EQ(TabOrder(), QStringList({"bbOpen", "bbSave", "bbExecute", "bbViewType", "pcQueryBuilder/QTabBar",
                                           "seSQLEdit", "bOk", "bCancel", "bHelp"}));
        // No key links these two tables, so they stand side by side without a join, and the one
        // ticked field replaces the asterisk.
        EXPECT_EQ(TextOf(dialog, "seSQLEdit").simplified(),
                  "Select SHOP.PRODUCTS.ID From SHOP.CUSTOMERS, SHOP.PRODUCTS");
        Click(dialog, "bOk");
    });
}

}  // namespace
