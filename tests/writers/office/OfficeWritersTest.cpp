/*
 * Exports tables and queries to spreadsheet and text document formats and lets Python scripts read
 * the files back, where an empty answer means that all is as expected. The fixtures carry no state
 * but the export type, which picks the writer and the file extension; the instantiations at the
 * end decide which formats each group of tests runs for. Every test builds its own TTestExport and
 * sets the options before Run(). The tests without a fixture cover limits and cell addresses of
 * particular formats.
 */
#include "tests/support/TestExport.h"
#include "writers/flat/xls/ExcelWriterProperties.h"
#include "writers/office/OfficeWriterProperties.h"

namespace {

// GetParam() works only while a parameterized test is running, so FileName() is for use inside the
// TEST_P bodies.
class Office : public testing::TestWithParam<TExportType> {
protected:
    static QString FileName(const QString& name) { return name + GetExportTypeFileExt(GetParam()); }
};

class Spreadsheet : public Office {};
// XLS too.
class AnySpreadsheet : public Office {};

// GoogleTest allows no dot in a test name, so ".xlsx" becomes "xlsx". The names must also differ
// within a suite, which holds as long as no two of its types share an extension.
std::string NameOfType(const testing::TestParamInfo<TExportType>& info) {
    return GetExportTypeFileExt(info.param).mid(1).toStdString();
}

// Gives the rows 1 to last, both included: for 3 they are 1, 2 and 3. The first row is not
// filtered, so there is at least one whatever the limit.
QString NumbersUpTo(int last, const QString& columns) {
    // The columns go in last, so a percent sign in them, as in a printf format, is not taken for a
    // place to fill.
    return QString("with recursive R (N) as (select 1 union all select N + 1 from R where N < %1) select %2 from R")
        .arg(last)
        .arg(columns);
}

TEST_P(Office, AnOutsideReaderFindsEveryValueAndTheStyles) {
    TTestExport run(GetParam(), AwkwardScript());
    run.AddTable("AWKWARD");
    auto& options = run.Options<TOfficeWriterProperties>();
    options.CaptionStyle.Font = {.Name = "Courier New", .Size = 14, .Style = fsBold, .Color = 0x0000FF};
    options.CaptionStyle.BackgroundColor = 0xFF0000;
    // The quotes, the ampersand and the angle brackets must be escaped, as these formats keep
    // their styles in XML.
    options.DataStyle.Font = {.Name = "\"Odd\" & <font>", .Style = fsItalic};
    options.DataStyle.BackgroundColor = 0x00FFFF;
    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(run.Check("office/check_office.py", FileName("AWKWARD")), "");
}

TEST_P(Office, AFailingWriteLeavesTheOldFileAsItWas) {
    TTestExport run(GetParam(), "create table T (N)");
    // Random bytes hardly compress, so the 440000 bytes of the blobs stay large in the zipped file
    // and take many writes. Constant data would shrink to almost nothing.
    run.AddQuery("T", NumbersUpTo(1100, "randomblob(400)"));
    WriteFile(run.Folder / FileName("T"), "old");
    run.ExpectEveryFailingWriteToLeaveNoTrace();
}

// Besides the formats, the rows hold values that a cell could easily change: '=1+1' must not
// become a formula, and '_x0041_' looks like the escape by which XLSX writes the letter A.
TEST_P(Spreadsheet, TypedCellsAreShownInTheProjectsFormats) {
    TTestExport run(GetParam(),
                    "create table T (N number, M money, D timestamp, T time, B boolean, X varchar2(9));"
                    "insert into T values (1234567.125, -1234.5, '2024-02-09 15:04:05.250', '07:08:09', 1, '=1+1'),"
                    "  (123456789012345, 2, '1500-01-01 00:00:00', null, 0, ' a  b' || cast(x'FF' as text)),"
                    "  (1234567890123456, null, null, null, null, '_x0041_' || char(9) || 'c_X0041_')");
    run.AddTable("T");
    auto& options = run.Options<TOfficeWriterProperties>();
    options.CaptionProp.WriteCaptions = false;
    TDataWriterFormats& formats = options.DataFormats;
    formats.DecimalSeparator = u',';
    formats.DecimalThousandSeparator = u'.';
    formats.CurrencyDecimalSeparator = u'.';
    // A null character switches grouping off, so -1234.5 shows as -€1234.500 while the plain
    // number next to it is grouped.
    formats.CurrencyThousandSeparator = QChar();
    formats.CurrencyString = "€";
    formats.CurrencyDigits = 3;
    formats.DateTimeFormat = "d.MM.yy 'at' h:nn:ss.zzz AM/PM";
    formats.TimeFormat = "H:mm";
    formats.BooleanTrue = "yes";
    formats.NullValue = "-";
    ASSERT_TRUE(run.Run()) << run.Errors();
    // One string per row, with a bar between cells; quotes mark a text cell. 123456789012345 has
    // 15 digits and stays a number, but the 16 digits of the next row are more than a spreadsheet
    // number keeps, so they become text. "false" appears because only the word for true was set.
    EXPECT_EQ(run.Check("office/check_shown.py", FileName("T"),
                        {R"(1.234.567,125|-€1234.500|9.02.24 at 3:04:05.250 PM|7:08|"yes"|"=1+1")",
                         R"(123.456.789.012.345|€2.000|"1.01.00 at 12:00:00.000 AM"|"-"|"false"|" a  b�")",
                         R"("1.234.567.890.123.456"|"-"|"-"|"-"|"-"|"_x0041_)"
                         "\tc_X0041_\""}),
              "");
}

