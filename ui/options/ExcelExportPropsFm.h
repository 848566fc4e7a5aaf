#pragma once

#include <QCheckBox>

#include "platform/widgets/ComboBoxes.h"
#include "ui/options/OptionsSheet.h"
#include "ui/options/SelectFontFm.h"
#include "writers/flat/xls/ExcelWriterProperties.h"

// The fonts, captions and number formats of an XLS workbook.
class TExcelExportProps : public TOptionsSheetOf<TExcelWriterProperties> {
public:
    explicit TExcelExportProps(QWidget* parent = nullptr);

    void LoadFromProperties(const TExcelWriterProperties& properties) override;
    void SaveToProperties(TExcelWriterProperties& properties) const override;

private:
    // "General" and the built-in formats that fit.
    static QStringList FormatList(bool (*fits)(int index));

    void ShowDefaults(const TExportOptions& options) override;
    void SaveDefaults(TExportOptions& options) const override;
    void LoadDataFormats(const TExcelDataFormats& formats);
    TExcelDataFormats DataFormats() const;

    CONTROL(TSelectFontFrame, ExcelFontFrame, "Excel");
    CONTROL(QCheckBox, cbExcelExportCaptions, "&Allow captions");
    CONTROL(TSelectFontFrame, ExcelCaptionFontFrame, "ExcelCaption");
    CONTROL(TComboEdit, cbIntegerFormat, FormatList(IsExcelIntegerFormat));
    CONTROL(TComboEdit, cbFloatFormat, FormatList(IsExcelFloatFormat));
    CONTROL(TComboEdit, cbCurrencyFormat, FormatList(IsExcelCurrencyFormat));
    CONTROL(TComboEdit, cbDateFormat, FormatList(IsExcelDateFormat));
    CONTROL(TComboEdit, cbTimeFormat, FormatList(IsExcelTimeFormat));
    CONTROL(TComboEdit, cbDateTimeFormat, FormatList(IsExcelDateTimeFormat));
};
