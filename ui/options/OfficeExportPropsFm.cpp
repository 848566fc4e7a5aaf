/*
 * Moves caption and data styles between style_ and two sources: the properties of an office writer
 * and the program's default office options. Both pairs of overrides end in the Load and Save
 * templates, so a change to what is copied is made there once.
 */
#include "ui/options/OfficeExportPropsFm.h"

#include "engine/ExportOptions.h"
#include "ui/options/SelectFontFm.h"

namespace {

// A template, so that both sources can use it through their CaptionStyle and DataStyle members.
// The captions flag is a parameter because one source has it in CaptionProp.WriteCaptions and the
// other in EnableCaptions.
template <typename Styles>
void Load(const TTableStyleControls& controls, bool allowCaptions, const Styles& styles) {
    controls.AllowCaptions->setChecked(allowCaptions);
    controls.Caption.Load(styles.CaptionStyle.Font, styles.CaptionStyle.BackgroundColor);
    controls.Data.Load(styles.DataStyle.Font, styles.DataStyle.BackgroundColor);
}

// Writes the flag through the reference, so the caller has to pass the one that belongs to the
// same styles object.
template <typename Styles>
void Save(const TTableStyleControls& controls, bool& allowCaptions, Styles& styles) {
    allowCaptions = controls.AllowCaptions->isChecked();
    controls.Caption.Save(styles.CaptionStyle.Font, styles.CaptionStyle.BackgroundColor);
    controls.Data.Save(styles.DataStyle.Font, styles.DataStyle.BackgroundColor);
}

}  // namespace

TOfficeExportPropsFrame::TOfficeExportPropsFrame(QWidget* parent) : TOptionsSheetOf(parent) {
    style_.Caption.Font->SetBold(true);
    Arrange({style_.Arrange("Font"), DefaultsButton("buSaveDefault")});
}

void TOfficeExportPropsFrame::LoadFromProperties(const TOfficeWriterProperties& properties) {
    Load(style_, properties.CaptionProp.WriteCaptions, properties);
}

void TOfficeExportPropsFrame::SaveToProperties(TOfficeWriterProperties& properties) const {
    Save(style_, properties.CaptionProp.WriteCaptions, properties);
}

void TOfficeExportPropsFrame::ShowDefaults(const TExportOptions& options) {
    Load(style_, options.DefaultOfficeOptions.EnableCaptions, options.DefaultOfficeOptions);
}

void TOfficeExportPropsFrame::SaveDefaults(TExportOptions& options) const {
    Save(style_, options.DefaultOfficeOptions.EnableCaptions, options.DefaultOfficeOptions);
}
