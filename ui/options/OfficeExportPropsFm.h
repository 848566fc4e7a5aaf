/*
 * Declares a sheet that edits the table style of office documents and can store the same choice as
 * the program's defaults.
 */
#pragma once

#include "ui/options/OptionsSheet.h"
#include "ui/options/TableStyleControls.h"
#include "writers/office/OfficeWriterProperties.h"

// The captions, fonts and colours that ODT, ODS, DOCX and XLSX share.
class TOfficeExportPropsFrame : public TOptionsSheetOf<TOfficeWriterProperties> {
public:
    explicit TOfficeExportPropsFrame(QWidget* parent = nullptr);

    void LoadFromProperties(const TOfficeWriterProperties& properties) override;
    void SaveToProperties(TOfficeWriterProperties& properties) const override;

private:
    void ShowDefaults(const TExportOptions& options) override;
    void SaveDefaults(TExportOptions& options) const override;

    // Initialized before the constructor's body, which already uses style_ to set the bold caption
    // and to lay out the sheet.
    TTableStyleControls style_{NewControl<QCheckBox>(this, "cbAllowCaptions"),
                               {this, "CaptionFontFrame", "cbCaptionFontColor", "cbCaptionBgColor", kGray},
                               {this, "DataFontFrame", "cbDataFontColor", "cbDataBgColor", kWhite}};
};
