/*
 * Exports small tables and queries to CSV and compares the result with expected bytes, with the
 * answer of a Python reader, or with the exact text of a refusal. A test sets options and objects
 * on a TCSVExport, calls Run, and then looks at Errors and at the files in its folder. Options,
 * objects and files stay in place between two runs of one TCSVExport, so loops set anew what
 * differs and clear objects or files where the next check depends on it. The later tests derive a
 * format from the CSV writer, and try split files and files from before.
 */
#include <QFile>
#include <QRegularExpression>

#include "framework/CoreDataExport.h"
#include "platform/system/StringFunx.h"
#include "tests/support/TestExport.h"
#include "writers/flat/CSVDataWriter.h"

namespace {

struct TCSVExport : TTestExport {
    // Starts with captions and quoting on. A test that needs something else changes the options
    // after construction and before Run.
    explicit TCSVExport(const QString& script) : TTestExport(TExportType::CSV, script) {
        Options<TCSVWriterProperties>().TextProp = {.WriteCaptions = true, .QuoteText = true};
    }
};

// Five rows, so that splitting leaves a last part that is not full: 2 per file gives 2, 2 and 1
// rows, and 4 per file gives 4 and 1.
const char* const kNumbers = "create table T (N number); insert into T values (1), (2), (3), (4), (5)";

TEST(CSV, PythonReadsBackEveryAwkwardValue) {
    TCSVExport csv(AwkwardScript());
    csv.Project.ExportOptions->DataFormats.NullValue = "NULL";
    csv.AddTable("AWKWARD");
    ASSERT_TRUE(csv.Run()) << csv.Errors();
    // An empty answer from the script counts as agreement; whatever else it says shows up in the
    // failed comparison.
    EXPECT_EQ(csv.Check("flat/check_csv.py", "AWKWARD.csv"), "");
}

TEST(CSV, QuotesTextsAndWhateverElseHoldsADelimiter) {
    TCSVExport csv(
        "create table T (\"A'B\" varchar2(9), N number, M number, B blob);"
        "insert into T values ('it''s', 1.5, 2, x'AB'), (null, null, null, null)");
    csv.AddTable("T");
    auto& options = csv.Options<TCSVWriterProperties>();
    // The decimal comma is also the default column delimiter here, so 1.5 becomes the number text
    // 1,5 that a reader would split.
    options.DataFormats.DecimalSeparator = u',';
    options.DataFormats.NullValue = "n,a";
    options.TextProp.QuoteChar = u'\'';
    ASSERT_TRUE(csv.Run()) << csv.Errors();
    // The number 1,5 and the NULL text n,a are quoted for the comma that they hold, while 2 and
    // the bytes AB stay bare. The apostrophe in the caption A'B and in it's is doubled because it
    // is the qualifier.
    EXPECT_EQ(csv.Read("T.csv"), "'A''B','N','M','B'\r\n'it''s','1,5',2,AB\r\n'n,a','n,a','n,a','n,a'\r\n");

    // Assigning the whole struct also puts QuoteChar back to its default, so the apostrophe set
    // above does not carry over.
    options.TextProp = {.WriteCaptions = false, .QuoteText = false};
    options.ColumnDelimiter = "→";
    options.RowDelimiter = "\n";
    ASSERT_TRUE(csv.Run()) << csv.Errors();
    // With the arrow as delimiter the commas and the apostrophe mean nothing to a reader, so the
    // same row is written bare, and without a caption line.
    EXPECT_EQ(csv.Read("T.csv"), "it's→1,5→2→AB\nn,a→n,a→n,a→n,a\n");
}

// The text for NULL stays bare, so that an empty one is not taken for an empty text or bytes, unless a reader would
// split it.
TEST(CSV, TheTextForNullIsQuotedOnlyWhereItWouldBreakTheRow) {
    // Table T is never read: the query below supplies its own constants. The same holds for the
    // other tests that create a table with the single column N.
    TCSVExport csv("create table T (N)");
    auto& options = csv.Options<TCSVWriterProperties>();
    options.ColumnDelimiter = ";";
    // NULL, an empty text, a text and empty bytes side by side: a reader can tell the first from
    // the second and the fourth only by the missing quotes.
    const QString sql = "select null as N, '' as E, 'x' as V, x'' as B";
    csv.AddQuery("T", sql);
    for (const QString null : {"", "n", "a;b", "a\nb", "a\r\nb", "a\"b"}) {
        SCOPED_TRACE(null.toStdString());
        options.DataFormats.NullValue = null;
        ASSERT_TRUE(csv.Run()) << csv.Errors();
        // The script gets the query, the column delimiter, the qualifier and the text for NULL, in
        // this order; a test that changes the row delimiter adds it as the fifth argument.
        EXPECT_EQ(csv.Check("flat/check_csv.py", "T.csv", {sql, ";", "\"", null}), "");
        // The empty text and "n" are the two that stay bare. The longer ones hold a delimiter, a
        // line break or the qualifier, so this pattern does not fit them.
        if (null.size() <= 1) {
            EXPECT_EQ(csv.Read("T.csv"), "\"N\";\"E\";\"V\";\"B\"\r\n" + null.toUtf8() + ";\"\";\"x\";\"\"\r\n");
        }
    }
}

// A reader splits left to right at the first match, so a bare value that begins a delimiter which what follows it
// completes is quoted.
TEST(CSV, WithAQualifierABareValueThatMakesADelimiterWithTheOneAfterItIsQuoted) {
    // Each case holds the column delimiter, the row delimiter, the NULL text and the expected
    // file. In the first, a bare "a" before "aa" would give "aaa", where a reader matches at once
    // and finds an empty value; the last "a" stands before a line break and stays bare. In the
    // third, "x#" before "##" would end the row one character early, so there the last value is
    // the quoted one.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"aa", "\r\n", "a", "\"N\"aa\"V\"aa\"M\"\r\n\"a\"aa\"x\"aaa\r\n"},
        {"aba", "\r\n", "ab", "\"N\"aba\"V\"aba\"M\"\r\n\"ab\"aba\"x\"abaab\r\n"},
        {";", "##", "x#", "\"N\";\"V\";\"M\"##x#;\"x\";\"x#\"##"},
        // The row delimiter is met where it was written.
        {";", "#!", "x#", "\"N\";\"V\";\"M\"#!x#;\"x\";x##!"},
    };
    TCSVExport csv("create table T (N)");
    // NULL stands first and last, so one text is tried both before the column delimiter and before
    // the row delimiter.
    const QString sql = "select null as N, 'x' as V, null as M";
    csv.AddQuery("T", sql);
    auto& options = csv.Options<TCSVWriterProperties>();
    for (const auto& [columnDelimiter, rowDelimiter, null, written] : cases) {
        SCOPED_TRACE(Format("%s %s", columnDelimiter, null).toStdString());
        options.ColumnDelimiter = columnDelimiter;
        options.RowDelimiter = rowDelimiter;
        options.DataFormats.NullValue = null;
        ASSERT_TRUE(csv.Run()) << csv.Errors();
        EXPECT_EQ(csv.Read("T.csv"), written);
        EXPECT_EQ(csv.Check("flat/check_csv.py", "T.csv", {sql, columnDelimiter, "\"", null, rowDelimiter}), "");
    }
}

