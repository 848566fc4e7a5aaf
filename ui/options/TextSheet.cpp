#include <QCheckBox>

#include "platform/widgets/ComboBoxes.h"
#include "ui/options/Delimiters.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "writers/flat/TextFileWriterProperties.h"

namespace {

class TTextSheet : public TOptionsSheetOf<TTextFileWriterProperties> {
public:
    TTextSheet() {
        cbTextExportColumnNames->setChecked(true);
        Arrange({Group{"Text Options", Narrow(Form{{"&Row delimiter", cbTextRowDelimiter}}), cbTextExportColumnNames}});
    }

    void LoadFromProperties(const TTextFileWriterProperties& properties) override {
        ShowDelimiter(cbTextRowDelimiter, kRowDelimiterTable, properties.RowDelimiter);
        cbTextExportColumnNames->setChecked(properties.TextProp.WriteCaptions);
    }

    void SaveToProperties(TTextFileWriterProperties& properties) const override {
        properties.RowDelimiter = DelimiterIn(cbTextRowDelimiter, kRowDelimiterTable);
        properties.TextProp.WriteCaptions = cbTextExportColumnNames->isChecked();
    }

private:
    CONTROL(TComboList, cbTextRowDelimiter, CaptionsOf(kRowDelimiterTable));
    CONTROL(QCheckBox, cbTextExportColumnNames, "F&irst row contains column names");
};

}  // namespace

TOptionsSheet* NewTextSheet() {
    return new TTextSheet;
}
