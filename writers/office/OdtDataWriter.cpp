/*
 * Writes a table into an OpenDocument text package, one row at a time. BeginRows fixes the page
 * layout, opens the package and writes the styles that the table refers to by name; each data row
 * then goes straight into the open content entry. EndRows closes the table and adds the styles
 * part, whose page size comes from the same layout as the column widths. Cell styles carry
 * background and borders, while fonts and alignment sit in separate paragraph styles, so a cell
 * names one of each.
 */
#include "writers/office/OdtDataWriter.h"

#include "platform/system/StringFunx.h"
#include "writers/office/OpenDocument.h"

namespace {

constexpr const char* kKind = "text";
constexpr const char* kCaptionCell = "CaptionCell";
constexpr const char* kDataCell = "DataCell";
constexpr const char* kCaptionParagraph = "TableCaption";
constexpr const char* kDataParagraph = "TableData";
constexpr const char* kNumberParagraph = "TableNumber";

// Has just the box of a cell. The font of the same TDocumentParagraphStyle goes into a paragraph
// style in CommonStyles().
QString CellStyle(const char* name, const TDocumentParagraphStyle& style) {
    return odf::Style(
        name, "table-cell",
        Format(R"(<style:table-cell-properties fo:background-color="#%s" fo:border="0.5pt solid #000000" )"
               R"(fo:padding-left="3.5pt" fo:padding-right="3.5pt" fo:padding-top="1pt" )"
               R"(fo:padding-bottom="1pt"/>)",
               HexRgb(style.BackgroundColor)));
}

}  // namespace

void TOdtDataWriter::BeginRows() {
    // Must come first, as AutomaticStyles() reads the table and column widths from it.
    layout_ = PageLayout();
    odf::BeginContent(Zip(), kKind, AutomaticStyles());
    WriteMarkup(R"(<table:table table:name="Table1" table:style-name="Table">)" + odf::Columns(Columns().size()));
    if (WritesCaptions()) {
        Zip().Write("<table:table-header-rows>");
        WriteCells(Captions(), kCaptionCell, kCaptionParagraph);
        Zip().Write("</table:table-header-rows>");
    }
}

void TOdtDataWriter::WriteDataRow(TRow row) {
    WriteCells(row, kDataCell, kDataParagraph);
}

void TOdtDataWriter::WriteCells(TRow row, std::string_view cellStyle, std::string_view paragraphStyle) {
    TZipArchive& out = Zip();
    out.Write("<table:table-row>");
    for (size_t column = 0; column < row.size(); ++column) {
        out.Write(R"(<table:table-cell table:style-name=")");
        out.Write(cellStyle);
        out.Write(R"("><text:p text:style-name=")");
        // Decided for each cell, so one column can mix number and text alignment. The cell style
        // stays the same either way.
        out.Write(IsNumber(column, row[column]) ? kNumberParagraph : paragraphStyle);
        out.Write("\">");
        escaper_.Write(out, row[column], Formatter(column));
        out.Write("</text:p></table:table-cell>");
    }
    out.Write("</table:table-row>");
}

void TOdtDataWriter::EndRows() {
    Zip().Write("</table:table><text:p/>");
    odf::EndContent(Zip(), kKind, CommonStyles() + PageStyles());
}

QString TOdtDataWriter::AutomaticStyles() const {
    const QString table =
        Format(R"(<style:table-properties style:width="%s" table:align="left" table:border-model="collapsing"/>)",
               odf::Length(layout_.TableWidth()));
    return odf::Style("Table", "table", table) + odf::ColumnStyles(layout_.ColumnWidths) +
           CellStyle(kCaptionCell, CaptionStyle()) + CellStyle(kDataCell, DataStyle());
}

QString TOdtDataWriter::CommonStyles() const {
    // The number style names the data style as its parent, so it takes over the font and adds just
    // the alignment to the end.
    return "<office:styles>" + odf::Style(kCaptionParagraph, "paragraph", odf::TextProperties(CaptionStyle().Font)) +
           odf::Style(kDataParagraph, "paragraph", odf::TextProperties(DataStyle().Font)) +
           odf::Style(kNumberParagraph, "paragraph", R"(<style:paragraph-properties fo:text-align="end"/>)",
                      Format(R"( style:parent-style-name="%s")", kDataParagraph)) +
           "</office:styles>";
}

QString TOdtDataWriter::PageStyles() const {
    // The specifier %3:s takes the argument with index 3, counted from zero, again. So the one
    // margin of 42.5 points appears on all four sides as "42.50pt".
    return Format(R"(<office:automatic-styles><style:page-layout style:name="Page"><style:page-layout-properties )"
                  R"(fo:page-width="%s" fo:page-height="%s" style:print-orientation="%s" fo:margin-top="%s" )"
                  R"(fo:margin-bottom="%3:s" fo:margin-left="%3:s" fo:margin-right="%3:s"/></style:page-layout>)"
                  R"(</office:automatic-styles><office:master-styles>)"
                  R"(<style:master-page style:name="Standard" style:page-layout-name="Page"/></office:master-styles>)",
                  odf::Length(layout_.Paper.width()), odf::Length(layout_.Paper.height()),
                  layout_.IsLandscape() ? "landscape" : "portrait", odf::Length(TPageLayout::kMargin));
}