// Without a qualifier a reader takes every delimiter and line break for the file's own.
TEST(CSV, EachValueReadsBackAsItWasOrIsRefusedWithoutAQualifier) {
    // Each case holds the object's name, an SQL expression and what the refusal names; a null
    // pointer means that the value is accepted without a qualifier too. CR followed by LF is
    // reported by its first character, U+000D.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"DELIMITER", "'a;b'", "the column delimiter ';' (U+003B)"},
        {"CR", "'a' || char(13) || 'b'", "a line break (U+000D)"},
        {"LF", "'a' || char(10) || 'b'", "a line break (U+000A)"},
        {"CRLF", "'a' || char(13, 10) || 'b'", "a line break (U+000D)"},
        {"QUALIFIER", R"('"a""b')", nullptr},
        {"PLAIN", "'a,b c'''", nullptr},
    };
    for (const QString qualifier : {"\"", ""}) {
        SCOPED_TRACE(qualifier.toStdString());
        TCSVExport csv("create table T (N)");
        auto& options = csv.Options<TCSVWriterProperties>();
        options.ColumnDelimiter = ";";
        options.TextProp.QuoteText = !qualifier.isEmpty();
        // The tested value stands in the second row, after a harmless one, which is why the
        // expected message says row 2.
        const auto sql = [](const char* value) {
            return QString("select 1 as N, 'x' as V union all select 2, ") + value;
        };
        for (const auto& [name, value, refused] : cases)
            csv.AddQuery(name, sql(value));
        // The result is not checked here, as it depends on the qualifier: without one some objects
        // fail while others succeed. Each object is judged by its own file below.
        csv.Run();
        for (const auto& [name, value, refused] : cases) {
            SCOPED_TRACE(name);
            const QString file = name + QString(".csv");
            // With quoting on, the same values have to be readable, so a reason for refusal counts
            // only for the empty qualifier.
            if (refused && qualifier.isEmpty()) {
                EXPECT_THAT(
                    csv.Errors(),
                    HasText(Format("Column 'V', row 2: Without a text qualifier a value cannot hold %s.", refused)));
                EXPECT_FALSE(csv.Folder.Files().contains(file));
            } else {
                EXPECT_EQ(csv.Check("flat/check_csv.py", file, {sql(value), ";", qualifier}), "");
            }
        }
    }
}

