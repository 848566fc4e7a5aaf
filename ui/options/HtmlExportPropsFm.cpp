/*
 * Moves table style settings between one set of controls and two places: the properties of an HTML
 * writer and the program's default HTML options. style_ reads and writes both, and the calls
 * differ just in where the captions flag is kept.
 */
#include "ui/options/HtmlExportPropsFm.h"

#include "engine/ExportOptions.h"
#include "ui/options/SelectFontFm.h"

THtmlExportPropsFrame::THtmlExportPropsFrame(QWidget* parent) : TOptionsSheetOf(parent) {
    // Set before anything is loaded, so a new sheet starts with a bold caption font.
    style_.Caption.Font->SetBold(true);
    Arrange({style_.Arrange("Font"), DefaultsButton("buSaveHtmlDefault")});
}

void THtmlExportPropsFrame::LoadFromProperties(const THtmlWriterProperties& properties) {
    style_.Load(properties.CaptionProp.WriteCaptions, properties);
}

void THtmlExportPropsFrame::SaveToProperties(THtmlWriterProperties& properties) const {
    style_.Save(properties.CaptionProp.WriteCaptions, properties);
}

void THtmlExportPropsFrame::ShowDefaults(const TExportOptions& options) {
    style_.Load(options.DefaultHtmlOptions.EnableCaptions, options.DefaultHtmlOptions);
}

void THtmlExportPropsFrame::SaveDefaults(TExportOptions& options) const {
    style_.Save(options.DefaultHtmlOptions.EnableCaptions, options.DefaultHtmlOptions);
}
