/*
 * Exports small queries to xls, mdb and dbf files and has other programs read them back: Python
 * scripts and mdbtools. TAddingExport runs one export after another into the same file, so a test
 * sees what a later run does to the tables of earlier ones. Its Check is given the queries again
 * and returns an empty text when the file holds their values. Other tests make a write fail or
 * stop the run, and then compare the file with what was there before.
 */
#include <cerrno>
#include <map>
#include <set>

#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

#include "platform/system/OutputFile.h"
#include "tests/support/TestExport.h"
#include "writers/flat/mdb/Header.h"
#include "writers/flat/mdb/Indexes.h"
#include "writers/flat/xls/CellStyles.h"
#include "writers/flat/xls/ExcelWriterProperties.h"
#include "writers/flat/xls/MomentFormat.h"
#include "xbase/DBFWriterProperties.h"

namespace {

using testing::AllOf;

const QString kAwkward = "select * from AWKWARD";
const QString kOneRow = "select 'x' as X";

// Gives the rows 1 to count, as the recursion goes on while N is below it; the first row is there
// for any count. The columns are put in last, so a percent sign with a digit in them is not taken
// for a place marker.
QString Numbers(int count, const QString& columns = "N") {
    return QString("with recursive S(N) as (select 1 union all select N + 1 from S where N < %1) select %2 from S")
        .arg(count)
        .arg(columns);
}

// An SQL expression.
QString Repeated(const QString& text, int count) {
    // zeroblob(3) is three zero bytes and hex writes them as 000000, so with "ab" each 00 becomes
    // ab and the result is ababab. The text goes into the SQL as it is and must not have a single
    // quote.
    return QString("replace(hex(zeroblob(%1)), '00', '%2')").arg(count).arg(text);
}

// ManyColumns(2, "1") gives "select 1 as C1, 1 as C2". There is no FROM, so callers can append
// another column, or " where 0" for a query without rows.
QString ManyColumns(int count, const QString& value) {
    QStringList columns;
    for (int i = 1; i <= count; ++i)
        columns << value + " as C" + QString::number(i);
    return "select " + columns.join(", ");
}

// Runs queries one by one, each into the file that the earlier ones left.
struct TAddingExport : TTestExport {
    // Turning off the deletion of existing files is what makes a run add to the file. A test that
    // wants a new file each time turns it on again.
    explicit TAddingExport(TExportType type, const QString& script = AwkwardScript())
        : TTestExport(type, script), FileName("all" + GetExportTypeFileExt(type)) {
        Project.DeleteExistingExportFiles = false;
    }

    const QString FileName;