// A reader splits left to right at the first match, so a delimiter that a value makes with what is beside it comes
// before the written one, or is longer where that one begins.
TEST(CSV, WithoutAQualifierARowSplitsIntoExactlyItsValuesBesideDelimitersOfSeveralCharacters) {
    const QString ends = "cannot end so that, with what follows, it makes the";
    const QString begins = "cannot begin so that, with what comes before, it makes the";
    // Each case holds the two delimiters, the values of the second row and the expected refusal,
    // empty where the row is accepted. In the first, x| before || gives x|||y, which a reader
    // splits into x and |y. In the accepted x|||y| the value begins with the bar instead, and the
    // first match is the written delimiter.
    const std::tuple<const char*, const char*, const char*, QString> cases[] = {
        {"||", "\r\n", "'x|', 'y'",
         "Column 'U', row 2: Without a text qualifier a value " + ends + " column delimiter '||' (U+007C U+007C)."},
        {",", "##", "'x', 'y#'",
         "Column 'V', row 2: Without a text qualifier a value " + ends + " row delimiter '##' (U+0023 U+0023)."},
        {",", "##", "'x', null",
         "Column 'V', row 2: Without a text qualifier a value " + ends + " row delimiter '##' (U+0023 U+0023)."},
        // A reader that takes the column delimiter first where both begin would split every row delimiter.
        {"#", "#!", "'x', '!y'",
         "Without a text qualifier the row delimiter '#!' (U+0023 U+0021) cannot begin with the column delimiter '#' "
         "(U+0023)."},
        {"|", "||", "'x', ''",
         "Without a text qualifier the row delimiter '||' (U+007C U+007C) cannot begin with the column delimiter '|' "
         "(U+007C)."},
        // Read first into rows, the row delimiter would begin in the column delimiter.
        {",#", "##", "'x', '#y'",
         "Column 'V', row 2: Without a text qualifier a value " + begins + " row delimiter '##' (U+0023 U+0023)."},
        // A reader has passed the written delimiter before it meets what it makes with the value after it.
        {"||", "\r\n", "'x', '|y|'", {}},
        {",", "##", "'#x', 'y'", {}},
        {",#", "##", "'#x', 'y'", {}},
    };
    TCSVExport csv("create table T (N)");
    auto& options = csv.Options<TCSVWriterProperties>();
    options.TextProp.QuoteText = false;
    // The NULL text is itself half of the row delimiter ##, so a NULL at the end of a row is
    // refused just as the text y# is.
    options.DataFormats.NullValue = "#";
    // The refused cases come before the accepted ones, and that order matters: nothing removes
    // T.csv between cases, so a refused case placed after an accepted one could find the earlier
    // file.
    for (const auto& [columnDelimiter, rowDelimiter, row, refused] : cases) {
        SCOPED_TRACE(columnDelimiter + QString(" ") + row);
        options.ColumnDelimiter = columnDelimiter;
        options.RowDelimiter = rowDelimiter;
        // The harmless first row puts a row delimiter in front of the tested row, so that a first
        // value such as #x is also tried for what it makes with the characters before it.
        const QString sql = QString("select 'a' as U, 'b' as V union all select ") + row;
        csv.Project.ExportTables.clear();
        csv.AddQuery("T", sql);
        EXPECT_EQ(csv.Run(), refused.isEmpty());
        if (refused.isEmpty()) {
            EXPECT_EQ(csv.Check("flat/check_csv.py", "T.csv", {sql, columnDelimiter, "", "#", rowDelimiter}), "");
        } else {
            // The whole text is compared, so a second message would fail the test. Where the
            // delimiters themselves are at fault, the message names no column or row.
            EXPECT_EQ(csv.Errors(), refused);
            EXPECT_FALSE(csv.Folder.Files().contains("T.csv"));
        }
    }
}