TEST_P(Spreadsheet, AFullSheetContinuesOnTheNext) {
    TTestExport run(GetParam(), "create table T (N)");
    // One row more than the 1048576 that a sheet can hold, so at least one has to move on.
    run.AddQuery("N", NumbersUpTo(1'048'577, "N"));
    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(run.Check("office/check_sheets.py", FileName("N")), "");
}

// Spreadsheet programs show a moment rounded, so what a text cuts would show as the next day, or the year 10000. A
// moment before March 1900 is text in XLS and XLSX, which shows it as their cells show the others.
TEST_P(AnySpreadsheet, AMomentHoldsOnlyWhatItsFormatShows) {
    // Pattern is the project's own notation and ExcelCode the same format as XLS takes it. Shown
    // lists the two late moments in the order of the inserts, and Early is the one before March
    // 1900.
    struct TCase {
        const char* Pattern;
        const char* ExcelCode;
        QStringList Shown;
        QString Early;
    };
    const TCase cases[] = {
        {"yyyy-MM-dd HH:nn:ss",
         "yyyy-mm-dd hh:mm:ss",
         {"1999-12-31 23:59:59", "9999-12-31 23:59:59"},
         "1900-02-28 23:59:59"},
        {"dd.MM.yyyy", "dd.mm.yyyy", {"31.12.1999", "31.12.9999"}, "28.02.1900"},
        {"dd.MM.yyyy HH:nn", "dd.mm.yyyy hh:mm", {"31.12.1999 23:59", "31.12.9999 23:59"}, "28.02.1900 23:59"},
        {"HH:nn:ss.zzz d.M.yyyy",
         "hh:mm:ss.000 d.m.yyyy",
         {"23:59:59.999 31.12.1999", "23:59:59.999 31.12.9999"},
         "23:59:59.999 28.2.1900"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Pattern);
        TTestExport run(GetParam(),
                        "create table T (M timestamp);"
                        "insert into T values ('1999-12-31 23:59:59.999999'), ('9999-12-31 23:59:59.9999'),"
                        "  ('1900-02-28 23:59:59.999999')");
        run.AddTable("T");
        // XLS takes its date format from its own options, the other two from the formats of the
        // project.
        if (GetParam() == TExportType::Excel) {
            run.Options<TExcelWriterProperties>().ExcelFormats.DateTimeFormat = test.ExcelCode;
        } else {
            run.Project.ExportOptions->DataFormats.DateTimeFormat = test.Pattern;
        }
        ASSERT_TRUE(run.Run()) << run.Errors();
        // Excel counts a 29 February 1900 that did not exist, so a day number before March 1900
        // can mean another date in another program. ODS stores the date itself, hence no quotes.
        const QString early = GetParam() == TExportType::ODS ? test.Early : u'"' + test.Early + u'"';
        EXPECT_EQ(
            run.Check("office/check_shown.py", FileName("T"), QStringList{R"("M")"} + test.Shown + QStringList{early}),
            "");
    }
}

// A line end in any spelling, in the caption too. XLS and XLSX also wrap a line that is wider than its column.
TEST_P(AnySpreadsheet, EveryLineOfACellShowsBelowTheOneBefore) {
    QString sql =
        "select 'one' as \"CAPTION\nHEAD\" union all select 'first' || char(10) || 'second'"
        " union all select 'alpha' || char(13, 10) || 'beta' || char(13) || 'gamma'";
    // The 30 words make a line of 200 characters, so the row needs height for the wrapped parts as
    // well as for the line after them.
    if (GetParam() != TExportType::ODS) {
        QStringList words;
        for (int number = 1; number <= 30; ++number)
            words << QString("word%1").arg(number);
        sql += " union all select '" + words.join(u' ') + "' || char(10) || 'last'";
    }
    sql += " union all select 'after'";
    TTestExport run(GetParam(), "create table T (N)");
    run.AddQuery("T", sql);
    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(run.Check("office/check_lines.py", FileName("T"), {sql}), "");

    if (GetParam() == TExportType::Excel) {  // a sheet that is carried over keeps the heights of its rows
        run.Project.DeleteExistingExportFiles = false;
        // With T still in the list the run would write its sheet again instead of carrying it
        // over. The new object goes into the same file by its name.
        run.Project.ExportTables.clear();
        run.AddQuery("U", "select 'other'").FileName = "T.xls";
        ASSERT_TRUE(run.Run()) << run.Errors();
        EXPECT_EQ(run.Check("office/check_lines.py", "T.xls", {sql}), "");
    }
}

