/*
 * Exports small SQLite tables as fixed-width text, XML, HTML and RTF, then compares the files with
 * expected bytes or hands them to a checking script or xmllint. A test builds a TTestExport from a
 * format and an SQL script, adds tables or queries, sets the writer's options and calls Run()
 * before it reads anything back. Options and objects stay in place between runs, so a later Run()
 * in the same test starts from the settings of the one before.
 */
#include "tests/support/TestExport.h"
#include "writers/flat/HtmlWriterProperties.h"
#include "writers/flat/RtfWriterProperties.h"
#include "writers/flat/TextFileWriterProperties.h"
#include "writers/flat/XMLWriterProperties.h"

using testing::AllOf;
using testing::Not;

namespace {

// Red sits in the lowest byte of a colour: 0x0000FF comes out as #FF0000 in HTML, and kBlue,
// 0xFF0000, as #0000FF.
const TFont kRedFont{.Name = "Courier New", .Size = 14, .Style = fsBold | fsStrikeOut, .Color = 0x0000FF};
constexpr TColor kBlue = 0xFF0000;

// Needs a finished run with the schema switched on, as the .xsd and the .xml must share the base
// name. The prefix keeps the result non-empty even if xmllint fails without a message.
QString ValidationErrors(const TTestExport& xml, const QString& baseName) {
    const QString path = xml.Folder / baseName;
    const TProgramResult result = RunProgram("xmllint", {"--noout", "--schema", path + ".xsd", path + ".xml"});
    return result.ExitCode == 0 ? QString() : "invalid: " + QString::fromUtf8(result.Errors);
}

// Widths count code points, so 'ä😀' takes 2 of the 5 places that "a b c" needs. Each line end, CR
// LF included, becomes one space, and the caption widens LONGNAME from 3 to 8.
TEST(FixedText, AColumnIsAsWideAsItsDefaultOrItsLongestValue) {
    TTestExport text(TExportType::Text,
                     "create table T (A varchar2(2), LONGNAME varchar2(3), C varchar2(4));"
                     "insert into T values ('ä😀', null, 'x'), ('a' || char(13, 10) || 'b' || char(10) || 'c',"
                     "                      char(7) || cast(x'FF' as text), '')");
    text.AddTable("T");
    auto& options = text.Options<TTextFileWriterProperties>();
    options.TextProp.WriteCaptions = true;
    ASSERT_TRUE(text.Run()) << text.Errors();
    EXPECT_EQ(text.Read("T.txt"),
              "A     LONGNAME C   \r\n"
              "ä😀             x   \r\n"
              "a b c ␇\uFFFD           \r\n");

    // Without its caption LONGNAME shrinks to 4, the width of its longest quoted value. Quotes
    // also tell null, which stays blank, from an empty text, which is written as two quotes.
    options.TextProp = {.WriteCaptions = false, .QuoteText = true};
    options.ColumnSpacing = 0;
    options.RowDelimiter = "\n";
    ASSERT_TRUE(text.Run()) << text.Errors();
    EXPECT_EQ(text.Read("T.txt"), "\"ä😀\"       \"x\" \n\"a b c\"\"␇\uFFFD\"\"\"  \n");
}

TEST(FixedText, TheUsersWidthsCutTextsButNeverNumbersOrDates) {
    TTestExport text(TExportType::Text,
                     "create table T (A varchar2(9), SKIPPED number, N number, D date);"
                     "insert into T values ('Größe', 0, 12, null), ('a', 0, 1234, '2024-01-02 03:04:05')");
    TExportedObjectInfo& table = text.AddTable("T");
    table.TextAllowUserDefinedWidths = true;
    // The numbers are the first position, counted from 1, and the width: N fills 4 to 7 and D 9 to
    // 27, with a blank at 8. SKIPPED would overlap N, but an unselected field takes no space.
    table.Fields = {{"A", true, 1, 3}, {"SKIPPED", false, 4, 9}, {"N", true, 4, 4}, {"D", true, 9, 19}};
    ASSERT_TRUE(text.Run()) << text.Errors();
    EXPECT_EQ(text.Read("T.txt"), "Grö12" + QByteArray(22, ' ') + "\r\na  1234 2024-01-02 03:04:05\r\n");

    // 1234 needs 4 places and the date 19, so one place less is an error at row 2 and not a cut
    // value. A ends at 3, where N must not start yet.
    const std::pair<TExportFieldList, const char*> refusals[] = {
        {{{"N", true, 1, 3}}, "Column 'N', row 2"},
        {{{"D", true, 1, 18}}, "Column 'D', row 2"},
        {{{"A", true, 1, 3}, {"N", true, 3, 4}}, "Field 'N' overlaps with previous field 'A'."},
        {{{"A", true, 0, 0}}, "'A' has no position"},
    };
    for (const auto& [fields, error] : refusals) {
        table.Fields = fields;
        EXPECT_FALSE(text.Run());
        EXPECT_THAT(text.Errors(), HasText(error));
    }
}

TEST(XML, EveryOfferedEncodingKeepsEveryValueAndIsValid) {
    // Some Japanese encodings put the yen sign and the overline at the byte values of backslash
    // and tilde, so these four characters are easily confused there.
    TTestExport xml(TExportType::XML, AwkwardScript() + "update AWKWARD set LONGTEXT = '\\~¥‾' where ID = 1");
    xml.AddTable("AWKWARD");
    auto& options = xml.Options<TXMLWriterProperties>();
    options.CenerateXsd = options.EnableEncodingAttr = true;
    for (const QString& encoding : GetXMLEncodingList()) {
        options.EncodingAttr = encoding;
        ASSERT_TRUE(xml.Run()) << xml.Errors();
        EXPECT_EQ(xml.Check("flat/check_xml.py", "AWKWARD.xml"), "") << encoding;
    }
    // Reads what the last pass of the loop left, so cp1251 must stay the last encoding in the
    // list. That encoding has no ö or ß, which become character references, while Cyrillic letters
    // stay single bytes.
    EXPECT_THAT(xml.Read("AWKWARD.xml"),
                AllOf(HasText("encoding=\"cp1251\""), HasText("Gr&#246;&#223;e \xF1\xF0\xEE\xF7\xED\xEE")));

    // The last name begins like a real encoding but holds a quote and the end mark of the XML
    // declaration, so the name has to match as a whole.
    for (const char* unknown : {"klingon", "", "latin1\"?><x"}) {
        options.EncodingAttr = unknown;
        EXPECT_FALSE(xml.Run());
        EXPECT_THAT(xml.Errors(), HasText("is unknown"));
    }
}

TEST(XML, NamesAreLegalAndTheSchemaHasTheTypesThatTheFormatsAllow) {
    TTestExport xml(TExportType::XML,
                    "create table T (\"A B\" number(5), \"A#B\" number(5), \"1ж\" date, \"xml:µ\" number);"
                    "insert into T values (1, 1000, '2024-01-02 03:04:05', 1.5), (null, 1, null, 'stray')");
    xml.AddTable("T");
    auto& options = xml.Options<TXMLWriterProperties>();
    options.CenerateXsd = options.EnableEncodingAttr = true;
    // "1,000" is not a legal xs:integer, nor 'stray' a legal xs:decimal, so a schema that went by
    // the declared column types alone would reject the document.
    options.DataFormats.DecimalThousandSeparator = u',';
    options.DataFormats.DateTimeFormat = "YYYY-MM-DDTHH:mm:ss";
    options.DataFormats.NullValue = "<none>";
    ASSERT_TRUE(xml.Run()) << xml.Errors();
    EXPECT_EQ(ValidationErrors(xml, "T"), "");
    // "A B" and "A#B" both turn into A_B, so the second gets a number. A leading digit or "xml"
    // gets an underscore in front.
    EXPECT_THAT(xml.Read("T.xml"), AllOf(HasText("<A_B>&lt;none&gt;</A_B>"), HasText("<A_B_1>1,000</A_B_1>"),
                                         HasText("<_1_x0436_>"), HasText("<_xml__>")));
    EXPECT_THAT(xml.Read("T.xsd"), AllOf(HasText("xs:integer"), HasText("xs:dateTime"), Not(HasText("xs:decimal"))));
}

TEST(XML, TheSingleFileHoldsTheCompletedTablesOnly) {
    TTestExport xml(TExportType::XML, AwkwardScript());
    xml.Project.UseSingleExportFile = true;
    xml.Options<TXMLWriterProperties>().CenerateXsd = true;
    xml.AddQuery("Q", "select 1 as A");
    // In SQLite abs() fails on the smallest 64-bit integer, so this query can break off after rows
    // of 199998 characters each. Nothing of it may stay in the shared file, while the objects
    // before and after it do.
    xml.AddQuery("LATE", "select hex(zeroblob(99999)), abs(NUM - (ID = 7)) from AWKWARD");
    xml.AddQuery("Q", "select 2 as B");
    xml.AddTable("AWKWARD");
    EXPECT_FALSE(xml.Run());
    EXPECT_EQ(xml.Folder.Files(), (QStringList{"all.xml", "all.xsd"}));
    EXPECT_EQ(xml.Check("flat/check_xml.py", "all.xml"), "");
    EXPECT_THAT(xml.Read("all.xml"), AllOf(HasText("<Q>"), HasText("<Q_1>"), Not(HasText("LATE"))));
}

TEST(HTML, KeepsEveryValueAndHasItsFontsAndColours) {
    TTestExport html(TExportType::HTML, AwkwardScript());
    html.AddTable("AWKWARD");
    auto& options = html.Options<THtmlWriterProperties>();
    options.CaptionFont = kRedFont;
    options.BgCaptionColor = kBlue;
    // Inside a style element this text would end the element early, hence the count of one end tag
    // below.
    options.Font.Name = "</style>";
    ASSERT_TRUE(html.Run()) << html.Errors();
    EXPECT_EQ(html.Check("flat/check_html.py", "AWKWARD.html"), "");
    EXPECT_THAT(html.Read("AWKWARD.html"),
                HasText("th { font-family: \"Courier New\", sans-serif; font-size: 14pt; font-weight: bold; "
                        "color: #FF0000; background: #0000FF; text-decoration: line-through; }"));
    EXPECT_EQ(html.Read("AWKWARD.html").count("</style>"), 1);
}

// Also those that XML allows: the document would not be valid HTML.
TEST(HTML, ShowsTheCharactersThatItForbids) {
    // 127 has a visible symbol. The controls 128, 133 and 159 and the noncharacters 64976
    // (U+FDD0), 65535 and 131070 (U+1FFFE) become U+FFFD, while 160 and 8232 are kept.
    const QString sql = "select 'a' || char(127, 128, 133, 159, 160, 8232, 64976, 65535, 131070) || 'b' as ODD";
    TTestExport html(TExportType::HTML, "create table T (N)");
    html.AddQuery("ODD", sql);
    ASSERT_TRUE(html.Run()) << html.Errors();
    EXPECT_EQ(html.Check("flat/check_html.py", "ODD.html", {sql}), "");
    EXPECT_THAT(html.Read("ODD.html"), HasText("<td>a\u2421\uFFFD\uFFFD\uFFFD\u00A0\u2028\uFFFD\uFFFD\uFFFDb</td>"));
}

TEST(RTF, LibreOfficeReadsEveryValueThePageAndTheLook) {
    // The Word type takes the RTF options and writes a .doc file.
    TTestExport rtf(TExportType::Word, AwkwardScript());
    rtf.AddTable("AWKWARD");
    auto& options = rtf.Options<TRtfWriterProperties>();
    options.CaptionFont = kRedFont;
    options.BgCaptionColor = kBlue;
    options.PageProp = {TPageSize::psA5, TPageOrientation::poLandscape};
    // Braces delimit groups in RTF, so they must be escaped to show up as text.
    options.PageProp.HeaderText = "Grüße {1}";
    ASSERT_TRUE(rtf.Run()) << rtf.Errors();
    EXPECT_EQ(rtf.Check("flat/check_rtf.py", "AWKWARD.doc"), "");
    EXPECT_EQ(rtf.Read("AWKWARD.doc").count("\\trhdr"), 1);

    options.CaptionProp.WriteCaptions = options.AutofitColumns = false;
    ASSERT_TRUE(rtf.Run()) << rtf.Errors();
    // 165 mm are 9354 twips, and a sixth of that is 1559. The closing backslash in the pattern
    // keeps a longer number from matching.
    EXPECT_THAT(rtf.Read("AWKWARD.doc"), AllOf(Not(HasText("MOMENT")), HasText("\\cellx1559\\")));  // 165 mm / 6

    // Together the margins take 200, but an A5 page in landscape is only 148 mm high.
    options.PageProp.TopMargin = options.PageProp.BottomMargin = 100;
    EXPECT_FALSE(rtf.Run());
    EXPECT_THAT(rtf.Errors(), HasText("margins"));
}

TEST(TextFormats, SplitFilesAreCompleteAndAFailingWriteLeavesNoTrace) {
    for (const TExportType type : {TExportType::Text, TExportType::XML, TExportType::HTML, TExportType::RTF}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, "create table T (N number); insert into T values (1), (2), (3), (4)");
        if (type == TExportType::XML)
            run.Options<TXMLWriterProperties>().CenerateXsd = true;
        TExportedObjectInfo& query = run.AddQuery("T", "select hex(zeroblob(100000)) as A from T");
        query.UseMultipleFiles = true;
        query.RecordsPerFile = 2;
        WriteFile(run.Folder / query.FileName, "old");
        // The files compared below are those that this call leaves behind, as the test starts no
        // run of its own.
        run.ExpectEveryFailingWriteToLeaveNoTrace();

        const QString ext = GetExportTypeFileExt(type);
        // All four rows are equal, so the two files may differ only where they carry their own
        // name; a missing head or end in one of them would show. EXPECT_EQ would print some 400000
        // characters per file on a failure.
        EXPECT_TRUE(run.Read("T_2" + ext).replace("T_2", "T") == run.Read("T" + ext));
    }
}

}  // namespace