// Before anything is written. An object of one column writes no column delimiter, but a reader that is given one
// still takes it where it begins the row delimiter.
TEST(CSV, DelimitersThatNoReaderCanTellApartAreRefused) {
    // The placeholders take a delimiter as the messages show it: in quotes with its code points,
    // or by code points alone where it holds a control character.
    const QString holds = "Without a text qualifier the column delimiter %s cannot hold the row delimiter %s.";
    const QString begins = "Without a text qualifier the row delimiter %s cannot begin with the column delimiter %s.";
    const QString rowBegins = "The row delimiter %s cannot begin with the column delimiter %s.";
    const QString columnBegins = "The column delimiter %s cannot begin with the row delimiter %s.";
    const QString columnHolds = "The column delimiter %s cannot hold the row delimiter %s.";
    const QString columnEnds = "The column delimiter %s cannot end with %s, which begins the row delimiter %s.";
    const QString qualifierIn = "The %s delimiter %s cannot hold the text qualifier '\"' (U+0022).";
    // Each case holds the column delimiter, the row delimiter, whether texts are quoted, and the
    // refusals for the object of two columns and for that of one; empty means accepted. The two
    // differ where the harm needs a written column delimiter. With ",\n" and "\n,", for instance,
    // two column delimiters around an empty NULL give ",\n,\n", in which a reader finds the row
    // delimiter "\n,".
    const std::tuple<const char*, const char*, bool, QString, QString> cases[] = {
        {"", "\r\n", true, "The column delimiter is empty.", {}},
        {";", "", true, "The row delimiter is empty.", "The row delimiter is empty."},
        {"\r\n", "\n", false, Format(holds, "(U+000D U+000A)", "(U+000A)"), {}},
        {"ab", "b", false, Format(holds, "'ab' (U+0061 U+0062)", "'b' (U+0062)"), {}},
        {"##", "#", false, Format(holds, "'##' (U+0023 U+0023)", "'#' (U+0023)"), {}},
        {"#", "#", false, Format(holds, "'#' (U+0023)", "'#' (U+0023)"),
         Format(begins, "'#' (U+0023)", "'#' (U+0023)")},
        {"a", "ab", false, Format(begins, "'ab' (U+0061 U+0062)", "'a' (U+0061)"),
         Format(begins, "'ab' (U+0061 U+0062)", "'a' (U+0061)")},
        // A reader meets the row delimiter first.
        {"!", "#!", false, {}, {}},
        // Quoted values do not tell a reader which delimiter follows them where one begins with the other.
        {",", ",", true, Format(rowBegins, "',' (U+002C)", "',' (U+002C)"),
         Format(rowBegins, "',' (U+002C)", "',' (U+002C)")},
        {"\r\n", "\r\n", true, Format(rowBegins, "(U+000D U+000A)", "(U+000D U+000A)"),
         Format(rowBegins, "(U+000D U+000A)", "(U+000D U+000A)")},
        {"#", "##", true, Format(rowBegins, "'##' (U+0023 U+0023)", "'#' (U+0023)"),
         Format(rowBegins, "'##' (U+0023 U+0023)", "'#' (U+0023)")},
        {"\n", "\n\n", true, Format(rowBegins, "(U+000A U+000A)", "(U+000A)"),
         Format(rowBegins, "(U+000A U+000A)", "(U+000A)")},
        {"  ", " ", true, Format(columnBegins, "'  ' (U+0020 U+0020)", "' ' (U+0020)"),
         Format(columnBegins, "'  ' (U+0020 U+0020)", "' ' (U+0020)")},
        {"##", "#", true, Format(columnBegins, "'##' (U+0023 U+0023)", "'#' (U+0023)"),
         Format(columnBegins, "'##' (U+0023 U+0023)", "'#' (U+0023)")},
        {"!", "#!", true, {}, {}},
        {"#", "\r\n", true, {}, {}},
        // Nor do they keep a reader that finds the rows first from ending one inside a column delimiter.
        {";\n", "\n", true, Format(columnHolds, "(U+003B U+000A)", "(U+000A)"), {}},
        {",\n", "\n,", true, Format(columnEnds, "(U+002C U+000A)", "(U+000A)", "(U+000A U+002C)"), {}},
        {"|\r", "\r\n", true, Format(columnEnds, "(U+007C U+000D)", "(U+000D)", "(U+000D U+000A)"), {}},
        // A reader finds a row delimiter before a column delimiter that begins inside it.
        {"\n", "\r\n\r", true, {}, {}},
        {";\r", "\n;", true, {}, {}},
        {"\"", "\r\n", true, Format(qualifierIn, "column", "'\"' (U+0022)"),
         Format(qualifierIn, "column", "'\"' (U+0022)")},
        {",", "\"\n", true, Format(qualifierIn, "row", "(U+0022 U+000A)"),
         Format(qualifierIn, "row", "(U+0022 U+000A)")},
    };
    TCSVExport csv("create table T (N)");
    auto& options = csv.Options<TCSVWriterProperties>();
    // The last value is a NULL, so the second row ends in a bare empty text right after a column
    // delimiter even when quoting is on.
    const QString two = "select 'p' as U, 'q' as V union all select 'r', null";
    const QString one = "select 'p' as U union all select 'r'";
    csv.AddQuery("TWO", two);
    csv.AddQuery("ONE", one);
    for (const auto& [columnDelimiter, rowDelimiter, quoted, twoRefused, oneRefused] : cases) {
        SCOPED_TRACE(Format("%s %s %d", columnDelimiter, rowDelimiter, quoted).toStdString());
        options.ColumnDelimiter = columnDelimiter;
        options.RowDelimiter = rowDelimiter;
        options.TextProp.QuoteText = quoted;
        // The folder is shared by all cases, so both files go first; otherwise a file from an
        // earlier case would pass for one that this run wrote.
        for (const char* file : {"TWO.csv", "ONE.csv"})
            QFile::remove(csv.Folder / file);
        EXPECT_EQ(csv.Run(), twoRefused.isEmpty() && oneRefused.isEmpty());
        // The filter drops the empty entries, which leaves no line, one line or two. TWO comes
        // before ONE, in the order in which the objects were added.
        EXPECT_EQ(csv.Errors(), (QStringList{twoRefused, oneRefused}.filter(QRegularExpression("."))).join(u'\n'));
        for (const auto& [name, sql, refused] :
             {std::tuple("TWO", two, twoRefused), std::tuple("ONE", one, oneRefused)}) {
            const QString file = name + QString(".csv");
            // The objects succeed or fail separately: with "\r\n" and "\n" unquoted, TWO is
            // refused and ONE is still written.
            EXPECT_EQ(csv.Folder.Files().contains(file), refused.isEmpty()) << name;
            if (refused.isEmpty()) {
                EXPECT_EQ(
                    csv.Check("flat/check_csv.py", file, {sql, columnDelimiter, quoted ? "\"" : "", "", rowDelimiter}),
                    "")
                    << name;
            }
        }
    }
}

