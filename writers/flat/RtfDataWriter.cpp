/*
 * Writes an RTF document with a head of fonts, colours and page setup, followed by the rows of one
 * table. BeginFile opens the group that EndFile closes; BeginRows prepares the markup that the
 * data rows repeat and writes the caption row if it is wanted. Cells refer to fonts and colours by
 * number, so FontTable and ColorTable must list their entries in the order of the two enums. Font
 * names, header and footer texts and cell values all pass through the escaper, which spells
 * characters with SpellForRtf.
 */
#include "writers/flat/RtfDataWriter.h"

#include <QSizeF>

#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

namespace {

// An inch has 72 points and 25.4 millimetres, so 210 mm are about 595.3 points.
constexpr double kPointsAMillimetre = 72 / 25.4;

// Places in the document's tables of fonts and of colours.
enum TFontNumber { kDataFont, kCaptionFont };
// Starts at 1 because the colour table opens with an empty entry, number 0, which stands for the
// reader's automatic colour. Headers and footers use that one.
enum TColorNumber { kDataColor = 1, kDataBackground, kCaptionColor, kCaptionBackground };

// RTF takes a UTF-16 unit as a signed 16-bit number, so U+20AC becomes 8364, while U+1F600 becomes
// the pair -10179 and -8704. The question mark after each is the one substitute character that
// "uc1" in the head announces for readers without Unicode.
void SpellForRtf(std::string& out, char32_t character) {
    const auto spellUnit = [&](char32_t unit) { out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?"; };
    character = VisibleCharacter(character);
    if (character > 0xFFFF) {
        spellUnit(HighSurrogate(character));
        spellUnit(LowSurrogate(character));
    } else if (character > '~') {
        spellUnit(character);
    } else {
        // These three are RTF syntax and would otherwise start a control word or open or close a
        // group.
        if (character == '\\' || character == '{' || character == '}')
            out += '\\';
        out += static_cast<char>(character);
    }
}

int TwipsOf(double millimetres) {
    return Twips(millimetres * kPointsAMillimetre);
}

// In millimetres.
QSizeF PaperSize(const TRTFPageProperties& page) {
    // In the order of TPageSize.
    const QSizeF sizes[] = {{297, 420}, {210, 297},     {148, 210},     {250, 353},
                            {176, 250}, {215.9, 279.4}, {215.9, 355.6}, QSizeF(page.PageWidth, page.PageHeight)};
    // The enum value is the index, so a new page size needs its entry at the same place, with the
    // custom size last.
    const QSizeF upright = sizes[static_cast<size_t>(page.PageSize)];
    return page.PageOrientation == TPageOrientation::poLandscape ? upright.transposed() : upright;
}

// Upright A4 with the default margins leaves 165 by 257 mm.
QSizeF TextArea(const TRTFPageProperties& page) {
    return PaperSize(page) - QSizeF(page.LeftMargin + page.RightMargin, page.TopMargin + page.BottomMargin);
}

QString PageSetup(const TRTFPageProperties& page) {
    // Empty means that the width or the height is zero or less. BeginFile builds the whole head
    // before writing it, so the error comes before any output from there, and ColumnWidths can
    // count on positive room.
    if (TextArea(page).isEmpty())
        throw EDataWriterError("The margins leave no room on the page.");
    const QSizeF paper = PaperSize(page);
    const bool landscape = page.PageOrientation == TPageOrientation::poLandscape;
    return Format(R"(\paperw%d\paperh%d\margl%d\margr%d\margt%d\margb%d%s)", TwipsOf(paper.width()),
                  TwipsOf(paper.height()), TwipsOf(page.LeftMargin), TwipsOf(page.RightMargin), TwipsOf(page.TopMargin),
                  TwipsOf(page.BottomMargin), landscape ? R"(\landscape\sectd\lndscpsxn)" : R"(\sectd)");
}

QString ColorTable(const TTableLook& look) {
    QString table = R"({\colortbl;)";
    // The order must match TColorNumber. Red is the lowest byte, so 0x0000FF gives red 255, green
    // 0 and blue 0.
    for (const TColor color : {look.Font.Color, look.BgColor, look.CaptionFont.Color, look.BgCaptionColor})
        table += Format(R"(\red%d\green%d\blue%d;)", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    return table + u'}';
}

// RTF counts font sizes in half points, so 10 points are written as 20. The leading "plain" drops
// earlier formatting, and the closing blank ends the last control word, which would otherwise run
// into the text.
QString CharacterFormat(const TFont& font, int fontNumber, int colorNumber) {
    return Format(R"(\plain\f%d\fs%d\cf%d%s )", fontNumber, 2 * font.Size, colorNumber,
                  StyleMarkup(font, {R"(\b)", R"(\i)", R"(\strike)", R"(\ul)"}));
}

}  // namespace

TRtfDataWriter::TRtfDataWriter() : escaper_(SpellForRtf, {.LineEnd = R"(\line )", .Tab = R"(\tab )"}) {}

void TRtfDataWriter::BeginFile() {
    const TRTFPageProperties& page = properties_.PageProp;
    // Without a default East Asian font, word processors widen runs of blanks as old versions of MS Word did.
    const QStringList head{
        R"({\rtf1\ansi\ansicpg1252\uc1\deff0\stshfdbch0)", FontTable(), ColorTable(properties_),
        PageSetup(page) + HeaderOrFooter("header", page.HeaderText) + HeaderOrFooter("footer", page.FooterText)};
    Out().Write((head.join("\r\n") + "\r\n").toStdString());
}

QString TRtfDataWriter::FontTable() {
    // A semicolon ends an entry of the font table, so it is taken out of the name.
    const auto entry = [this](int number, QString name) {
        return Format(R"({\f%d\fnil %s;})", number, escaper_.Escaped(name.remove(u';')));
    };
    return R"({\fonttbl)" + entry(kDataFont, properties_.Font.Name) +
           entry(kCaptionFont, properties_.CaptionFont.Name) + u'}';
}

QString TRtfDataWriter::HeaderOrFooter(const QString& destination, const QString& text) {
    if (text.isEmpty())
        return {};
    return Format(R"({\%s\pard\qc%s%s\par})", destination, CharacterFormat(properties_.Font, kDataFont, 0),
                  escaper_.Escaped(text));
}

void TRtfDataWriter::BeginRows() {
    dataMarkup_ = RowMarkup(false);
    if (WritesCaptions())
        WriteCells(Captions(), RowMarkup(true));
}

// Not every reader fits columns by itself, so the stated widths are already fitted.
std::vector<double> TRtfDataWriter::ColumnWidths() const {
    // In points: 165 mm are about 467.7, which four columns without autofit share at about 116.9
    // each.
    const double room = TextArea(properties_.PageProp).width() * kPointsAMillimetre;
    if (properties_.AutofitColumns)
        return ShrinkToFit(NaturalWidths(properties_.CaptionFont, properties_.Font), room);
    return std::vector(Columns().size(), room / static_cast<double>(Columns().size()));
}

TRtfDataWriter::TRowMarkup TRtfDataWriter::RowMarkup(bool ofCaptions) const {
    QString definition = Format(R"(\trowd\trgaph70\trleft0\trautofit%d%s)", properties_.AutofitColumns ? 1 : 0,
                                ofCaptions ? R"(\trhdr)" : "");
    double edge = 0;
    for (const double width : ColumnWidths()) {
        for (const char* side : {"t", "l", "b", "r"})
            definition += Format(R"(\clbrdr%s\brdrs\brdrw10)", side);
        // RTF wants the right edge of each cell, not its width: widths of 100 and 50 give edges at
        // 100 and 150. Adding up before the conversion keeps rounding errors from piling up across
        // columns.
        edge += width;
        const int background = ofCaptions ? kCaptionBackground : kDataBackground;
        definition += Format(R"(\clcbpat%d\cellx%d)", background, Twips(edge));
    }
    const QString format = ofCaptions ? CharacterFormat(properties_.CaptionFont, kCaptionFont, kCaptionColor)
                                      : CharacterFormat(properties_.Font, kDataFont, kDataColor);
    return {definition.toStdString() + "\r\n", format.toStdString()};
}

void TRtfDataWriter::WriteCells(TRow row, const TRowMarkup& markup) {
    TOutputFile& out = Out();
    out.Write(markup.Definition);
    for (size_t column = 0; column < row.size(); ++column) {
        // "pard" resets the paragraph, so the right alignment of a number does not carry over to
        // the next cell.
        out.Write(IsNumber(column, row[column]) ? R"(\pard\intbl\qr)" : R"(\pard\intbl)");
        out.Write(markup.CharacterFormat);
        escaper_.Write(out, row[column], Formatter(column));
        out.Write(R"(\cell)");
    }
    out.Write("\\row\r\n");
}

// The plain paragraph follows the table, and the brace closes the group that BeginFile opened.
void TRtfDataWriter::EndFile() {
    Out().Write("\\pard\\plain\\par}\r\n");
}
