#include "ui/options/ExcelExportPropsFm.h"

#include <QLabel>

#include "engine/ExportOptions.h"
#include "platform/widgets/Buttons.h"

TExcelExportProps::TExcelExportProps(QWidget* parent) : TOptionsSheetOf(parent) {
    Arrange({Group{"Fonts",
                   Form{{"Font", ExcelFontFrame}, {cbExcelExportCaptions}, {"&Caption font", ExcelCaptionFontFrame}}},
             Group{"Data Formats", Grid{{LabelFor("&Integer format:", cbIntegerFormat), Grow(cbIntegerFormat),
                                         LabelFor("F&loat format:", cbFloatFormat), Grow(cbFloatFormat)},
                                        {LabelFor("C&urrency format:", cbCurrencyFormat), Span(cbCurrencyFormat, 3)},
                                        {LabelFor("&Date format:", cbDateFormat), cbDateFormat,
                                         LabelFor("&Time format:", cbTimeFormat), cbTimeFormat},
                                        {LabelFor("DateTi&me format:", cbDateTimeFormat), cbDateTimeFormat}}},
             DefaultsButton("buSaveDefaults")});
    cbExcelExportCaptions->setChecked(true);
    EnableWhileChecked(cbExcelExportCaptions, {ExcelCaptionFontFrame});
    LoadDataFormats({});
}

void TExcelExportProps::LoadFromProperties(const TExcelWriterProperties& properties) {
    ExcelFontFrame->LoadFont(properties.Font);
    cbExcelExportCaptions->setChecked(properties.CaptionProp.WriteCaptions);
    ExcelCaptionFontFrame->LoadFont(properties.CaptionFont);
    LoadDataFormats(properties.ExcelFormats);
}

void TExcelExportProps::SaveToProperties(TExcelWriterProperties& properties) const {
    ExcelFontFrame->SaveFont(properties.Font);
    properties.CaptionProp.WriteCaptions = cbExcelExportCaptions->isChecked();
    ExcelCaptionFontFrame->SaveFont(properties.CaptionFont);
    properties.ExcelFormats = DataFormats();
}

QStringList TExcelExportProps::FormatList(bool (*fits)(int index)) {
    QStringList formats;
    for (int index = 0; index < std::ssize(XLSBuiltInFormats); ++index) {
        if (index == 0 || fits(index))
            formats << XLSBuiltInFormats[index];
    }
    return formats;
}

void TExcelExportProps::ShowDefaults(const TExportOptions& options) {
    const TDefaultExcelOptions& defaults = options.DefaultExcelOptions;
    ExcelFontFrame->LoadFont(defaults.Font);
    cbExcelExportCaptions->setChecked(defaults.EnableCaptions);
    ExcelCaptionFontFrame->LoadFont(defaults.CaptionFont);
    LoadDataFormats(defaults.DataFormats);
}

void TExcelExportProps::SaveDefaults(TExportOptions& options) const {
    TExcelWriterProperties shown;
    SaveToProperties(shown);
    options.DefaultExcelOptions = {shown.Font, shown.CaptionFont, shown.CaptionProp.WriteCaptions, shown.ExcelFormats};
}

void TExcelExportProps::LoadDataFormats(const TExcelDataFormats& formats) {
    const auto show = [](TComboEdit* box, const QString& format) {
        if (!format.isEmpty())
            box->SetText(format);
    };
    show(cbIntegerFormat, formats.IntegerFormat);
    show(cbFloatFormat, formats.FloatFormat);
    show(cbCurrencyFormat, formats.CurrencyFormat);
    show(cbDateFormat, formats.DateFormat);
    show(cbTimeFormat, formats.TimeFormat);
    show(cbDateTimeFormat, formats.DateTimeFormat);
}

TExcelDataFormats TExcelExportProps::DataFormats() const {
    return {.DateTimeFormat = cbDateTimeFormat->Text(),
            .DateFormat = cbDateFormat->Text(),
            .TimeFormat = cbTimeFormat->Text(),
            .IntegerFormat = cbIntegerFormat->Text(),
            .FloatFormat = cbFloatFormat->Text(),
            .CurrencyFormat = cbCurrencyFormat->Text()};
}