// It writes no column delimiter, but a reader that is given one splits a value there.
TEST(CSV, AValueOfAnObjectOfOneColumnThatHoldsTheColumnDelimiterIsQuotedOrRefused) {
    TCSVExport csv("create table T (N)");
    const QString sql = "select 'a,b' as A union all select null";
    csv.AddQuery("T", sql);
    auto& options = csv.Options<TCSVWriterProperties>();
    // The NULL text holds the comma as well, so both rows have to be quoted although no column
    // delimiter is written.
    options.DataFormats.NullValue = "n,a";
    ASSERT_TRUE(csv.Run()) << csv.Errors();
    EXPECT_EQ(csv.Read("T.csv"), "\"A\"\r\n\"a,b\"\r\n\"n,a\"\r\n");
    EXPECT_EQ(csv.Check("flat/check_csv.py", "T.csv", {sql, ",", "\"", "n,a"}), "");

    options.TextProp.QuoteText = false;
    // The file of the successful run would otherwise still be there and defeat the last check.
    QFile::remove(csv.Folder / "T.csv");
    EXPECT_FALSE(csv.Run());
    // One message for the first row; the NULL in the second row, whose text holds a comma too,
    // adds none.
    EXPECT_EQ(csv.Errors(),
              "Column 'A', row 1: Without a text qualifier a value cannot hold the column delimiter ',' (U+002C).");
    EXPECT_FALSE(csv.Folder.Files().contains("T.csv"));
}

