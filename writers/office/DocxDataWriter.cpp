/*
 * Streams a single table into the main document part of a Word package. BeginRows writes the
 * styles, opens the document entry and puts out the table's head; each data row is then appended
 * to that open entry, and EndRows adds the page section and closes it. The layout and the start of
 * a data cell are worked out in BeginRows and reused until the end. Look is split between two
 * paragraph styles, which carry the fonts, and the cells, which carry the shading.
 */
#include "writers/office/DocxDataWriter.h"

#include "platform/system/StringFunx.h"
#include "writers/office/OpenXmlPackage.h"

namespace {

constexpr size_t kMostColumns = 63;
constexpr const char* kNamespace = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
constexpr const char* kCaptionStyle = "TableCaption";
constexpr const char* kDataStyle = "TableData";
constexpr std::string_view kTextStart = R"(<w:t xml:space="preserve">)";

// A break or tab is an element beside the text, not a character in it. "a", a line break and "b"
// therefore become two text elements with the break between them, all in the same run.
std::string BetweenTexts(const std::string& element) {
    return ("</w:t>" + element).append(kTextStart);
}

// Up to the end of its paragraph's properties.
std::string CellStart(const char* styleName, const TDocumentParagraphStyle& style) {
    // The paragraph properties stay open because WriteCells may still add the alignment, which the
    // schema places after the style.
    return Format(R"(<w:tc><w:tcPr><w:shd w:val="clear" w:fill="%s"/></w:tcPr><w:p><w:pPr><w:pStyle w:val="%s"/>)",
                  HexRgb(style.BackgroundColor), styleName)
        .toStdString();
}

QString ParagraphStyle(const char* name, const TFont& font) {
    // The underline is left empty here and added at the end, since the schema wants it after the
    // colour and the size.
    const QString toggles = StyleMarkup(font, {"<w:b/><w:bCs/>", "<w:i/><w:iCs/>", "<w:strike/>", ""});
    // Sizes are in half points, so a font of 10 points is written as 20. A number before a colon
    // in the format takes the argument of that index again, counted from 0.
    return Format(R"(<w:style w:type="paragraph" w:customStyle="1" w:styleId="%s"><w:name w:val="%0:s"/><w:rPr>)"
                  R"(<w:rFonts w:ascii="%s" w:hAnsi="%1:s" w:cs="%1:s"/>%s<w:color w:val="%s"/>)"
                  R"(<w:sz w:val="%d"/><w:szCs w:val="%4:d"/>%s</w:rPr></w:style>)",
                  name, XmlEscaped(font.Name), toggles, HexRgb(font.Color), 2 * font.Size,
                  font.Style & fsUnderline ? R"(<w:u w:val="single"/>)" : "");
}

}  // namespace

TDocxDataWriter::TDocxDataWriter()
    : escaper_(SpellForXml, {.LineEnd = BetweenTexts("<w:br/>"), .Tab = BetweenTexts("<w:tab/>")}) {}

void TDocxDataWriter::CheckColumnCount(size_t count) const {
    if (count > kMostColumns)
        throw EDataWriterError(
            Format("The object has %d columns; a table of MS Word 2007 holds %d.", count, kMostColumns));
}

void TDocxDataWriter::BeginRows() {
    // Comes before anything is written, so that a table with too many columns leaves no half-made
    // document: 63 columns pass, 64 raise the error.
    CheckColumnCount(Columns().size());
    layout_ = PageLayout();
    dataCellStart_ = CellStart(kDataStyle, DataStyle());
    openxml::AddPackageParts(Zip(), "word", "wordprocessingml", {"document.xml", "document.main"},
                             {{"styles.xml", "styles"}});
    // This entry is written whole before the document entry begins, as that one stays open until
    // EndRows.
    Zip().AddEntry("word/styles.xml", kXmlDeclaration + Styles());
    Zip().BeginEntry("word/document.xml");
    WriteMarkup(kXmlDeclaration + Format("<w:document %s><w:body>", kNamespace) + TableStart());
    if (WritesCaptions()) {
        // Marks the captions as a header row, which Word repeats at the top of each page the table
        // reaches.
        Zip().Write("<w:tr><w:trPr><w:tblHeader/></w:trPr>");
        WriteCells(Captions(), CellStart(kCaptionStyle, CaptionStyle()));
        Zip().Write("</w:tr>");
    }
}

QString TDocxDataWriter::Styles() const {
    return Format("<w:styles %s>%s%s</w:styles>", kNamespace, ParagraphStyle(kCaptionStyle, CaptionStyle().Font),
                  ParagraphStyle(kDataStyle, DataStyle().Font));
}

QString TDocxDataWriter::TableStart() const {
    QString borders;
    // Border widths are in eighths of a point, so 4 draws half a point.
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        borders += Format(R"(<w:%s w:val="single" w:sz="4" w:color="auto"/>)", side);
    QString grid;
    // The layout is fixed and the cells state no width of their own, so the columns take their
    // widths from this grid alone. All measures are in twips, twentieths of a point; the cell
    // margins of 70 are 3.5 points.
    for (const double width : layout_.ColumnWidths)
        grid += Format(R"(<w:gridCol w:w="%d"/>)", Twips(width));
    return Format(R"(<w:tbl><w:tblPr><w:tblW w:w="%d" w:type="dxa"/><w:tblBorders>%s</w:tblBorders>)"
                  R"(<w:tblLayout w:type="fixed"/><w:tblCellMar><w:left w:w="70" w:type="dxa"/>)"
                  R"(<w:right w:w="70" w:type="dxa"/></w:tblCellMar></w:tblPr><w:tblGrid>%s</w:tblGrid>)",
                  Twips(layout_.TableWidth()), borders, grid);
}

void TDocxDataWriter::WriteDataRow(TRow row) {
    Zip().Write("<w:tr>");
    WriteCells(row, dataCellStart_);
    Zip().Write("</w:tr>");
}

void TDocxDataWriter::WriteCells(TRow row, std::string_view cellStart) {
    TZipArchive& out = Zip();
    for (size_t column = 0; column < row.size(); ++column) {
        out.Write(cellStart);
        // Closes the properties that the cell start left open. Only a cell that counts as a number
        // gets an alignment to the right.
        out.Write(IsNumber(column, row[column]) ? R"(<w:jc w:val="right"/></w:pPr><w:r>)" : "</w:pPr><w:r>");
        out.Write(kTextStart);
        escaper_.Write(out, row[column], Formatter(column));
        out.Write("</w:t></w:r></w:p></w:tc>");
    }
}

void TDocxDataWriter::EndRows() {
    // A document cannot end in a table.
    WriteMarkup("</w:tbl><w:p/>" + Section() + "</w:body></w:document>");
    Zip().EndEntry();
}

QString TDocxDataWriter::Section() const {
    // The size is that of the paper as it lies, and the orientation is stated besides. All four
    // margins take the same argument, and these properties must be the last element of the body.
    return Format(R"(<w:sectPr><w:pgSz w:w="%d" w:h="%d" w:orient="%s"/><w:pgMar w:top="%d" w:right="%3:d" )"
                  R"(w:bottom="%3:d" w:left="%3:d" w:header="0" w:footer="0" w:gutter="0"/></w:sectPr>)",
                  Twips(layout_.Paper.width()), Twips(layout_.Paper.height()),
                  layout_.IsLandscape() ? "landscape" : "portrait", Twips(TPageLayout::kMargin));
}
