/*
 * Lets the user choose the delimiters, the text qualifier and the header row of a CSV export. The
 * delimiters are shown as captions, and the same tables that fill the lists turn them back into
 * characters on saving and checking. An empty qualifier box means that text is not quoted, so one
 * control stands for two properties.
 */
#include <QCheckBox>

#include "platform/widgets/ComboBoxes.h"
#include "ui/options/Delimiters.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "writers/flat/CSVWriterProperties.h"

namespace {

class TCSVSheet : public TOptionsSheetOf<TCSVWriterProperties> {
public:
    TCSVSheet() {
        // The qualifier is stored as a single character, and saving takes just the first one.
        cbCSVQuoteChar->LimitTypingTo(1);
        cbCSVExportColumnNames->setChecked(true);
        Arrange({Group{"CSV Options",
                       Narrow(Form{{"&Column delimiter", cbCSVFieldDelimiter},
                                   {"&Row delimiter", cbCSVLineDelimiter},
                                   {"Text &qualifier", cbCSVQuoteChar}}),
                       cbCSVExportColumnNames}});
    }

    void LoadFromProperties(const TCSVWriterProperties& properties) override {
        cbCSVFieldDelimiter->SetText(properties.ColumnDelimiter);
        ShowDelimiter(cbCSVFieldDelimiter, kCsvColumnDelimiters, properties.ColumnDelimiter);
        ShowDelimiter(cbCSVLineDelimiter, kRowDelimiterTable, properties.RowDelimiter);
        // With quoting off the box is left empty, whatever QuoteChar holds.
        cbCSVQuoteChar->SetText(properties.TextProp.QuoteText ? QString(properties.TextProp.QuoteChar) : QString());
        cbCSVExportColumnNames->setChecked(properties.TextProp.WriteCaptions);
    }

    void SaveToProperties(TCSVWriterProperties& properties) const override {
        // Each box must be read with the table it was filled from, or a caption would be taken for
        // the wrong delimiter.
        properties.ColumnDelimiter = DelimiterIn(cbCSVFieldDelimiter, kCsvColumnDelimiters);
        properties.RowDelimiter = DelimiterIn(cbCSVLineDelimiter, kRowDelimiterTable);
        properties.TextProp.QuoteText = !cbCSVQuoteChar->Text().isEmpty();
        // front() needs a text that is not empty. Without a qualifier QuoteChar keeps its old
        // value and only QuoteText turns false.
        if (properties.TextProp.QuoteText)
            properties.TextProp.QuoteChar = cbCSVQuoteChar->Text().front();
        properties.TextProp.WriteCaptions = cbCSVExportColumnNames->isChecked();
    }

protected:
    // The test is on the delimiter the box stands for, not on the caption, since that is what gets
    // saved.
    void CheckStoredOptions() const override {
        if (DelimiterIn(cbCSVFieldDelimiter, kCsvColumnDelimiters).isEmpty())
            throw Exception("The column delimiter is empty.");
        if (DelimiterIn(cbCSVLineDelimiter, kRowDelimiterTable).isEmpty())
            throw Exception("The row delimiter is empty.");
    }

private:
    // The column delimiter can also be typed, while the row delimiter is picked from its list.
    CONTROL(TComboEdit, cbCSVFieldDelimiter, CaptionsOf(kCsvColumnDelimiters));
    CONTROL(TComboList, cbCSVLineDelimiter, CaptionsOf(kRowDelimiterTable));
    CONTROL(TComboEdit, cbCSVQuoteChar, QStringList{"\"", "'", "`"});
    CONTROL(QCheckBox, cbCSVExportColumnNames, "F&irst row contains column names");
};

}  // namespace

TOptionsSheet* NewCSVSheet() {
    return new TCSVSheet;
}