// A project file is read with the rule for every value that cannot be taken.
TEST(CSV, AnEmptyDelimiterInAProjectFileKeepsTheDelimiterWithAWarning) {
    TProjectInfo project;
    // Both spellings of an empty element are tried. The options stand before the export type and
    // are still read as CSV options.
    project.LoadFromXML(
        "<Root><ExportOptions><ColumnDelimiter/><RowDelimiter></RowDelimiter></ExportOptions>"
        "<ExportType>CSV</ExportType></Root>");
    EXPECT_EQ(project.ExportOptionsAs<TCSVWriterProperties>().ColumnDelimiter, ",");
    EXPECT_EQ(project.ExportOptionsAs<TCSVWriterProperties>().RowDelimiter, "\r\n");
    // The kept line break appears as visible symbols, since the real characters would break up the
    // warning.
    EXPECT_EQ(project.LoadWarnings(),
              QStringList({R"(The element "ExportOptions/ColumnDelimiter" holds "", which is empty; "," is kept.)",
                           R"(The element "ExportOptions/RowDelimiter" holds "", which is empty; "␍␊" is kept.)"}));
}

TEST(CSV, WithoutAQualifierTheDelimiterIsFoundInNamesAndAcrossPiecesOfAValue) {
    TCSVExport csv("create table T (N)");
    auto& options = csv.Options<TCSVWriterProperties>();
    options.TextProp.QuoteText = false;
    options.ColumnDelimiter = "\t";
    csv.AddQuery("NAME", "select 1 as \"a\tb\", 2 as B");
    EXPECT_FALSE(csv.Run());
    // The message names a column but no row, because the tab is in the caption and not in a value.
    EXPECT_EQ(csv.Errors(),
              "Column 'a\tb': Without a text qualifier a column name cannot hold the column delimiter (U+0009).");

    options.ColumnDelimiter = "||";
    csv.Project.ExportTables.clear();
    // The caption a| followed by the delimiter || gives a|||, so a reader would cut the name down
    // to a.
    csv.AddQuery("NAME", "select 1 as \"a|\", 2 as B");
    EXPECT_FALSE(csv.Run());
    EXPECT_EQ(csv.Errors(),
              "Column 'a|': Without a text qualifier a column name cannot end so that, with what follows, it makes the "
              "column delimiter '||' (U+007C U+007C).");

    // The hexadecimal text of a long value comes in pieces of 65536 digits.
    options.ColumnDelimiter = "AB";
    csv.Project.ExportTables.clear();
    // The value has 32769 bytes, thus 65538 digits: 65534 zeros and then 0ABC. The A is the last
    // digit of the first piece and the B the first of the second, so a search within single pieces
    // would miss the delimiter.
    csv.AddQuery("PIECES", "select cast(zeroblob(32767) || x'0ABC' as blob) as B, 1 as C");
    EXPECT_FALSE(csv.Run());
    EXPECT_EQ(
        csv.Errors(),
        "Column 'B', row 1: Without a text qualifier a value cannot hold the column delimiter 'AB' (U+0041 U+0042).");
}

