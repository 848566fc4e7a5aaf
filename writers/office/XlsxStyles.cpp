/*
 * Builds the style sheet of a workbook from the list of cell styles that the data writer has
 * gathered. Each style becomes one cell format in the same order, so a cell's format number is the
 * style's index plus the result of FirstXlsxCellFormat. On the way, a style's number, currency or
 * date layout is translated into a format code, and the cell format refers to codes, fonts and
 * fills by their numbers.
 */
#include "writers/office/XlsxStyles.h"

#include "framework/TextEscaper.h"
#include "platform/system/StringFunx.h"

namespace {

// A quote within the text cannot stand inside a quoted part, so the part is closed, the quote is
// escaped with a backslash and a new part opens: a"b becomes "a"\""b".
QString Quoted(const QString& text) {
    return u'"' + QString(text).replace(u'"', R"("\"")") + u'"';
}

QString NumberCode(const TCellStyle& style, const TDataWriterFormats& formats) {
    const TNumberLook look(style, formats);
    // The code is written in hexadecimal: 1033 gives [$-409].
    const QString locale = QString::asprintf("[$-%X]", look.Locale.WindowsCode);
    // With grouping and two decimals this is "#,##0.00", with neither it is "0".
    const QString digits =
        (look.Grouped ? "#,##0" : "0") + (look.Decimals > 0 ? u'.' + QString(look.Decimals, u'0') : "");
    if (style.Kind == TCellStyle::TKind::Number)
        return locale + digits;
    // Two sections parted by a semicolon: the first for positive amounts and zero, the second for
    // negative ones, which brings its own sign or brackets.
    return locale + look.FillLayout(FormatSettings().CurrencyFormat, Quoted, digits) + u';' +
           look.FillLayout(FormatSettings().NegCurrFormat, Quoted, digits);
}

QString ElementCode(const TDateTimeElement& element) {
    using enum TDateTimeElement::TKind;
    switch (element.Kind) {
    case Year: return QString(element.Width, u'y');
    case Month:
    case MonthName:
    // Months and minutes share the letter; readers take it for minutes next to hours or seconds.
    case Minute: return QString(element.Width, u'm');
    case Day:
    case DayName: return QString(element.Width, u'd');
    case Hour:
    // Both kinds of hour use the same letter, since it is the marker elsewhere in the code that
    // makes a reader count to 12.
    case Hour12: return QString(element.Width, u'h');
    case Second: return QString(element.Width, u's');
    case Millisecond: return ".000";
    case Marker: return element.Text.size() == 1 ? "A/P" : "AM/PM";
    default: return Quoted(FromUtf8(element.Text));
    }
}

// Empty for the general format.
QString FormatCode(const TCellStyle& style, const TDataWriterFormats& formats) {
    if (!style.IsMoment())
        return style.IsNumber() ? NumberCode(style, formats) : QString();
    QString code;
    for (const TDateTimeElement& element : MomentLook(style, formats))
        code += ElementCode(element);
    return code;
}

QString List(const char* name, const QStringList& items) {
    // An empty list leaves out the whole element, as happens to the number formats when no style
    // needs a code. "%0:s" takes the name again for the closing tag.
    return items.isEmpty() ? QString() : Format(R"(<%s count="%d">%s</%0:s>)", name, items.size(), items.join(""));
}

QString Font(const TFont& font) {
    return Format(R"(<font>%s<sz val="%d"/><color rgb="FF%s"/><name val="%s"/></font>)",
                  StyleMarkup(font, {"<b/>", "<i/>", "<strike/>", "<u/>"}), font.Size, HexRgb(font.Color),
                  XmlEscaped(font.Name));
}

// A white fill would only hide the grid.
QString Fill(TColor color) {
    if (color == kWhite)
        return R"(<fill><patternFill patternType="none"/></fill>)";
    return Format(R"(<fill><patternFill patternType="solid"><fgColor rgb="FF%s"/></patternFill></fill>)",
                  HexRgb(color));
}

QString CellFormat(int numberFormat, int font, int fill, bool wraps = false) {
    // The last argument also ends the element, because wrapping needs a child element and the
    // plain case closes at once.
    return Format(R"(<xf numFmtId="%d" fontId="%d" fillId="%d" borderId="0" xfId="0" )"
                  R"(applyNumberFormat="1" applyFont="1" applyFill="1"%s)",
                  numberFormat, font, fill, wraps ? R"( applyAlignment="1"><alignment wrapText="1"/></xf>)" : "/>");
}

}  // namespace

size_t FirstXlsxCellFormat(const TOfficeWriterProperties& properties) {
    return properties.DataStyle.BackgroundColor == kWhite ? 0 : 1;
}

QString XlsxStyleSheet(const std::vector<TCellStyle>& styles, const TOfficeWriterProperties& properties) {
    constexpr int kFirstOwnNumberFormat = 164;
    constexpr int kDataFont = 0, kCaptionFont = 1;
    constexpr int kDataFill = 2, kCaptionFill = 3;  // the first two are prescribed
    // The order of both lists has to match the font and fill constants above, since cell formats
    // refer to the entries by position.
    const QStringList fonts{Font(properties.DataStyle.Font), Font(properties.CaptionStyle.Font)};
    const QStringList fills{Fill(kWhite), R"(<fill><patternFill patternType="gray125"/></fill>)",
                            Fill(properties.DataStyle.BackgroundColor), Fill(properties.CaptionStyle.BackgroundColor)};

    const bool dataIsFilled = FirstXlsxCellFormat(properties) > 0;
    QStringList numberFormats;
    // With a data background, one plain format is put in front for the cells outside the table;
    // otherwise the list starts empty and the first style becomes format 0.
    QStringList cellFormats(dataIsFilled ? 1 : 0, CellFormat(0, kDataFont, 0));
    for (const TCellStyle& style : styles) {
        const QString code = FormatCode(style, properties.DataFormats);
        // Taken before the code is appended, so ids run without gaps: of a text, a number and a
        // date style, the text keeps 0, the number gets 164 and the date 165.
        const int id = code.isEmpty() ? 0 : kFirstOwnNumberFormat + static_cast<int>(numberFormats.size());
        if (id != 0)
            numberFormats << Format(R"(<numFmt numFmtId="%d" formatCode="%s"/>)", id, XmlEscaped(code));
        cellFormats << (style.Kind == TCellStyle::TKind::Caption
                            ? CellFormat(id, kCaptionFont, kCaptionFill, style.Wraps)
                            : CellFormat(id, kDataFont, dataIsFilled ? kDataFill : 0, style.Wraps));
    }
    // The schema prescribes the order of these elements, so a new list cannot simply go at the
    // end.
    return Format(R"(<styleSheet xmlns="%s">)", kSpreadsheetNamespace) + List("numFmts", numberFormats) +
           List("fonts", fonts) + List("fills", fills) +
           List("borders", {"<border><left/><right/><top/><bottom/><diagonal/></border>"}) +
           List("cellStyleXfs", {R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"}) +
           List("cellXfs", cellFormats) + List("cellStyles", {R"(<cellStyle name="Normal" xfId="0" builtinId="0"/>)"}) +
           "</styleSheet>";
}
