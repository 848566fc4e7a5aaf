/*
 * Edits the formats for numbers, currency, dates, booleans and NULL, and shows samples of the
 * result. The constructor fills the lists from the locale and the default formats, lays out the
 * controls and then connects them, so that a change in a combo box redraws the samples. The
 * samples are made from what SaveFormats reads off the controls, so they show the formats that
 * would be saved. Single-character symbols pass through a pair of helpers that translate blanks
 * and absent symbols.
 */
#include "ui/options/DataFormatFm.h"

#include "framework/ValueFormatter.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

namespace {

// A blank would be invisible in a list, so this word stands for it.
constexpr char kSpaceSymbol[] = "SPACE";

// An empty text gives the null character, meaning no symbol, and SPACE gives a blank; from any
// other text only the first character counts.
QChar CharFromSymbolText(const QString& text) {
    return text.isEmpty() ? QChar() : text == kSpaceSymbol ? QChar(u' ') : text.front();
}

// The inverse of CharFromSymbolText: a null character becomes the empty text and a blank becomes
// SPACE.
QString SymbolTextFromChar(QChar symbol) {
    return symbol.isNull() ? QString() : symbol == u' ' ? QString(kSpaceSymbol) : QString(symbol);
}

// The items with a text before them and others behind them, as far as these are not yet listed in any case.
QStringList Extended(const QString& first, QStringList items, const QStringList& last = {}) {
    // With "." before {".", ","} the list stays as it is; a symbol not yet in it would become the
    // first item.
    if (!first.isEmpty() && !items.contains(first, Qt::CaseInsensitive))
        items.prepend(first);
    // Each text is compared with the list as grown so far, so two equal texts in last are added
    // once.
    for (const QString& text : last) {
        if (!items.contains(text, Qt::CaseInsensitive))
            items << text;
    }
    return items;
}

QString SampleOf(TColumnType type, const TDataWriterFormats& formats) {
    // The number has seven whole digits and a fraction, so it shows two grouping symbols and the
    // decimal symbol, as in 1,234,567.89.
    return FromUtf8(TValueFormatter(type, formats).Text(TValue::OfDecimal("1234567.89")));
}

}  // namespace

TDataFormatFrame::TDataFormatFrame(QWidget* parent) : TBaseFrame(parent) {
    // The lists are filled before the handlers are connected, so filling them does not redraw
    // samples over and over.
    FillLists();
    const auto withSample = [](const char* label, TComboEdit* format, TSampleLabel* sample) {
        return TFormRow{label, Row{Grow(format), Space{4}, "Sample:", Grow(sample)}};
    };
    const Group number{"Number Format",
                       Form{{"&Decimal symbol:", cbDecimalSymbol},
                            {"Digit &grouping symbol:", cbDigitGroupingSymbol},
                            {"Sample:", laNumberSample}},
                       Stretch};
    const Group currency{"Currency Format", Form{{"&Currency symbol:", cbCurrencySymbol},
                                                 {"Decimal s&ymbol:", cbCurrDecimalSymbol},
                                                 {"No. of d&igits after decimal:", cbCurrDigits},
                                                 {"Digit grou&ping symbol:", cbCurrDigitGroupingSymbol},
                                                 {"Sample:", laCurrencySample}}};
    // The doubled && shows as one &; a single one would mark a shortcut key.
    const Group moments{"Date && Time Format",
                        Form{withSample("D&ate format:", cbDateFormat, laDateSample),
                             withSample("&Time format:", cbTimeFormat, laTimeSample),
                             withSample("DateTi&me format:", cbDateTimeFormat, laDateTimeSample)}};
    const Group texts{"Boolean && Null Format", Row{LabelFor("Boolean T&RUE:", edBooleanTrue), edBooleanTrue,
                                                    LabelFor("Boolean FA&LSE:", edBooleanFalse), edBooleanFalse,
                                                    LabelFor("NULL &value:", edNullValue), edNullValue}};
    Scrolling(Column{Row{Grow(number), Grow(currency)}, moments, texts, Stretch}).Margins(0).AttachTo(this);
    // findChildren sees only widgets already below this frame, so this follows the layout. The
    // boolean and NULL edits are no combo boxes and appear in no sample, so they need no handler.
    for (QComboBox* box : findChildren<QComboBox*>())
        WhenChanged(box, [this] { UpdateSamples(); });
    // Draws the first samples, as the handlers run only on later changes.
    UpdateSamples();
}

