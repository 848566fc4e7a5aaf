/*
 * Declares a sheet whose controls are one TTableStyleControls, filled from and saved to either a
 * project's HTML properties or the program's defaults.
 */
#pragma once

#include "ui/options/OptionsSheet.h"
#include "ui/options/TableStyleControls.h"
#include "writers/flat/HtmlWriterProperties.h"

// The captions, fonts and colours of an HTML table.
class THtmlExportPropsFrame : public TOptionsSheetOf<THtmlWriterProperties> {
public:
    explicit THtmlExportPropsFrame(QWidget* parent = nullptr);

    void LoadFromProperties(const THtmlWriterProperties& properties) override;
    void SaveToProperties(THtmlWriterProperties& properties) const override;

private:
    // LoadDefaults of the base class calls this, and a click on the button from DefaultsButton
    // calls SaveDefaults.
    void ShowDefaults(const TExportOptions& options) override;
    void SaveDefaults(TExportOptions& options) const override;

    TTableStyleControls style_{NewControl<QCheckBox>(this, "cbHtmlAllowCaptions"),
                               {this, "HtmlCaptionFontFrame", "cbHtmlCaptionFontColor", "cbHtmlCaptionBgColor", kGray},
                               {this, "HtmlDataFontFrame", "cbHtmlDataFontColor", "cbHtmlDataBgColor", kWhite}};
};
