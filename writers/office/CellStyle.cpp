/*
 * Turns the project's data formats into what a spreadsheet can express, independent of the file
 * format. For numbers it settles decimals, grouping, currency symbol and a locale with fitting
 * separators, and FillLayout puts the digits into a currency layout. For moments it reduces the
 * pattern to a list of elements in an order that spreadsheets accept.
 */
#include "writers/office/CellStyle.h"

#include <algorithm>

namespace {

// A decimal comma with a space for grouping gives French, with anything else or no grouping
// German. A decimal point gives Swiss German if an apostrophe groups, and otherwise US English.
TSeparatorLocale LocaleWith(QChar decimal, QChar grouping) {
    if (decimal == u',')
        return grouping.isSpace() ? TSeparatorLocale{"fr", "FR", 0x40C} : TSeparatorLocale{"de", "DE", 0x407};
    if (grouping == u'\'' || grouping == u'’')
        return {"de", "CH", 0x807};
    return {"en", "US", 0x409};
}

}  // namespace

TNumberLook::TNumberLook(const TCellStyle& style, const TDataWriterFormats& formats) : Symbol(formats.CurrencyString) {
    const bool isCurrency = style.Kind == TCellStyle::TKind::Currency;
    const QChar grouping = isCurrency ? formats.CurrencyThousandSeparator : formats.DecimalThousandSeparator;
    Decimals = isCurrency ? std::clamp(formats.CurrencyDigits, 0, 30) : style.Decimals;
    Grouped = !grouping.isNull();
    Locale = LocaleWith(isCurrency ? formats.CurrencyDecimalSeparator : formats.DecimalSeparator, grouping);
}

QString TNumberLook::FillLayout(const QString& layout, const std::function<QString(const QString&)>& text,
                                const QString& digits) const {
    // The 1 in a layout stands for the digits. With the symbol €, "-$1" gives "-€" before them and
    // nothing after, and an empty side gets no markup. The symbol goes in after the split, so a 1
    // within it does no harm.
    const auto side = [&](int index) {
        const QString filled = layout.section(u'1', index, index).replace(u'$', Symbol);
        return filled.isEmpty() ? filled : text(filled);
    };
    return side(0) + digits + side(1);
}

std::vector<TDateTimeElement> MomentLook(const TCellStyle& style, const TDataWriterFormats& formats) {
    using enum TDateTimeElement::TKind;
    const TDateTimePattern pattern(style.Kind == TCellStyle::TKind::Date   ? formats.DateFormat
                                   : style.Kind == TCellStyle::TKind::Time ? formats.TimeFormat
                                                                           : formats.DateTimeFormat);
    std::vector<TDateTimeElement> look;
    for (auto element = pattern.Elements().begin(); element != pattern.Elements().end(); ++element) {
        if (element->Kind == SkipAtMidnight) {
            // Width counts the elements to leave out. The loop itself then steps past the marker
            // or the last of them.
            element += style.AtMidnight ? element->Width : 0;
        } else if (element->Kind == Literal && !look.empty() && look.back().Kind == Literal) {
            look.back().Text += element->Text;
        } else if (element->Kind != Millisecond) {
            look.push_back(*element);
        } else if (const auto second = std::ranges::find(look, Second, &TDateTimeElement::Kind); second != look.end()) {
            // In "ss.zzz" the point is already in the list when the milliseconds come. They are
            // put right after the seconds, and the point at the end is dropped because they bring
            // their own. Without seconds before them they are left out.
            look.insert(second + 1, *element);
            if (look.back().Kind == Literal)
                look.pop_back();
        }
    }
    return look;
}