// Samples are not redrawn here; that is left to the handlers connected in the constructor.
void TDataFormatFrame::LoadFormats(const TDataWriterFormats& formats) {
    cbDecimalSymbol->SetText(SymbolTextFromChar(formats.DecimalSeparator));
    cbDigitGroupingSymbol->SetText(SymbolTextFromChar(formats.DecimalThousandSeparator));
    cbDateFormat->SetText(formats.DateFormat);
    cbTimeFormat->SetText(formats.TimeFormat);
    cbDateTimeFormat->SetText(formats.DateTimeFormat);
    cbCurrencySymbol->SetText(formats.CurrencyString);
    cbCurrDecimalSymbol->SetText(SymbolTextFromChar(formats.CurrencyDecimalSeparator));
    cbCurrDigits->SetText(QString::number(formats.CurrencyDigits));
    cbCurrDigitGroupingSymbol->SetText(SymbolTextFromChar(formats.CurrencyThousandSeparator));
    edBooleanTrue->setText(formats.BooleanTrue);
    edBooleanFalse->setText(formats.BooleanFalse);
    edNullValue->setText(formats.NullValue);
}

void TDataFormatFrame::SaveFormats(TDataWriterFormats& formats) const {
    formats.DecimalSeparator = CharFromSymbolText(cbDecimalSymbol->Text());
    formats.DecimalThousandSeparator = CharFromSymbolText(cbDigitGroupingSymbol->Text());
    formats.DateFormat = cbDateFormat->Text();
    formats.TimeFormat = cbTimeFormat->Text();
    formats.DateTimeFormat = cbDateTimeFormat->Text();
    formats.CurrencyString = cbCurrencySymbol->Text();
    formats.CurrencyDecimalSeparator = CharFromSymbolText(cbCurrDecimalSymbol->Text());
    // toInt gives 0 for a text that is not a number, so an empty box means no decimals.
    formats.CurrencyDigits = cbCurrDigits->Text().toInt();
    formats.CurrencyThousandSeparator = CharFromSymbolText(cbCurrDigitGroupingSymbol->Text());
    // Blanks around these three texts are dropped, so a value of blanks alone is saved as empty.
    formats.BooleanTrue = TrimBlanks(edBooleanTrue->text());
    formats.BooleanFalse = TrimBlanks(edBooleanFalse->text());
    formats.NullValue = TrimBlanks(edNullValue->text());
}

void TDataFormatFrame::FillLists() {
    const TFormatSettings& locale = FormatSettings();
    // Freshly constructed formats supply the preselected date and time patterns; the number,
    // currency and combined date-time choices start from the locale.
    const TDataWriterFormats defaults;
    for (TComboList* box : {cbDecimalSymbol, cbCurrDecimalSymbol}) {
        box->addItems(Extended(locale.DecimalSeparator, {".", ","}));
        box->SetText(locale.DecimalSeparator);
    }
    // The empty item means no grouping, since CharFromSymbolText turns it into the null character.
    for (TComboList* box : {cbDigitGroupingSymbol, cbCurrDigitGroupingSymbol})
        box->addItems({"", ",", ".", kSpaceSymbol});

    cbDateFormat->addItems(Extended(defaults.DateFormat, {"dd.MM.yyyy", "dd.MM.yy", "d.M.yy", "dd/MM/yy", "yyyy-MM-dd"},
                                    {defaults.DateTimeFormat}));
    cbDateFormat->SetText(defaults.DateFormat);
    // The default and the locale's pattern are added only if new; the comparison ignores case, so
    // hh:mm:ss would count as HH:mm:ss.
    cbTimeFormat->addItems(Extended({}, {"H:mm:ss", "HH:mm:ss"}, {defaults.TimeFormat, locale.LongTimeFormat}));
    cbTimeFormat->SetText(defaults.TimeFormat);
    cbDateTimeFormat->addItems({locale.ShortDateFormat + " " + locale.ShortTimeFormat,
                                locale.LongDateFormat + " " + locale.LongTimeFormat, "YYYY-MM-DDTHH:mm:ss"});
    // The choice is by position: item 0 is the locale's short date and time, so the order of the
    // items above matters.
    cbDateTimeFormat->SetText(cbDateTimeFormat->itemText(0));

    cbCurrencySymbol->addItems(Extended(locale.CurrencyString, {"$"}));
    cbCurrencySymbol->SetText(locale.CurrencyString);
    // The limit is set after the locale's own currency text, which can be longer than one
    // character, as kr is.
    cbCurrencySymbol->LimitTypingTo(1);
    for (int digits = 0; digits <= 9; ++digits)
        cbCurrDigits->addItem(QString::number(digits));
    // The number is chosen by its text, in the same form as the items 0 to 9 added above.
    cbCurrDigits->SetText(QString::number(locale.CurrencyDecimals));
}

void TDataFormatFrame::UpdateSamples() {
    // A local set of formats is filled, so drawing samples never touches the formats of a caller.
    TDataWriterFormats formats;
    SaveFormats(formats);
    laNumberSample->setText(SampleOf(TColumnType::Float, formats));
    laCurrencySample->setText(SampleOf(TColumnType::Currency, formats));
    // The three date samples share one moment and differ only by pattern.
    laDateSample->setText(FormatDateTimeText(formats.DateFormat, sampleMoment_));
    laTimeSample->setText(FormatDateTimeText(formats.TimeFormat, sampleMoment_));
    laDateTimeSample->setText(FormatDateTimeText(formats.DateTimeFormat, sampleMoment_));
}