// A format built on the CSV writer without copying its options: a title line above the table.
struct TTitledCSVProperties : TAssignableProperties<TTitledCSVProperties, TCSVWriterProperties> {
    QString Title;

    // This override replaces the inherited one, so it has to call it, or the CSV options would be
    // missing from the list.
    void Publish(TPropertyList& list) override {
        TCSVWriterProperties::Publish(list);
        list("Title", Title);
    }
};

class TTitledCSVDataWriter : public TCSVDataWriter {
public:
    // Hands its own options object to the base class, so that the inherited code and this class
    // work on the same object instead of two.
    TTitledCSVDataWriter() : TCSVDataWriter(std::make_unique<TTitledCSVProperties>()) {}

    // The narrower return type gives callers access to Title, while code that knows only the base
    // class reaches the same object through the virtual call.
    TTitledCSVProperties& Properties() override { return PropertiesAs<TTitledCSVProperties>(); }

private:
    void BeginTable() override {
        // The title has to go out before the inherited BeginTable, which writes the captions. It
        // is written as it is, without qualifier, and ends with the row delimiter of the options.
        Out().Write((Properties().Title + Properties().RowDelimiter).toStdString());
        TCSVDataWriter::BeginTable();
    }
};

// Assign would copy only the CSV options of these, and so the factory refuses them.
struct TSlicedProperties : TCSVWriterProperties {
    // Unlike the struct above, this one derives directly and not through TAssignableProperties,
    // which is what the second assertion below depends on.
    QString Title;
};

// Checked while compiling: if either kind of options were judged wrongly, the tests would not
// build.
static_assert(IsWholeAssignable<TTitledCSVProperties>);
static_assert(!IsWholeAssignable<TSlicedProperties>);

// Each option of the project, the CSV writer's and its own, reaches the file, as the engine hands them on.
TEST(CSV, AFormatBuiltOnTheWriterWritesEveryOptionOfItsProject) {
    TTestDatabase database("create table T (S varchar2(9), N number); insert into T values ('a;b', 1.5), (null, 2)");
    // Held through the base type, so that Assign below receives no hint at compile time that there
    // is a Title to copy.
    const std::unique_ptr<TDataWriterProperties> project = std::make_unique<TTitledCSVProperties>();
    // Refers to the same object as the pointer, so what is set here is what Assign reads.
    auto& options = dynamic_cast<TTitledCSVProperties&>(*project);
    options.Title = "Orders";
    options.ColumnDelimiter = ";";
    options.RowDelimiter = "\n";
    options.TextProp = {.WriteCaptions = true, .QuoteText = true, .QuoteChar = u'\''};
    options.DataFormats.DecimalSeparator = u',';
    options.DataFormats.NullValue = "-";

    TTitledCSVDataWriter writer;
    writer.Properties().Assign(*project);
    const TTempFolder folder;
    // Assigns just the part that holds the file name and the leave to replace it; the options that
    // Assign has copied stay as they are.
    static_cast<IFileWritable&>(writer.Properties()) = {folder / "T.csv", true};
    TCoreDataExport(writer).Execute(database.OpenQuery("select * from T"));
    // Each piece of the output shows an option that arrived: the title line, the apostrophes, the
    // semicolon, the decimal comma and the dash for NULL. The number 1,5 stays bare because the
    // comma is no delimiter here.
    EXPECT_EQ(ReadFile(folder / "T.csv"), "Orders\n'S';'N'\n'a;b';1,5\n-;2\n");
}

