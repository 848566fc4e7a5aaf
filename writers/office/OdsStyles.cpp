/*
 * Builds the named styles that the cells refer to by index. A number or a moment gets two parts, a
 * data style with its format and a cell style that points to it, while captions and plain cells
 * get just a look. Formats come from TNumberLook and MomentLook and are put into OpenDocument
 * elements here. All pieces are joined into one block of common styles.
 */
#include "writers/office/OdsStyles.h"

#include "framework/TextEscaper.h"
#include "platform/system/StringFunx.h"
#include "writers/office/OpenDocument.h"

namespace {

QString Text(const QString& text) {
    return "<number:text>" + XmlEscaped(text) + "</number:text>";
}

QString NumberStyle(const QString& name, const TCellStyle& style, const TDataWriterFormats& formats) {
    const TNumberLook look(style, formats);
    const auto element = [&](const QString& styleName, const QString& content) {
        // The separators themselves are not written: the language and country make the spreadsheet
        // choose them.
        return Format(R"(<number:number-style style:name="%s" number:language="%s" number:country="%s">%s)"
                      "</number:number-style>",
                      styleName, look.Locale.Language, look.Locale.Country, content);
    };
    const QString digits =
        Format(R"(<number:number number:decimal-places="%d" number:min-integer-digits="1" number:grouping="%s"/>)",
               look.Decimals, look.Grouped ? "true" : "false");
    // A plain number needs one style for both signs; a currency has a layout for each.
    if (style.Kind == TCellStyle::TKind::Number)
        return element(name, digits);
    // The style the cell names holds the negative layout and hands values from 0 up to the
    // positive one. So 5 is shown by the CurrencyFormat layout and -5 by NegCurrFormat. The
    // condition has to follow the content of its style.
    const QString positive = name + "Positive";
    return element(positive, look.FillLayout(FormatSettings().CurrencyFormat, Text, digits)) +
           element(name,
                   look.FillLayout(FormatSettings().NegCurrFormat, Text, digits) +
                       Format(R"(<style:map style:condition="value()&gt;=0" style:apply-style-name="%s"/>)", positive));
}

QString MomentElement(const TDateTimeElement& element, bool millisecondFollows) {
    using enum TDateTimeElement::TKind;
    // A pattern width at or above the limit picks the long form: a year of width 4 has all its
    // digits and one of 2 is short, and a month name of width 3 is abbreviated.
    const auto part = [&](const char* name, int longWidth, const char* attributes = "") {
        return Format(R"(<number:%s number:style="%s"%s/>)", name, element.Width >= longWidth ? "long" : "short",
                      attributes);
    };
    switch (element.Kind) {
    case Year: return part("year", 4);
    case Month: return part("month", 2);
    case MonthName: return part("month", 4, R"( number:textual="true")");
    case Day: return part("day", 2);
    case DayName: return part("day-of-week", 4);
    // Both hours are written alike, because the mere presence of the marker element makes the
    // spreadsheet count to twelve.
    case Hour:
    case Hour12: return part("hours", 2);
    case Minute: return part("minutes", 2);
    // Milliseconds are decimals of the second here. The element itself then falls through to the
    // default and adds nothing.
    case Second: return part("seconds", 2, millisecondFollows ? R"( number:decimal-places="3")" : "");
    case Marker: return "<number:am-pm/>";
    case Literal: return Text(FromUtf8(element.Text));
    default: return {};
    }
}

QString MomentStyle(const QString& name, const TCellStyle& style, const TDataWriterFormats& formats) {
    const std::vector<TDateTimeElement> look = MomentLook(style, formats);
    QString content;
    // Each element has to know its successor, as a second must state decimals if milliseconds
    // follow. MomentLook makes sure that they stand side by side.
    for (size_t i = 0; i < look.size(); ++i)
        content +=
            MomentElement(look[i], i + 1 < look.size() && look[i + 1].Kind == TDateTimeElement::TKind::Millisecond);
    // A style for a date may hold times as well, so a moment with both uses it too.
    return Format(R"(<number:%s-style style:name="%s">%s</number:%0:s-style>)",
                  style.Kind == TCellStyle::TKind::Time ? "time" : "date", name, content);
}

// A white background would only hide the grid.
QString Look(const TDocumentParagraphStyle& style) {
    return Format(R"(<style:table-cell-properties fo:background-color="%s"/>)",
                  style.BackgroundColor == kWhite ? "transparent" : u'#' + HexRgb(style.BackgroundColor)) +
           odf::TextProperties(style.Font);
}

}  // namespace

QString OdsCommonStyles(const std::vector<TCellStyle>& styles, const TOfficeWriterProperties& properties) {
    QString xml;
    // The index becomes part of the name that the cells use, so the order of the styles must not
    // change here.
    for (size_t index = 0; index < styles.size(); ++index) {
        const TCellStyle& style = styles[index];
        const QString name = kOdsCellStylePrefix + QString::number(index);
        if (style.IsNumber() || style.IsMoment()) {
            const QString format = name + "Format";
            xml += (style.IsNumber() ? NumberStyle : MomentStyle)(format, style, properties.DataFormats);
            // Font and background come from the style of index 0, so that one must carry the look
            // of the data; only the format is added. The data style is written before the cell
            // style that names it.
            xml += odf::Style(
                name, "table-cell", "",
                Format(R"( style:parent-style-name="%s0" style:data-style-name="%s")", kOdsCellStylePrefix, format));
        } else if (style.Kind == TCellStyle::TKind::Caption) {
            xml += odf::Style(name, "table-cell", Look(properties.CaptionStyle));
        } else {
            xml += odf::Style(name, "table-cell", Look(properties.DataStyle));
        }
    }
    return "<office:styles>" + xml + "</office:styles>";
}
