/*
 * Runs the embedded SQLite source against small databases made for each case, and checks that it
 * behaves like an Oracle one: in the column types it reports, the values it reads, the statements
 * it refuses and the errors it raises. Most tests build their tables with a script, query them
 * through the database's own data sets and compare the text of the result. The last one works on
 * files in a temporary folder, to see that opening and reading leave them as they were.
 */
#include <QFile>

#include <sqlite3.h>

#include "platform/system/StringFunx.h"
#include "tests/support/TestDatabase.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(EmbeddedSource, TakesColumnTypesFromTheirDeclarations) {
    using enum TColumnType;
    // Expected are type, size, precision and scale. The number in brackets goes to the size for
    // text and bytes, to precision and scale for numbers, and to the scale for TIMESTAMP(3).
    // NUMBER(10) is an Integer but NUMBER(19) a Decimal, as 19 nines exceed 9223372036854775807,
    // the largest 64-bit integer.
    const std::pair<QString, std::tuple<TColumnType, int, int, int>> cases[] = {
        {"NUMBER(10)", {Integer, 0, 10, 0}}, {"number (12, 2)", {Decimal, 0, 12, 2}},
        {"NUMBER(19)", {Decimal, 0, 19, 0}}, {"NUMBER", {Decimal, 0, 0, 0}},
        {"VARCHAR2(40)", {Text, 40, 0, 0}},  {"TEXT", {Text, 0, 0, 0}},
        {"BIGINT", {Integer, 0, 0, 0}},      {"DOUBLE PRECISION", {Float, 0, 0, 0}},
        {"DATE", {DateTime, 0, 0, 0}},       {"TIMESTAMP(3)", {TimeStamp, 0, 0, 3}},
        {"CLOB", {LongText, 0, 0, 0}},       {"BLOB", {LongBinary, 0, 0, 0}},
        {"RAW(16)", {Binary, 16, 0, 0}},     {"", {Any, 0, 0, 0}},
        {"rowid", {Text, 0, 0, 0}},          {"UROWID(4000)", {Text, 4000, 0, 0}},
    };
    for (const auto& [declaration, described] : cases) {
        TTestDatabase database(Format("create table T (X %s)", declaration));
        const TColumn& column = database.OpenQuery(R"(select t."X" from "SHOP"."T" t)").Columns().at(0);
        EXPECT_EQ(column.Name, "X");
        EXPECT_EQ(std::tuple(column.Type, column.Size, column.Precision, column.Scale), described) << declaration;
        // The match also covers UROWID, which holds the same letters.
        EXPECT_EQ(column.RowId, declaration.contains("rowid", Qt::CaseInsensitive)) << declaration;
    }
}

TEST(EmbeddedSource, ReadsValuesAsTheirTypeOrElseAsStored) {
    using enum TValueKind;
    // SQLite stores any value in any column, so the declaration is only a hint. '2024-02-29' in a
    // DATE gets midnight added, while '2023-02-29 00:00:00' names no day and stays text, and the
    // number 20240101 stays an Integer. A scale does not round either: 0.1 + 0.2 in a NUMBER(12,2)
    // keeps all its digits.
    const std::tuple<QString, QString, TValueKind, QString> cases[] = {
        {"NUMBER(18)", "352776136104522888", Integer, "352776136104522888"},
        {"NUMBER(12,2)", "-1234.56", Decimal, "-1234.56"},
        {"NUMBER(12,2)", "0.07", Decimal, "0.07"},
        {"NUMBER(12,2)", "12.50", Decimal, "12.5"},
        {"NUMBER(12,2)", "0.1 + 0.2", Decimal, "0.30000000000000004"},
        {"NUMBER", "1e22", Decimal, "10000000000000000000000"},
        {"NUMBER", "-1.5e-7", Decimal, "-0.00000015"},
        {"NUMBER", "9e999", Float, "inf"},
        {"NUMBER(3)", "1.5", Decimal, "1.5"},
        {"NUMBER(3)", "'n/a'", Text, "n/a"},
        {"REAL", "0.25", Float, "0.25"},
        {"DATE", "'2024-02-29 23:59:58'", DateTime, "2024-02-29 23:59:58"},
        {"DATE", "'2024-02-29'", DateTime, "2024-02-29 00:00:00"},
        {"DATE", "'2023-02-29 00:00:00'", Text, "2023-02-29 00:00:00"},
        {"DATE", "'2024-01-01 24:00:00'", Text, "2024-01-01 24:00:00"},
        {"DATE", "'2024-01-01 10:00:00.5'", Text, "2024-01-01 10:00:00.5"},
        {"DATE", "20240101", Integer, "20240101"},
        {"TIME", "'07:30'", DateTime, "1899-12-30 07:30:00"},
        {"TIMESTAMP", "'2024-01-01T10:00:00.012-03:30'", DateTime, "2024-01-01 10:00:00.012 -03:30"},
        {"TIMESTAMP", "'2024-01-01 10:00:00 noon'", Text, "2024-01-01 10:00:00 noon"},
        {"VARCHAR2(2)", "'Größe' || char(0) || '😀'", Text, QString("Größe") + QChar(0) + "😀"},
        {"VARCHAR2(20)", "'2024-01-01'", Text, "2024-01-01"},
        {"VARCHAR2(2)", "''", Text, ""},
        {"BLOB", "x'00FF'", Bytes, "00FF"},
        {"BLOB", "x''", Bytes, ""},
        {"BLOB", "null", Null, ""},
    };
    for (const auto& [declaration, literal, kind, text] : cases) {
        // The value goes in twice: the first row is read directly, the second through a batch, and
        // both must give the same kind and text.
        TTestDatabase database(
            Format("create table T (X %s); insert into T values (%s), (%s)", declaration, literal, literal));
        TDataSet& query = database.OpenQuery("select X from T");
        const TValue value = query.Row()[0];
        EXPECT_EQ(value.Kind, kind) << literal;
        EXPECT_EQ(AsString(value), text);

        // The second row is read ahead into a batch, and made what it is only when it comes out of it.
        const std::unique_ptr<TRowFinisher> finisher = query.CreateFinisher();
        // Switched on before Next, so that the second row is already fetched in the form meant for
        // a batch.
        query.SetReadingAhead(true);
        query.Next();
        TRowBatch batch;
        // The argument is the number of columns, not of rows.
        batch.Clear(1);
        query.Fill(batch);
        TValue ahead;
        batch.CopyRow(0, {&ahead, 1});
        // The finisher may be null, and the copied value must then be right as it is.
        if (finisher)
            finisher->Finish({&ahead, 1});
        EXPECT_EQ(ahead.Kind, kind) << literal;
        EXPECT_EQ(AsString(ahead), text);
    }
}