TEST(WriterRules, SplitFilesAreCompleteAndGoIntoANewFolder) {
    TCSVExport csv(kNumbers);
    TExportedObjectInfo& table = csv.AddTable("T");
    // The folder does not exist yet and has a dot in its name, so the part number must go before
    // the dot of the file name and not before the one in the path.
    table.FileName = csv.Folder / "a.b/c/T.csv";
    table.UseMultipleFiles = true;
    table.RecordsPerFile = 2;
    ASSERT_TRUE(csv.Run()) << csv.Errors();
    EXPECT_EQ(csv.Folder.Files(), (QStringList{"a.b/c/T.csv", "a.b/c/T_2.csv", "a.b/c/T_3.csv"}));
    // Each part repeats the caption line and can be read alone. The first part keeps the plain
    // name, and numbering starts with _2.
    EXPECT_EQ(csv.Read("a.b/c/T_2.csv"), "\"N\"\r\n3\r\n4\r\n");
    EXPECT_EQ(csv.Read("a.b/c/T_3.csv"), "\"N\"\r\n5\r\n");
}

TEST(WriterRules, AnExistingFileIsReplacedOnlyWhenAsked) {
    TCSVExport csv(kNumbers);
    csv.Project.DeleteExistingExportFiles = false;
    TExportedObjectInfo& table = csv.AddTable("T");
    table.UseMultipleFiles = true;
    table.RecordsPerFile = 4;
    WriteFile(csv.Folder / "T_2.csv", "old");
    EXPECT_FALSE(csv.Run());
    EXPECT_THAT(csv.Errors(), testing::AllOf(HasText("T_2.csv"), HasText("Delete files if exist")));
    // The conflict lies in the second part, yet T.csv is not left behind either: the object's
    // files appear together or not at all.
    EXPECT_EQ(csv.Folder.Files(), QStringList{"T_2.csv"});
    EXPECT_EQ(csv.Read("T_2.csv"), "old");

    // A part after the last that the export writes.
    QFile::rename(csv.Folder / "T_2.csv", csv.Folder / "T_3.csv");
    // Five rows at 4 per file end with T_2.csv, so the export would never write to T_3.csv itself;
    // it fails because the old file would look like its third part.
    EXPECT_FALSE(csv.Run());
    EXPECT_EQ(csv.Errors(), Format("The file '%s' is there from before, and a reader would take it for a part of this "
                                   "export, which ends with '%s'. To delete it, turn on \"Delete files if exist\".",
                                   csv.Folder / "T_3.csv", csv.Folder / "T_2.csv"));
    EXPECT_EQ(csv.Folder.Files(), QStringList{"T_3.csv"});

    // The project's own setting is still off, so the object's setting is enough to allow the
    // deletion.
    table.DropExistingFile = true;
    EXPECT_TRUE(csv.Run());
    // T_3.csv is gone although no new part took its place.
    EXPECT_EQ(csv.Folder.Files(), (QStringList{"T.csv", "T_2.csv"}));
    EXPECT_EQ(csv.Read("T_2.csv"), "\"N\"\r\n5\r\n");
}

TEST(WriterRules, AFailingWriteLeavesEveryOldFileAsItWas) {
    TCSVExport csv(kNumbers);
    // Each row carries 200000 hexadecimal digits, about a million in all, so that the three parts
    // take far more writing than the few bytes of kNumbers would.
    TExportedObjectInfo& query = csv.AddQuery("T", "select N, hex(zeroblob(100000)) from T");
    query.UseMultipleFiles = true;
    query.RecordsPerFile = 2;
    // Old files stand under the first and third names but not under the second, so the export both
    // replaces files and creates one.
    WriteFile(csv.Folder / "T.csv", "first");
    WriteFile(csv.Folder / "T_3.csv", "third");
    csv.ExpectEveryFailingWriteToLeaveNoTrace();
}

}  // namespace