// 0.30000000000000004 needs 17 digits and would turn into 0.3 with 15. 5e-324 is the smallest
// positive double, and -1.797e308 lies close to the other end of the range.
TEST_P(AnySpreadsheet, FloatingPointValuesAreExactNumbers) {
    TTestExport run(GetParam(),
                    "create table T (X binary_double);"
                    "insert into T values (0.30000000000000004), (3.141592653589793), (5e-324),"
                    "  (-1.797e308), (2.2250738585072014e-308), (123456.78901234567)");
    run.AddTable("T");
    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(run.Check("check_numbers.py", FileName("T"), {"select X from T"}), "");
}

// Up to the column AAA, where some are empty and have no cell.
TEST(XLSX, EveryRowAndCellNamesItsPlace) {
    TTestExport run(TExportType::XLSX, "create table T (N)");
    QStringList columns, gaps, captions, values, shownGaps;
    // Column 702 is ZZ, so 703 is AAA, the first with three letters.
    for (int number = 1; number <= 703; ++number) {
        // The gaps lie where the last letter starts over, such as Z and AA (26, 27) or AZ and BA
        // (52, 53). A reader that counted cells instead of using their addresses would shift the
        // values after a gap.
        const bool gap = number % 26 < 2 || number == 703;
        columns << QString("%1 as C%1").arg(number);
        gaps << (gap ? "null" : QString::number(number));
        captions << QString(R"("C%1")").arg(number);
        values << QString::number(number);
        shownGaps << (gap ? "" : QString::number(number));
    }
    run.AddQuery("WIDE", "select " + columns.join(", ") + " union all select " + gaps.join(", "));
    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(
        run.Check("office/check_shown.py", "WIDE.xlsx", {captions.join(u'|'), values.join(u'|'), shownGaps.join(u'|')}),
        "");
}

TEST(OfficeLimits, WhatAFormatCannotHoldFailsOnlyItsObject) {
    for (const TExportType type : {TExportType::XLSX, TExportType::Excel}) {
        TTestExport sheet(type, "create table T (N)");
        // Two UTF-16 units for the face.
        sheet.AddQuery("LONG", NumbersUpTo(9, "printf('%.*c', 32763 + N, 'x') || '😀' as NOTE"));
        sheet.AddQuery("NEXT", "select 1");
        EXPECT_FALSE(sheet.Run());
        // Row N has 32763 + N letters plus 2 units for the face: row 2 comes to exactly 32767 and
        // fits, row 3 has 32768. The comparison is exact, so NEXT must add no error.
        EXPECT_EQ(sheet.Errors(),
                  "Column 'NOTE', row 3: The text is longer than the 32767 characters that a cell can hold.");
        EXPECT_EQ(sheet.Folder.Files(), QStringList{"NEXT" + GetExportTypeFileExt(type)});
    }

    TTestExport docx(TExportType::DOCX, "create table T (N)");
    docx.AddQuery("WIDE", "select 1" + QString(", 1").repeated(63));
    // 65 columns and no rows: the limit applies even if there is no data to write. NEXT has 63,
    // the most that is allowed.
    docx.AddQuery("EMPTY", "select 1" + QString(", 1").repeated(64) + " where 0");
    docx.AddQuery("NEXT", "select 1" + QString(", 1").repeated(62));
    EXPECT_FALSE(docx.Run());
    EXPECT_THAT(docx.Errors(), testing::AllOf(HasText("The object has 64 columns; a table of MS Word 2007 holds 63."),
                                              HasText("65 columns")));
    EXPECT_EQ(docx.Folder.Files(), QStringList{"NEXT.docx"});
}

// The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, Office,
                         testing::Values(TExportType::XLSX, TExportType::ODS, TExportType::DOCX, TExportType::ODT),
                         NameOfType);
INSTANTIATE_TEST_SUITE_P(, Spreadsheet, testing::Values(TExportType::XLSX, TExportType::ODS), NameOfType);
// XLS takes part here but not in the Spreadsheet tests, whose typed cells and row limit are
// checked for XLSX and ODS.
INSTANTIATE_TEST_SUITE_P(, AnySpreadsheet, testing::Values(TExportType::XLSX, TExportType::ODS, TExportType::Excel),
                         NameOfType);

}  // namespace