    // Clears the project's list, so the next run handles this query alone, while the file still
    // has the tables of earlier runs. With drop, a table of the same name is replaced.
    void Only(const QString& name, const QString& sql, bool drop = false) {
        Project.ExportTables.clear();
        TExportedObjectInfo& query = AddQuery(name, sql);
        query.FileName = FileName;
        query.DropExistingDestTable = drop;
    }
    // The error, if any.
    QString Export(const QString& name, const QString& sql, bool drop = false) {
        Only(name, sql, drop);
        Run();
        return Errors();
    }
    // The last three letters of the file name pick the script: all.xls is read by check_xls.py.
    // The base class has a Check too, which this one hides, hence the qualified call.
    QString Check(const QStringList& arguments) const {
        return TTestExport::Check("binary/check_" + FileName.right(3) + ".py", FileName, arguments);
    }
};

// Gives a line for each sheet, its name in brackets, and one for each cell with value, number
// format and font. Error output is joined to it, so a script that breaks shows its message in the
// failed comparison.
QStringList DescribeWorkbook(const QString& fileName) {
    const TProgramResult result =
        RunProgram("/usr/bin/python3", {SourcePath("tests/writers/binary/describe_xls.py"), fileName});
    return QString::fromUtf8(result.Output + result.Errors).trimmed().split(u'\n');
}

TEST(XLS, ReadersGetEveryValueAlsoFromSheetsThatWereCarriedOver) {
    // Texts that cross records, at every alignment of a surrogate pair.
    const QString longTexts = "select " + Repeated("x", 32'767) + " as A, " + Repeated("😀", 16'383) +
                              " as B, 'a' || " + Repeated("😀", 9'000) + " as C";
    // An xls sheet has 65,536 rows, so these 70,000 need a second one.
    const QString manyRows = Numbers(70'000, "N, 'Größe ' || N || " + Repeated("-", 40) + " as T");
    TAddingExport xls(TExportType::Excel);
    ASSERT_EQ(xls.Export("Old", "select 'dropped' as X"), "");
    ASSERT_EQ(xls.Export("Awkward", kAwkward), "");
    ASSERT_EQ(xls.Export("Long", longTexts), "");
    // "OLD" means the sheet "Old", as case does not count. The new sheet takes the place of the
    // old one, which is why manyRows comes first in the check below.
    ASSERT_EQ(xls.Export("OLD", manyRows, true), "");
    ASSERT_EQ(xls.Export("Last", kOneRow), "");
    // The header of such a file has room for 109 sectors of the allocation table, each with 128
    // entries for sectors of 512 bytes. Beyond 7,143,424 bytes the list has to go on outside the
    // header, and the file must be large enough to need that.
    EXPECT_GT(xls.Read(xls.FileName).size(), 109 * 128 * 512);
    // The replaced text must be gone from the bytes and not just from the list of sheets.
    EXPECT_FALSE(xls.Read(xls.FileName).contains("dropped"));
    EXPECT_EQ(xls.Check({manyRows, kAwkward, longTexts, kOneRow}), "");
}

TEST(XLS, CellsHaveTheirFontsAndFormats) {
    TAddingExport xls(TExportType::Excel,
                      "create table T (I number(5), F number(5,2), C money, D date, T time, B boolean);"
                      "insert into T values (1, 2, 3.5, '1900-03-01 12:00:00', '06:00:00', 1)");
    auto& options = xls.Options<TExcelWriterProperties>();
    options.Font = {"Verdana", 12, fsItalic | fsUnderline};
    options.CaptionProp.WriteCaptions = false;
    options.ExcelFormats = {.TimeFormat = "h:mm", .FloatFormat = "0.00", .CurrencyFormat = "0.0 \"€\""};
    ASSERT_EQ(xls.Export("T", "select * from T"), "");
    // Only the options of the second run are reset. Sheet T is carried over from the file and has
    // to keep its Verdana and its formats.
    options = {};
    options.CaptionFont = {"", 14, fsBold | fsStrikeOut};
    ASSERT_EQ(xls.Export("U", "select F from T"), "");
    // 1900-03-01 is day 61, since Excel counts a 29 February 1900, and noon adds a half: 61.5. Six
    // o'clock is a quarter of a day. The letters after the size are b for bold, i for italic, u
    // for underlined and s for struck out. Captions were off for T, so its first line is already a
    // value.
    EXPECT_EQ(DescribeWorkbook(xls.Folder / xls.FileName),
              (QStringList{"[T]", "1.0/0/Verdana 12iu", "2.0/0.00/Verdana 12iu", "3.5/0.0 \"€\"/Verdana 12iu",
                           "61.5/yyyy-mm-dd hh:mm:ss/Verdana 12iu", "0.25/h:mm/Verdana 12iu",
                           "True/General/Verdana 12iu", "[U]", "F/General/Arial 14bs", "2.0/0/MS Sans Serif 10"}));
}

// The text is what a moment without a day number shows.
TEST(XLS, ANumberFormatShowsAMomentToItsFinestCode) {
    using enum TMomentPrecision;
    const TDateTimeValue moment{
        .Year = 1899, .Month = 12, .Day = 31, .Hour = 13, .Minute = 5, .Second = 9, .Nanosecond = 506'000'000};
    // The finest unit may be in a later section: "mm;[ss]" has the precision Second, though only
    // its first section is shown. There mm is the month, while next to h or ss it is the minute.
    // Codes in brackets count on from the day before: 24 + 13 gives 37 hours, and 37 * 60 + 5
    // gives 2225 minutes. Quoted or escaped letters are plain text, so "hh" in quotes leaves the
    // precision at Day. Milliseconds are the finest that is shown, also for four zeros.
    const std::tuple<const char*, TMomentPrecision, const char*> cases[] = {
        {"yyyy-mm-dd hh:mm:ss", Second, "1899-12-31 13:05:09"},
        {"dd/mm/yy", Day, "31/12/99"},
        {"mmm-yy hh", Hour, "Dec-99 13"},
        {"h:mm AM/PM", Minute, "1:05 PM"},
        {"mm:ss.0", Tenth, "05:09.5"},
        {"[h]:mm:ss.00", Hundredth, "37:05:09.50"},
        {"[mm]", Minute, "2225"},
        {"ss.0000", Millisecond, "09.506"},
        {R"([$-409][Red]d "hh" \s_)*-)", Day, "31 hh s "},
        {"dddd, d. mmmm yyy a/p", Hour, "Sunday, 31. December 1899 p"},
        {"ddd mmmmm [$€-407]", Day, "Sun D €"},
        {"mm;[ss]", Second, "12"},
        {"0.00E+00", Exact, nullptr},
        {"General", Exact, nullptr},
    };
    for (const auto& [code, precision, text] : cases) {
        SCOPED_TRACE(code);
        biff::TMomentFormat format(code);
        EXPECT_EQ(format.Precision(), precision);
        // A code without any part of a date or time has no text to compare.
        if (text) {
            // The moment is cut and not rounded: 9.506 seconds with two digits give 09.50, where
            // rounding would give 09.51.
            EXPECT_EQ(format.Text(CutToPrecision(moment, precision)), text);
        }
    }
}

// A moment that has no day number is text, as its format would show it.
TEST(XLS, AMomentBeforeMarch1900IsTextInItsFormat) {
    // Each case has the format and the texts expected for the two rows. Fractions are cut, since
    // rounding 23:59:59.999999 up would turn 28 February into the next day. "0.00" has no codes
    // for a moment, so there the text has the whole value with all its digits.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"yyyy-mm-dd hh:mm:ss", "1899-12-31 12:00:00", "1900-02-28 23:59:59"},
        {"dd.mm.yyyy hh:mm", "31.12.1899 12:00", "28.02.1900 23:59"},
        {"hh:mm:ss.000 dd.mm.yyyy", "12:00:00.500 31.12.1899", "23:59:59.999 28.02.1900"},
        {"yyyy-mm-dd hh:mm:ss.000", "1899-12-31 12:00:00.500", "1900-02-28 23:59:59.999"},
        {"0.00", "1899-12-31 12:00:00.5", "1900-02-28 23:59:59.999999"},
    };
    TTestExport xls(TExportType::Excel,
                    "create table T (M timestamp);"
                    "insert into T values ('1899-12-31 12:00:00.5'), ('1900-02-28 23:59:59.999999')");
    xls.AddTable("T");
    for (const auto& [code, first, second] : cases) {
        SCOPED_TRACE(code);
        xls.Options<TExcelWriterProperties>().ExcelFormats.DateTimeFormat = code;
        ASSERT_TRUE(xls.Run()) << xls.Errors();
        // The check compares the file with the results of queries, so the expected texts are given
        // as a query too.
        const QString texts = QString("select '%1' as M union all select '%2'").arg(first, second);
        EXPECT_EQ(xls.Check("binary/check_xls.py", "T.xls", {texts}), "");
    }
}

TEST(XLS, DroppingASheetTakesItsContinuationButNoNamesake) {
    TAddingExport xls(TExportType::Excel);
    const auto sheets = [&] { return DescribeWorkbook(xls.Folder / xls.FileName).filter("[").join(""); };
    // With the caption row, 65,536 rows are one more than a sheet holds, so the last goes to a
    // continuation, a_b_2. The slash is not allowed in a sheet name and becomes "_".
    ASSERT_EQ(xls.Export("a/b", Numbers(65'536)), "");
    // "a:b" gives the same sheet name but is another object. Its drop option must leave the sheets
    // of "a/b" alone, and it gets the name a_b_1.
    ASSERT_EQ(xls.Export("a:b", kOneRow, true), "");
    EXPECT_EQ(sheets(), "[a_b][a_b_2][a_b_1]");
    // Now both sheets of "a/b" go and one comes back, while a_b_1 stays.
    ASSERT_EQ(xls.Export("a/b", kOneRow, true), "");
    EXPECT_EQ(sheets(), "[a_b][a_b_1]");
}

TEST(XLS, ObjectsOfOneRunShareAWorkbookThatReplacesTheOldOne) {
    TTestExport xls(TExportType::Excel, AwkwardScript());
    // With three threads the objects may be done in any order, yet the sheets have to come in the
    // order of the list.
    xls.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 3};
    // This is no workbook. The run has to replace it and not try to add to it.
    WriteFile(xls.Folder / "book.xls", "old");
    for (const char* name : {"A", "B", "C"})
        xls.AddQuery(name, kOneRow).FileName = "book.xls";
    ASSERT_TRUE(xls.Run()) << xls.Errors();
    const QStringList sheets = DescribeWorkbook(xls.Folder / "book.xls").filter("[");
    EXPECT_THAT(sheets, testing::ElementsAre("[A]", "[B]", "[C]"));
}

TEST(XLS, SplitFilesAreCompleteWorkbooks) {
    TTestExport xls(TExportType::Excel, AwkwardScript());
    TExportedObjectInfo& query = xls.AddQuery("T", Numbers(3));
    // Three rows at two a file give two files, and the second holds row 3 under a caption row of
    // its own.
    query.UseMultipleFiles = true;
    query.RecordsPerFile = 2;
    // The finished files are in the folder after this call, and the lines below read them.
    xls.ExpectEveryFailingWriteToLeaveNoTrace();
    EXPECT_EQ(xls.Folder.Files(), (QStringList{"T.xls", "T_2.xls"}));
    EXPECT_EQ(DescribeWorkbook(xls.Folder / "T_2.xls"),
              (QStringList{"[T]", "N/General/MS Sans Serif 10b", "3.0/0/MS Sans Serif 10"}));
}

// Takes the part between the opening bracket and the first ");" and removes the names in square
// brackets, so "[A] Long Integer, [B] Numeric (12, 2)" becomes "Long Integer, Numeric (12, 2)".
QString FieldsOf(const TAddingExport& mdb, const QString& table) {
    const QString schema = RunProgram("mdb-schema", {"-T", table, mdb.Folder / mdb.FileName}).Output;
    return schema.section("\n (\n", 1).section(");", 0, 0).remove(QRegularExpression(R"(\[.*?\])")).simplified();
}

TEST(Access, MdbtoolsGetsEveryValueAfterATableWasReplaced) {
    const QString dates = "select ID, MOMENT from AWKWARD where ID not in (3, 4)";  // mdbtools misprints those
    const QString wide =
        ManyColumns(255, Repeated("Ж", 40));  // too much for one row, one map page, one definition page
    // More pages than a map has bits, and long values of every length around those at which their form changes.
    const QString length = "N / 4 + case N % 4 when 0 then 1 when 1 then 2000 when 2 then 4040 else 8100 end";
    const QString large =
        Numbers(280, "N, cast(substr(" + Repeated("abcdefg", 1'200) + ", 1, " + length + ") as blob) as B, substr(" +
                         Repeated("äö€", 2'800) + ", 1, " + length + ") as T");
    TAddingExport mdb(TExportType::Access);
    mdb.AddQuery("Straße", "select 'dropped' as X, " + Repeated("y", 9'000));
    mdb.AddQuery("Large", large);
    mdb.AddQuery("Wide", wide);
    mdb.AddQuery("Dates", dates);
    ASSERT_TRUE(mdb.Run()) << mdb.Errors();
    // "STRASSE" has to be taken for the same name as "Straße", so it replaces that table.
    ASSERT_EQ(mdb.Export("STRASSE", kAwkward, true), "");
    EXPECT_FALSE(mdb.Read(mdb.FileName).contains("dropped"));
    EXPECT_EQ(mdb.Check({"STRASSE=" + kAwkward, "Large=" + large, "Wide=" + wide, "Dates=" + dates}), "");

    const qsizetype size = mdb.Read(mdb.FileName).size();
    // If the pages of a dropped table stayed unused, each of these two runs would add the size of
    // the whole table. A tenth more is allowed.
    ASSERT_EQ(mdb.Export("Large", large, true), "");
    ASSERT_EQ(mdb.Export("Large", large, true), "");
    EXPECT_LT(mdb.Read(mdb.FileName).size(), size * 1.1) << "the pages of a dropped table are used again";
    EXPECT_EQ(mdb.Check({"STRASSE=" + kAwkward, "Large=" + large, "Wide=" + wide, "Dates=" + dates}), "");
}

TEST(Access, FieldsFitTheDeclarationAndTheValues) {
    // The declaration decides where the values fit it. D has no precision and holds 1e30, J has
    // fractions of a second, and N holds a word, so all three become text. K is declared with 3
    // characters but holds 6. H has a null, which a Boolean field cannot keep, so it becomes a
    // number. O has only a null and follows its declaration.
    TAddingExport mdb(TExportType::Access,
                      "create table T (A number(9), B number(12,2), C number(38), D number, E money, F real, G boolean,"
                      " H boolean, I date, J timestamp, K varchar2(3), L varchar2(300), M raw(4), N number(3), O date);"
                      "insert into T values (-7, -0.5, 9007199254740993, 1e30, -1.25, 0.1, 1, null,"
                      " '2024-01-02 03:04:05', '2024-01-02 03:04:05.123456', 'longer', 'a', x'00', 'text', null)");
    ASSERT_EQ(mdb.Export("T", "select * from T"), "");
    EXPECT_EQ(FieldsOf(mdb, "T"),
              "Long Integer, Numeric (12, 2), Numeric (28, 0), Text (255), Currency, Double, Boolean NOT NULL, "
              "Long Integer, DateTime, Text (255), Text (6), Memo/Hyperlink (255), OLE (255), Text (255), DateTime");
    EXPECT_EQ(mdb.Check({"T=select * from T"}), "");
}

// A memo or OLE value keeps 12 bytes in the row and 2 for its place, as every variable field, and the row then 4 more.
TEST(Access, ALongValueTakesItsPlaceInTheRowAsAVariableFieldDoes) {
    TAddingExport mdb(TExportType::Access);
    // The value has no quotes, so these are number fields of 17 bytes, each with one bit for null.
    // With 236 of them that is 4012 bytes, 2 for the field count, 30 for the bits of 237 fields
    // and the 18 named above: 4062. With 235 it is 4045, which fits.
    const QString fits = ManyColumns(235, "12345678901") + ", x'00' as B";
    ASSERT_EQ(mdb.Export("Fits", fits), "");
    EXPECT_EQ(mdb.Check({"Fits=" + fits}), "");
    EXPECT_THAT(mdb.Export("Over", ManyColumns(236, "12345678901") + ", x'00' as B"),
                HasText("Row 1 takes 4062 bytes, but MS Access allows 4060."));
}

TEST(Access, AFailedOrStoppedTableLeavesTheOthersAsTheyWere) {
    TAddingExport mdb(TExportType::Access);
    ASSERT_EQ(mdb.Export("A", kOneRow), "");
    // The first fails only when its pages are being written.
    mdb.Only("A", Numbers(2, Repeated("z", 300'000) + ", " + ManyColumns(250, "12345678901").mid(7)), true);
    mdb.AddQuery("B", kAwkward);
    // The second B would replace the first, but the run is stopped while it is exported. Indexes
    // start at 0, so it is object 2, and the B of object 1 has to remain.
    mdb.AddQuery("B", Numbers(1'000)).DropExistingDestTable = true;
    mdb.OnProgress = [](const TProgressMessage& message, TExportEngine& engine) {
        if (message.ObjectIndex == 2 && message.Status == TExportStatus::Exporting)
            engine.Abort();
    };
    EXPECT_FALSE(mdb.Run());
    EXPECT_THAT(mdb.Errors(), HasText("Export fewer columns"));
    // Text is stored with two bytes a character here, z and a zero. The length is given because
    // the literal has zeros inside.
    EXPECT_FALSE(mdb.Read(mdb.FileName).contains(QByteArray("z\0z\0z\0", 6)));
    EXPECT_EQ(mdb.Check({"A=" + kOneRow, "B=" + kAwkward}), "");
}

TEST(Access, AFailingWriteCostsOnlyTheTablesThatAreReportedAsFailed) {
    // The injector is set for the class and not for one file, so it has to be removed however the
    // test ends, or later tests would fail to write.
    const auto restore = qScopeGuard([] { TOutputFile::SetFaultInjector({}); });
    TAddingExport mdb(TExportType::Access);
    // Turned on again, so each turn builds the file anew instead of adding to that of the turn
    // before.
    mdb.Project.DeleteExistingExportFiles = true;
    const QString sql = Numbers(20, Repeated("text", 2'000) + " as T");
    mdb.AddQuery("A", sql);
    mdb.AddQuery("B", sql);
    std::set<QStringList> outcomes;
    // Each turn lets one write fail, a later one each time. The loop ends after a run that had
    // fewer writes than the number due to fail: if it takes 40, the turn for the 41st runs through
    // without a fault and is the last.
    for (int failing = 1, writes = 1; writes >= failing - 1; ++failing) {
        writes = 0;
        const QStringList filesBefore = mdb.Folder.Files();
        const QByteArray before = filesBefore.isEmpty() ? QByteArray() : mdb.Read(mdb.FileName);
        TOutputFile::SetFaultInjector([&] { return ++writes == failing ? ENOSPC : 0; });
        mdb.Run();
        // Starts with both tables and takes out those reported as failed. What is left has to be
        // in the file with all its values.
        QStringList tables{"A=" + sql, "B=" + sql};
        for (const TProgressMessage& message : mdb.Messages) {
            if (message.Status == TExportStatus::Failed)
                tables.removeOne(mdb.Project.ExportTables[message.ObjectIndex].TableName + u'=' + sql);
        }
        outcomes.insert(tables);
        if (tables.isEmpty()) {  // the file from before stays as it was
            EXPECT_EQ(mdb.Folder.Files(), filesBefore);
            EXPECT_TRUE(filesBefore.isEmpty() || mdb.Read(mdb.FileName) == before);
        } else
            EXPECT_EQ(mdb.Check(tables), "") << "failing write " << failing;
    }
    // Neither table, A alone, B alone and both: all four have to come up, or the faults did not
    // reach every stage.
    EXPECT_EQ(outcomes.size(), 4);
}

TEST(Access, ManyTablesGoIntoOneFileThatEachOfThemNames) {
    TAddingExport mdb(TExportType::Access);
    for (int i = 0; i < 300; ++i)
        mdb.AddQuery("Table " + QString::number(i), kOneRow);
    ASSERT_TRUE(mdb.Run()) << mdb.Errors();
    std::map<size_t, QStringList> files;
    // Each object has to report the file exactly once, although all of them share it.
    for (const TProgressMessage& message : mdb.Messages) {
        if (message.Status == TExportStatus::FileOpened)
            files[message.ObjectIndex] << message.Text;
    }
    EXPECT_EQ(files.size(), 300);
    for (const auto& [object, names] : files)
        EXPECT_EQ(names, QStringList{mdb.Project.ExportFile}) << object;
    ASSERT_EQ(mdb.Export("One more", kOneRow), "");
    // With -1 the program prints one name a line, so the 300 tables and the one added later make
    // 301 line ends.
    EXPECT_EQ(RunProgram("mdb-tables", {"-1", mdb.Folder / mdb.FileName}).Output.count('\n'), 301);
}

TEST(Access, AnAccdbNameIsRefusedBeforeThatFileIsDeleted) {
    TTestExport mdb(TExportType::Access, AwkwardScript());
    mdb.AddTable("AWKWARD");
    // The capitals show that case does not matter. The refusal has to come before the run clears
    // away existing files, or the content would be lost.
    mdb.Project.ExportFile = mdb.Folder / "old.ACCDB";
    WriteFile(mdb.Project.ExportFile, "precious");
    EXPECT_THAT(ErrorOf([&] { mdb.Run(); }), HasText("ends in .mdb"));
    EXPECT_EQ(mdb.Read("old.ACCDB"), "precious");
}

// MS Access depends on these bytes, but mdbtools does not look at them.
TEST(Access, KeysAndSecurityIdsAreThoseOfRealFiles) {
    // The keys are compared as hexadecimal text, so a failure shows the bytes. value() throws for
    // a name that has no key.
    const auto key = [](const QString& name) { return QByteArray::fromStdString(jet::TextKey(name).value()).toHex(); };
    EXPECT_EQ(key("Tables "), "7f6d4a4c5e516b0100");
    EXPECT_EQ(key("Café"), "7f4d4a5351010202020e00");
    EXPECT_EQ(key("a-b"), "7f4a4c01010101800b068200");
    const std::string header = jet::HeaderPage(45000.1);
    EXPECT_EQ(jet::SecurityId(header, jet::TAccount::Admin), 0xC722);
    EXPECT_EQ(jet::SecurityId(header, jet::TAccount::Creator), 0xC223);
}

TEST(DBF, DbfreadGetsEveryValueInEachVersion) {
    // Row 5 is left out because its text has a Cyrillic letter, which code page 1252 lacks; a test
    // below expects the error for it.
    const QString sql = kAwkward + " where ID <> 5";
    const std::tuple<TDBFFileVersion, char, const char*> versions[] = {
        {TDBFFileVersion::fvxBase3, '\x83', "all.dbt"},
        {TDBFFileVersion::fvxBase4, '\x8B', "all.dbt"},
        {TDBFFileVersion::fvxFoxPro, '\xF5', "all.fpt"},
        {TDBFFileVersion::fvxClipper, '\x83', "all.dbt"}};
    for (const auto& [version, signature, memoFile] : versions) {
        SCOPED_TRACE(DBFVersionToStr(version));
        TAddingExport dbf(TExportType::DBF);
        dbf.Options<TDBFWriterProperties>().DBFVersion = version;
        // Only sets up the query. The next call does the runs, and the file of the last one is
        // read afterwards.
        dbf.Only("T", sql);
        dbf.ExpectEveryFailingWriteToLeaveNoTrace();
        EXPECT_EQ(dbf.Folder.Files(), (QStringList{"all.dbf", memoFile}));
        EXPECT_EQ(dbf.Read("all.dbf").front(), signature);
        // A field is given as its name, type, width and decimals. MOMENT is a text of 19
        // characters, as a date field has no time of day, and a memo field is a reference 10 wide.
        EXPECT_EQ(dbf.Check({sql, "ID:N4.0 TEXT:C60.0 NUM:C20.0 MOMENT:C19.0 LONGTEXT:M10.0 BYTES:M10.0"}), "");
    }
}

TEST(DBF, FieldsFitTheDeclarationAndTheValues) {
    // Widths grow with the values: "café" needs 4 where 2 are declared, 7.125 adds a third
    // decimal, and 1e-9 written out as 0.000000001 takes 11. Raw bytes become two hexadecimal
    // digits each. A character field ends at 254, so 254 letters still fit and 255 go to a memo.
    // MIXED has a word in its second row and becomes text.
    TAddingExport dbf(TExportType::DBF,
                      "create table T (\"customer name\" varchar2(2), CUSTOMERNAME2 number(5,2), \"№\" number(38),"
                      " F real, B boolean, R raw(2), FULL varchar2(4000), OVER varchar2(4000), MIXED number(3));"
                      "insert into T values ('café', -0.5, 352776136104522888, 1e-9, 1, x'1A00', " +
                          Repeated("é", 254) + ", " + Repeated("é", 255) +
                          ", 12345), (null, 7.125, -1, 2, 0, null, null, null, 'n/a')");
    ASSERT_EQ(dbf.Export("T", "select * from T"), "");
    // Names are cut to 10 characters. The second would be CUSTOMERNA again and becomes CUSTOMER_1,
    // and a name without any usable character gets its position, FIELD3.
    EXPECT_EQ(dbf.Check({"select * from T",
                         "CUSTOMERNA:C4.0 CUSTOMER_1:N8.3 FIELD3:N18.0 F:N11.9 B:L1.0 R:C4.0 FULL:C254.0 OVER:M10.0 "
                         "MIXED:C5.0"}),
              "");

    // A record of dBase III has at most 4,000 bytes.
    dbf.Project.DeleteExistingExportFiles = true;
    // 16 fields of 250 make 4,000 bytes, and the mark for deleted records adds one, which is too
    // many. Turning the first field into a memo of 10 brings the record down to 3,761.
    const QString wide = ManyColumns(16, Repeated("w", 250));
    QString fields = "C1:M10.0";
    for (int i = 2; i <= 16; ++i)
        fields += QString(" C%1:C250.0").arg(i);
    ASSERT_EQ(dbf.Export("T", wide), "");
    EXPECT_EQ(dbf.Check({wide, fields}), "");
}

// Where the declaration leaves too little room, or there is none, each value needs a sign only when it has one.
TEST(DBF, ANumberFieldIsAsWideAsTheLongestValue) {
    const QString script =
        "create table T (A number(38), B number(38), C number(38, 2), D number, E real, F number);"
        "insert into T values (12, -1000000000000000000, -0.5, 123456.789, 7, 2.5), (-3, 5, 12.25, 0.5, 12, 1.25),"
        " (1000000000000000000, null, null, null, null, -1)";
    // A holds a number of 19 digits, and the sign of -3 needs no further place. B has 19 digits
    // and a sign; dBase III and Clipper stop at 19 places, so there it is text. In C and F the
    // sign counts with the decimals of the field, as -0.50 and -1.00 take 5. D needs 10 for
    // 123456.789.
    const std::pair<TDBFFileVersion, const char*> versions[] = {
        {TDBFFileVersion::fvxBase3, "A:N19.0 B:C20.0 C:N5.2 D:N10.3 E:N2.0 F:N5.2"},
        {TDBFFileVersion::fvxClipper, "A:N19.0 B:C20.0 C:N5.2 D:N10.3 E:N2.0 F:N5.2"},
        {TDBFFileVersion::fvxBase4, "A:N19.0 B:N20.0 C:N5.2 D:N10.3 E:N2.0 F:N5.2"},
        {TDBFFileVersion::fvxFoxPro, "A:N19.0 B:N20.0 C:N5.2 D:N10.3 E:N2.0 F:N5.2"}};
    for (const auto& [version, fields] : versions) {
        SCOPED_TRACE(DBFVersionToStr(version));
        TAddingExport dbf(TExportType::DBF, script);
        dbf.Options<TDBFWriterProperties>().DBFVersion = version;
        ASSERT_EQ(dbf.Export("T", "select * from T"), "");
        EXPECT_EQ(dbf.Check({"select * from T", fields}), "");
    }
}

TEST(DBF, TheCodePageIsThatOfTheUsersLanguage) {
    // The locale is read here, before the loop changes it, and comes back also when an ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    using enum TDBFFileCharSet;
    // Each text takes two bytes in its code page, so the field is 2 wide in all cases: 配 is one
    // character of two bytes, the others are two of one byte. For ru_RU the two character sets
    // lead to different pages, as € is in one and ╬ in the other.
    const std::tuple<const char*, TDBFFileCharSet, const char*> cases[] = {
        {"C", fccAnsi, "€½"},    {"en_US", fccOem, "π½"},  {"de_DE", fccOem, "ßØ"}, {"ru_RU", fccAnsi, "Я€"},
        {"ru_RU", fccOem, "Я╬"}, {"pl_PL", fccAnsi, "Łę"}, {"el_GR", fccOem, "Ωά"}, {"ja_JP", fccAnsi, "配"}};
    for (const auto& [locale, charset, text] : cases) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(locale));
        TAddingExport dbf(TExportType::DBF);
        dbf.Options<TDBFWriterProperties>().DBFCharset = charset;
        const QString sql = QString("select '%1' as T").arg(text);
        ASSERT_EQ(dbf.Export("T", sql), "");
        EXPECT_EQ(dbf.Check({sql, "T:C2.0"}), "");
    }
}

// Too many columns fail an object also while it has no rows, as they will once it has them.
TEST(BinaryFormats, WhatAFormatCannotHoldFailsTheObjectAndLeavesNoFile) {
    using enum TExportType;
    // In the long text of Excel and the memo of DBF the first row is good, so the failure comes
    // after something was written. For the memo, 24 + N is 26 in row 2, the character that ends a
    // memo in dBase III, and the 300 letters make the column a memo.
    const std::tuple<TExportType, QString, QString, const char*> cases[] = {
        {Excel, "T", ManyColumns(257, "1"), "at most 256 columns"},
        {Excel, "T", ManyColumns(257, "1") + " where 0", "at most 256 columns"},
        {Excel, "T", Numbers(2, "iif(N = 2, " + Repeated("x", 32'768) + ", '') as L"),
         "Column 'L', row 2: The text is longer than the 32767 characters that a cell can hold."},
        {Access, "T", ManyColumns(256, "1"), "at most 255 columns"},
        {Access, "T", ManyColumns(256, "1") + " where 0", "at most 255 columns"},
        {Access, "Заказы", kOneRow, "'Заказы' has characters other than"},
        {Access, "msysobjects", kOneRow, "reserved"},
        {DBF, "T", ManyColumns(129, "1"), "A dBase III table has at most 128 columns"},
        {DBF, "T", ManyColumns(2000, "1") + " where 0",
         "A dBase III table has at most 128 columns, but there are 2000."},
        {DBF, "T", kAwkward, "Column 'TEXT', row 5: The code page 1252 has no character 'с' (U+0441)"},
        {DBF, "T", Numbers(3, "char(24 + N) || " + Repeated("x", 300) + " as M"), "Column 'M', row 2: Only the memos"}};
    for (const auto& [type, name, sql, message] : cases) {
        TAddingExport file(type);
        EXPECT_THAT(file.Export(name, sql, true), HasText(message));
        // Nothing may stay behind, not even the memo file of a DBF table.
        EXPECT_EQ(file.Folder.Files(), QStringList()) << message;
    }
}

class AddingToAFile : public testing::TestWithParam<TExportType> {};
// The empty first argument leaves out a prefix. The names are the extensions without their dot,
// which googletest does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(, AddingToAFile, testing::Values(TExportType::Excel, TExportType::Access),
                         [](const auto& info) { return GetExportTypeFileExt(info.param).mid(1).toStdString(); });

TEST_P(AddingToAFile, NeedsTheDropOptionToReplaceAndSurvivesEveryFailingWrite) {
    TAddingExport file(GetParam());
    ASSERT_EQ(file.Export("A", kAwkward), "");
    ASSERT_EQ(file.Export("B", kAwkward), "");
    const QByteArray before = file.Read(file.FileName);
    // "a" means the table "A". Without the drop option the run has to refuse and leave the file
    // byte for byte as it was.
    EXPECT_THAT(file.Export("a", kOneRow), AllOf(HasText("already exists"), HasText("turn on \"Drop ")));
    EXPECT_TRUE(file.Read(file.FileName) == before);

    // The new table is larger than the old: 40 rows of 8,000 characters. B has to come through
    // each of the failing runs along with the old A.
    file.Only("A", Numbers(40, Repeated("text", 2'000)), true);
    file.ExpectEveryFailingWriteToLeaveNoTrace();
}

TEST_P(AddingToAFile, NeverTouchesOneThatAnotherProgramWroteOrChanged) {
    TAddingExport file(GetParam());
    ASSERT_EQ(file.Export("A", kAwkward), "");
    const QByteArray ours = file.Read(file.FileName);
    // Works on a copy, since replace changes the array it is called on.
    const auto changedAt = [&](qsizetype offset) { return QByteArray(ours).replace(offset, 1, "?"); };
    // One changed byte at the start, in the middle or at the end is enough, and so is one byte
    // less or more. The writer therefore cannot go by the start of the file or its length alone.
    for (const QByteArray& other : {QByteArray(), QByteArray(100'000, 'x'), changedAt(0), changedAt(ours.size() / 2),
                                    changedAt(ours.size() - 1), ours.chopped(1), ours + '\0'}) {
        WriteFile(file.Folder / file.FileName, other);
        EXPECT_THAT(file.Export("B", kOneRow), HasText("written or changed by another program"));
        EXPECT_TRUE(file.Read(file.FileName) == other);
        // The refused run must not leave a second file beside the first either.
        EXPECT_EQ(file.Folder.Files(), QStringList{file.FileName});
    }
}

}  // namespace
