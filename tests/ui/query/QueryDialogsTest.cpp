/*
 * Checks how queries are built, filtered, run, given parameters and edited, with test databases
 * made from short scripts. Answers to modal dialogs are given to Dialogs first, because the call
 * that opens a dialog returns only after it is closed. Rows of a long query arrive while the event
 * loop runs, so those tests wait with WaitUntil and do not count right after Open. The parameter
 * tests cover both the single dialog and the one for several queries, which differ in what Cancel
 * does.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "framework/ExportedObjects.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/component/QueryBuilder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Windows.h"
#include "ui/query/DataSetModel.h"
#include "ui/query/EventMetaProvider.h"
#include "ui/query/FilterText.h"
#include "ui/query/InputParamsF.h"
#include "ui/query/InputParamsFm.h"
#include "ui/query/QueryParametersDialogF.h"
#include "ui/query/SimpleDataFm.h"
#include "ui/query/SourceMetadata.h"
#include "ui/query/VireoQueryBuilderUtils.h"
#include "ui/sqleditor/SQLEditFm.h"
#include "ui/sqleditor/SQLMemo.h"
#include "ui/sqleditor/SQLSyn.h"

namespace {

using enum TFieldType;

class QueryDialogs : public TWindowTest {};

TEST_F(QueryDialogs, EveryDatabaseKindGetsItsDialect) {
    // The numbers are values of TDatabaseKind; 8 has no entry here. The name has to occur
    // somewhere in the description, so "92" is enough for kind 7.
    const std::pair<int, const char*> cases[] = {{1, "SQL Server"}, {2, "Access"}, {3, "Oracle"},
                                                 {4, "Interbase"},  {5, "MySQL"},  {6, "PostgreSQL"},
                                                 {7, "92"},         {9, "DB2"},    {10, "Firebird"}};
    for (const auto& [kind, name] : cases)
        EXPECT_THAT(VQBHelper::CreateSyntaxProviderForServer(TDatabaseKind(kind))->GetDescription(), HasText(name));
}

TEST_F(QueryDialogs, TheDesignerKnowsTheSourceByItsExactNames) {
    // The dot belongs to the table's name and Mixed has small letters, so both names are right
    // only in quotes.
    TTestDatabase database(R"(create table "my.table" ("Mixed", ID); create view V as select ID from "my.table")");
    const auto dialect = VQBHelper::CreateSyntaxProviderForServer(database.Kind);
    TvqEventMetadataProvider provider;
    AnswerFromSource(provider, database);
    // Of the two relations, the first has both its ends in the source, while the second names
    // ANOTHER, which the script does not create. The table ends up with one relation, as counted
    // below.
    provider.OnGetTableRelations = [](const TSQLQualifiedName& table, std::deque<TSQLMetadataRelation>& relations) {
        relations.emplace_back(table.Context()).RelationTable.Assign(table);
        relations.back().ChildTable.AppendPartText("V");
        relations.emplace_back(table.Context()).RelationTable.AppendPartText("ANOTHER");
    };
    // The builder gets plain pointers to the dialect and the provider. Both are declared before it
    // and so are destroyed after it. They are also set before RefreshMetadata, which needs them to
    // read the source.
    TvqQueryBuilder builder;
    builder.SetSyntaxProvider(dialect.get());
    builder.SetMetadataProvider(&provider);
    builder.RefreshMetadata();

    ASSERT_EQ(builder.MetadataContainer().GetCount(), 2);
    TvqMetadataObject& table = builder.MetadataContainer().GetObject(0);
    table.LoadMetadata();
    // The dot inside the quotes does not split the name: it stays one part, behind the schema
    // SHOP, which needs no quotes.
    EXPECT_EQ(table.FullName().GetSQL(), R"(SHOP."my.table")");
    EXPECT_EQ(table.GetFields().GetField(0).Name().GetSQL(), R"("Mixed")");
    EXPECT_EQ(table.GetRelations().GetCount(), 1);
}

TEST_F(QueryDialogs, ATypedFilterValueBecomesALiteralUnlessItIsSql) {
    TTestDatabase database("create table T (N number, S varchar2(9), D date)");
    TCoreFields& fields = database.Tables.GetItem(0).GetFields();
    fields.Refresh();
    TFilterText filter(database, fields);
    // Each case has the field, the text typed and the literal expected. "1 or 1=1" is no number,
    // so it is quoted whole and cannot widen the condition. A text that is already a literal, such
    // as 'a', stays; in "' or 'a'='a" the quotes are doubled. "1/3/2024" would be a division if
    // taken as SQL, so it becomes a text, while sysdate-7 is kept as an expression. A time without
    // seconds gets ":00".
    const char* const cases[][3] = {
        {"N", "1.5", "1.5"},
        {"N", "1 or 1=1", "'1 or 1=1'"},
        {"N", "", "''"},
        {"S", "007", "'007'"},
        {"S", "'a'", "'a'"},
        {"S", "' or 'a'='a", "''' or ''a''=''a'"},
        {"D", "1/3/2024", "'1/3/2024'"},
        {"D", "sysdate-7", "SysDate - 7"},
        {"D", "2024-02-29 08:15", "TO_DATE('2024-02-29 08:15:00', 'YYYY-MM-DD HH24:MI:SS')"},
    };
    for (const auto& [field, typed, written] : cases) {
        const TFilterCriteriaItem item{field, TFilterOperator::Equal, typed};
        // The empty list beside the item must leave no trace in the condition, neither brackets
        // nor an operator.
        EXPECT_EQ(filter.Write({.Items = {item, TFilterCriteriaList{}}}), u'"' + QString(field) + "\" = " + written);
    }
}

TEST_F(QueryDialogs, TheDataViewReadsOnAndShowsTheRowsBeforeAnError) {
    TTestDatabase database("create table T (N)");
    const QString numbers = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) select ";
    TQueryParameters none;
    TSimpleDataFrame frame;
    frame.SetDatabase(database);
    // Looks up the model at each call, so the count is right also when Open gives the grid another
    // model.
    const auto rowCount = [&] { return Find<QTableView>(frame, "grMain").model()->rowCount(); };
    ASSERT_TRUE(frame.Open(numbers + "i from n", none));
    // Nobody scrolls here: the frame has to read on by itself while the event loop runs.
    EXPECT_TRUE(WaitUntil([&] { return rowCount() == 100'000; }));

    Dialogs.ExpectMessage("overflow");
    // -9223372036854775807 - 1 is the smallest 64-bit integer, and its absolute value does not
    // fit, so row 1501 fails. Open still succeeds, as the error comes up only while reading on,
    // and the 1500 rows before it stay in the grid.
    ASSERT_TRUE(frame.Open(numbers + "case when i <= 1500 then i else abs(-9223372036854775807 - 1) end from n", none));
    EXPECT_TRUE(WaitUntil([&] { return Dialogs.Done(); }));
    EXPECT_EQ(rowCount(), 1500);
}

TEST_F(QueryDialogs, ASlowQueryFillsTheGridWhileTheWindowGoesOn) {
    TTestDatabase database("create table T (N)");
    // Each row counts anew to a hundred thousand.
    const QString slow =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
        "select i, (with recursive m(j) as (select i union all select j + 1 from m where j < 100000) "
        "select count(*) from m) from n";
    TQueryParameters none;
    TSimpleDataFrame frame;
    frame.SetDatabase(database);
    const auto rowCount = [&] { return Find<QTableView>(frame, "grMain").model()->rowCount(); };
    QElapsedTimer clock;
    clock.start();
    qint64 longestPause = 0;
    QTimer beat;
    // The timer fires only while events are handled, and restart returns the time since the last
    // beat. The longest gap is therefore the longest time for which the window stood still.
    beat.callOnTimeout([&] { longestPause = std::max(longestPause, clock.restart()); });
    beat.start(10);

    ASSERT_TRUE(frame.Open(slow, none));
    EXPECT_TRUE(WaitUntil([&] { return rowCount() >= 5; }));
    EXPECT_LT(longestPause, 1000);
    // Fewer than 1,000 of the 5,000 rows mean that the read goes on, so that Close below has
    // something to break off.
    EXPECT_LT(rowCount(), 1000);

    // Closing breaks off the read under way, and the next query runs in a new session.
    clock.restart();
    frame.Close();
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_TRUE(frame.Open("select * from DUAL", none));
    EXPECT_TRUE(WaitUntil([&] { return rowCount() == 1; }));
}

TEST_F(QueryDialogs, StoppingAReadThatCameToItsEndInterruptsNothing) {
    TTestDatabase database("create table T (N)");
    auto dataSet = database.CreateQuery("select * from DUAL");
    dataSet->Open();
    int interrupts = 0;
    TDataSetModel rows(std::move(dataSet), [&] { ++interrupts; });
    // canFetchMore turns false once the last row is read. Stop then finds no read under way: it
    // returns false and must not call the function that counts the interrupts.
    ASSERT_TRUE(WaitUntil([&] { return !rows.canFetchMore({}); }));
    EXPECT_FALSE(rows.Stop());
    EXPECT_EQ(interrupts, 0);
}

TEST_F(QueryDialogs, AQueryThatNeverAnswersCanBeStopped) {
    TTestDatabase database("create table T (N)");
    TQueryParameters none;
    TSimpleDataFrame frame;
    frame.SetDatabase(database);
    QTimer user;
    // Open does not return while the query runs, so the click has to come from a timer that fires
    // meanwhile. The button may not be there yet at one beat; the timer repeats, so a later one
    // finds it.
    user.callOnTimeout([&] {
        if (auto* stop = frame.findChild<QPushButton*>("bStop"))
            stop->click();
    });
    user.start(500);
    // The recursion adds the same row again and again without a limit, so there is no end at which
    // count(*) could give its answer.
    EXPECT_FALSE(
        frame.Open("with recursive n(i) as (select 1 union all select i from n) select count(*) from n", none));
    // A beat that came later could break off the next query as well.
    user.stop();
    EXPECT_TRUE(frame.Open("select * from DUAL", none));
    // The database object has to answer after the stop too, not only the frame.
    EXPECT_EQ(SelectRows(database, "select * from DUAL"), QStringList{"X"});
}

TEST_F(QueryDialogs, ParametersChangeOnlyWithOK) {
    // The text "NULL" is the null value: cbNull0 starts checked and its edit disabled. "many" is
    // no integer, to show what becomes of a value that does not fit its type.
    const TQueryParameters stored{{ftString, "CITY", "NULL"},
                                  {ftDate, "SINCE", "2024-02-29"},
                                  {ftInteger, "LIMIT", "many"},
                                  {ftDateTime, "UNTIL", "2024-03-31 02:30:00"}};
    TQueryParameters parameters = stored;
    for (const char* button : {"bCancel", "bOk"}) {
        // In the second turn this shows that Cancel left all four values alone, although the same
        // edits were made.
        EXPECT_EQ(parameters, stored);
        Dialogs.Expect([&](QDialog& dialog) {
            EXPECT_FALSE(Find(dialog, "edValue0").isEnabled());
            Screenshot(dialog, "parameters");
            SetChecked(dialog, "cbNull0", false);
            Type(dialog, "edValue0", "Lyon");
            // Turning null on and off again has to bring the date back, so SINCE is expected as it
            // was stored.
            SetChecked(dialog, "cbNull1");
            SetChecked(dialog, "cbNull1", false);
            Click(dialog, button);
        });
        ShowInputParamsDialog(parameters);
    }
    // LIMIT was not touched, but "many" is not an integer and comes back empty. UNTIL keeps 02:30
    // on 31 March 2024, an hour that the clocks of Central Europe skip; read as a local time
    // there, it would be moved.
    EXPECT_EQ(parameters,
              (TQueryParameters{{ftString, "CITY", "Lyon"}, stored[1], {ftInteger, "LIMIT", ""}, stored[3]}));
}

TEST_F(QueryDialogs, ATypedNullComesBackAsAnEmptyValue) {
    TQueryParameters parameters{{ftString, "CITY", "Lyon"}};
    TInputParamsFrame frame;
    frame.SetParameters(parameters);
    ShowWindow(frame);
    Type(frame, "edValue0", "Null");
    SetChecked(frame, "cbNull0");
    SetChecked(frame, "cbNull0", false);
    // "Null" typed by hand counts as the null value and not as a text to go back to, so the edit
    // is empty and shows neither "Null" nor "Lyon".
    EXPECT_EQ(Find<QLineEdit>(frame, "edValue0").text(), "");
}

TEST_F(QueryDialogs, EachQueryKeepsTheValuesTypedForIt) {
    // The first object is a table. The dialog lists only queries, so its rows are one behind the
    // indexes in this list.
    TExportObjectList objects{{.TableName = "SHOP.T"}};
    for (const char* name : {"First", "Second"})
        objects.push_back({TExportObjectType::eotQuery, name});
    objects[1].QueryParams = objects[2].QueryParams = {{ftString, "P", "old"}};
    Dialogs.Expect([](QDialog& dialog) {
        auto& queries = Find<QTreeWidget>(dialog, "tlQueries");
        EXPECT_EQ(RowsOf(queries), (QStringList{"First", "Second"}));
        Type(dialog, "edValue0", "new");
        // Going to another row has to keep "new" for First before the edit shows the value of
        // Second.
        ClickRow(queries, "Second");
        SetChecked(dialog, "cbNull0");
        Screenshot(dialog, "query-parameters");
        Click(dialog, "bCancel");
    });
    // Cancel makes the call return false, but the typed values stay in the objects, unlike with
    // ShowInputParamsDialog.
    EXPECT_FALSE(ShowQueryParametersDialog(objects));
    EXPECT_EQ(objects[1].QueryParams[0].Value, "new");
    EXPECT_EQ(objects[2].QueryParams[0].Value, "Null");
}

TEST(SQLEditor, FoldsNamesAsTheDialectDoes) {
    using enum TSQLDialect;
    // In this mode quotes do not protect the case: "Emp" becomes EMP, and the brackets of SQL
    // Server go as well. For DB2 the name is left in small letters.
    const std::tuple<TSQLDialect, const char*, const char*> cases[] = {{sqlOracle, "scott.\"Emp\"", "SCOTT.EMP"},
                                                                       {sqlOracle, "\"a.b\"", "A.B"},
                                                                       {sqlMSSQL7, "[Order Details]", "ORDER DETAILS"},
                                                                       {sqlDB2, "emp", "emp"}};
    for (const auto& [dialect, name, folded] : cases)
        EXPECT_EQ(NormalizeIdentifier(name, dialect, 0, TIdentifierCaseMode::NotSensitive).Text, folded);
}

TEST_F(QueryDialogs, TheFramesPasteTakesThePlaceOfTheColumnsShown) {
    TSQLEditFrame frame;
    auto& edit = Find<TSQLMemo>(frame, "seSQLEdit");
    edit.SetText("abc\nabc");
    edit.SetSelectionMode(TSelectionMode::Column);
    QTextCursor cursor(edit.document());
    // Position 1 is after the "a" of the first line. The second line starts at 4, so position 6 is
    // after its "ab". In column mode this selects the "b" of both lines; the pasted X goes into
    // the first, and the second only loses its "b".
    cursor.setPosition(1);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QApplication::clipboard()->setText("X");
    Find<QAction>(frame, "aPaste").trigger();
    EXPECT_EQ(edit.Text(), "aXc\nac");
}

TEST_F(QueryDialogs, TheEditorFollowsLinksAndLines) {
    TSQLMemo memo;
    TSQLSyn highlighter(nullptr);
    // The memo and the highlighter each have a dialect of their own, and the two have to agree.
    memo.SQLDialect = highlighter.SQLDialect = TSQLDialect::sqlOracle;
    highlighter.SetLinks({"SCOTT.EMP"});
    memo.SetHighlighter(&highlighter);
    memo.SetText("select *\r\nfrom scott.emp");
    EXPECT_EQ(memo.Text(), "select *\r\nfrom scott.emp");
    ShowWindow(memo);

    QString followed;
    memo.OnLink = [&](const QString& name) { followed = name; };
    // One step left of the end the cursor is inside "emp". The link is reported as SetLinks was
    // given it, in capitals, though the text has small letters.
    memo.moveCursor(QTextCursor::End);
    Press(QKeySequence("Left"));
    Press(QKeySequence("Ctrl+Return"));
    EXPECT_EQ(followed, "SCOTT.EMP");

    // Lines count from 1. A line put in above moves the mark from 2 to 3. Backspace then changes
    // the marked line itself, where the text cursor still is, and that removes the mark, which
    // reads as -1.
    memo.SetErrorLine(2);
    QTextCursor(memo.document()).insertText("-- staff\n");
    EXPECT_EQ(memo.ErrorLine(), 3);
    Press(QKeySequence("Backspace"));
    EXPECT_EQ(memo.ErrorLine(), -1);
}

}  // namespace

namespace {

TEST_F(QueryDialogs, TabReadsTheParametersRowByRow) {
    TQueryParameters parameters{{ftString, "CITY", "Lyon"}, {ftInteger, "LIMIT", "5"}};
    // The chain starts at the control that has the keyboard, so the first name is also the one
    // focused on opening. Within a row the null box comes before its value.
    const QStringList rows{"ScrollBox", "cbNull0", "edValue0", "cbNull1", "edValue1", "bOk", "bCancel"};
    Dialogs.Expect([&](QDialog&) {
        EXPECT_EQ(TabChain(), rows);
        Press(Qt::Key_Escape);
    });
    ShowInputParamsDialog(parameters);
    TExportObjectList objects{{TExportObjectType::eotQuery, "First"}, {TExportObjectType::eotQuery, "Second"}};
    objects[0].QueryParams = objects[1].QueryParams = parameters;
    Dialogs.Expect([&](QDialog&) {
        // The list of queries comes first, and the same order follows it.
        EXPECT_EQ(TabChain(), QStringList{"tlQueries"} + rows);
        Press(Qt::Key_Escape);
    });
    ShowQueryParametersDialog(objects);
}

}  // namespace