// Started as main starts, SQLite counts no memory, which it would count under one mutex for the sessions of every
// thread.
TEST(EmbeddedSource, CountsNoMemoryForWhichThreadsWouldTakeTurns) {
    TTestDatabase database("create table T (X)");
    // The blob of 100,000 bytes forces a real allocation, so a build that did count would show a
    // peak above zero below. The argument 0 there reads the peak without resetting it.
    EXPECT_THAT(SelectRows(database, "select length(randomblob(100000))"), ElementsAre("100000"));
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

TEST(EmbeddedSource, ExecutesNothingButOneSelect) {
    TTestDatabase database("create table T (X); insert into T values (1)");
    const TTempFolder folder;
    for (const QString sql :
         {"delete from T", "with c as (select 1) delete from T", "select 1; drop view DUAL", "select 1; select 2", "",
          "/* select */ pragma case_sensitive_like = 1", "begin", "create temp table U (X)", "explain select 1"})
        EXPECT_THAT(ErrorOf([&] { database.OpenQuery(sql); }), HasText("Only a single SELECT")) << sql;
    // Any error will do here; what counts is that no copy appears in the folder.
    EXPECT_NE(ErrorOf([&] { database.OpenQuery(Format("vacuum into '%s'", folder / "copy")); }), "");
    EXPECT_THAT(folder.Files(), IsEmpty());

    EXPECT_THAT(
        SelectRows(database, "-- why\n WITH c AS (select X from T) select X, DUMMY, 'a' like 'A' from c, dual; --"),
        ElementsAre("1|X|1"));
}

TEST(EmbeddedSource, FailsWhereOracleWould) {
    // The second value is the smallest 64-bit integer. It has no positive counterpart, so abs
    // overflows on it.
    TTestDatabase database("create table T (X); insert into T values (1), (-9223372036854775808)");
    const std::pair<QString, QString> cases[] = {
        {R"(select "Y" from T)", "no such column: Y"},
        {"select X from T where X = :id", ":id"},
        {R"(select X from "HR"."T")", "no such table"},
        {"select abs(X) from T", "overflow"},
    };
    for (const auto& [sql, message] : cases) {
        // std::bind copies its arguments, hence std::ref: the query must run on this very
        // database.
        const auto select = std::bind(SelectRows, std::ref(database), sql);
        EXPECT_THAT(ErrorOf(select), HasText(message));
    }
}

TEST(EmbeddedSource, NeverCreatesOrChangesAFile) {
    const TTempFolder folder;
    // SQLite by default creates a file that is missing, so the folder is checked for new files
    // after the failure.
    const auto open = [&] { OpenConnection({folder / "A.sqlite"}); };
    EXPECT_THAT(ErrorOf(open), HasText("A.sqlite' does not exist"));
    EXPECT_THAT(folder.Files(), IsEmpty());
    WriteFile(folder / "A.sqlite", "This is a letter, not a database.");
    EXPECT_THAT(ErrorOf(open), HasText("not a database"));

    QFile::remove(folder / "A.sqlite");
    RunSqlScript(folder / "A.sqlite", SampleScript());
    const QByteArray before = ReadFile(folder / "A.sqlite");
    // The connection is a temporary, so the data set has to keep alive what it reads from. The
    // table's schema is named after the file, A.
    const auto query = OpenConnection({folder / "A.sqlite"})->CreateDataSet("select * from A.ORDER_TOTALS");
    query->Open();
    EXPECT_EQ(AsString(query->Row()[query->FindColumn(u"customer")]), "Harbour Tea Rooms");
    // Checked while the query is still open, when a journal or lock file would show beside the
    // database.
    EXPECT_THAT(folder.Files(), ElementsAre("A.sqlite"));
    EXPECT_TRUE(ReadFile(folder / "A.sqlite") == before);
}

}  // namespace
