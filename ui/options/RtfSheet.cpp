/*
 * Builds the sheet for RTF export: table style, page and column fitting. Values go to and from
 * TRtfWriterProperties in the two property methods, with the style part left to style_. The sheet
 * sets no exportFile_, so the base class neither asks for a file name nor touches the project's.
 * The values set in the constructor are what the user sees until properties are loaded.
 */
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include "framework/Texts.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "ui/options/TableStyleControls.h"
#include "writers/flat/RtfWriterProperties.h"

namespace {

class TRtfSheet : public TOptionsSheetOf<TRtfWriterProperties> {
public:
    TRtfSheet() {
        cbRtfPageSize->SetText(PageSizeToStr(TPageSize::psA4));
        // The range is set first, as setValue cuts to it. A loaded margin outside 0 to 100 is cut
        // in the same way, so 120 would be shown and saved as 100.
        for (QSpinBox* margin : {seRtfTopMargin, seRtfBottomMargin, seRtfLeftMargin, seRtfRightMargin}) {
            margin->setRange(0, 100);
            margin->setValue(15);
        }
        cbRtfAutofitColumns->setChecked(true);
        // Built ahead of the form to give the label the height of a spin box. A QLabel centres its
        // text vertically, so "Margins" lines up with the fields in its row.
        QLabel* margins = LabelFor("Margins", seRtfTopMargin);
        margins->setMinimumHeight(seRtfTopMargin->sizeHint().height());
        const Group page{
            "Page Properties",
            Form{{"Page si&ze", Row{Grow(cbRtfPageSize), Space{4}, LabelFor("&Page orientation", cbRtfPageOrientation),
                                    Grow(cbRtfPageOrientation)}},
                 {margins,
                  Row{LabelFor("&Top", seRtfTopMargin), Grow(seRtfTopMargin), LabelFor("Botto&m", seRtfBottomMargin),
                      Grow(seRtfBottomMargin), LabelFor("&Left", seRtfLeftMargin), Grow(seRtfLeftMargin),
                      LabelFor("R&ight", seRtfRightMargin), Grow(seRtfRightMargin)}}}};
        Arrange({style_.Arrange("Caption font"), page, Group{"Table Properties", cbRtfAutofitColumns}});
    }

    void LoadFromProperties(const TRtfWriterProperties& properties) override {
        style_.Load(properties.CaptionProp.WriteCaptions, properties);
        const TRTFPageProperties& page = properties.PageProp;
        // The size is matched by its text, not by its position, so the order of the list does not
        // matter. If the text is not found, findText gives -1 and the box shows no selection.
        cbRtfPageSize->setCurrentIndex(cbRtfPageSize->findText(PageSizeToStr(page.PageSize)));
        cbRtfPageOrientation->setCurrentIndex(static_cast<int>(page.PageOrientation));
        seRtfTopMargin->setValue(page.TopMargin);
        seRtfBottomMargin->setValue(page.BottomMargin);
        seRtfLeftMargin->setValue(page.LeftMargin);
        seRtfRightMargin->setValue(page.RightMargin);
        cbRtfAutofitColumns->setChecked(properties.AutofitColumns);
    }

    void SaveToProperties(TRtfWriterProperties& properties) const override {
        style_.Save(properties.CaptionProp.WriteCaptions, properties);
        TRTFPageProperties& page = properties.PageProp;
        page.PageSize = StrToPageSize(cbRtfPageSize->Text());
        page.PageOrientation = static_cast<TPageOrientation>(cbRtfPageOrientation->currentIndex());
        page.TopMargin = seRtfTopMargin->value();
        page.BottomMargin = seRtfBottomMargin->value();
        page.LeftMargin = seRtfLeftMargin->value();
        page.RightMargin = seRtfRightMargin->value();
        properties.AutofitColumns = cbRtfAutofitColumns->isChecked();
    }

private:
    TTableStyleControls style_{
        NewControl<QCheckBox>(this, "cbRtfEnableCaptions"),
        {this, "RtfCaptionFontFrame", "ccbRtfCaptionFontColor", "ccbRtfCaptionBackgroundColor", 0xA9A9A9},
        {this, "RtfFontFrame", "ccbRtfFontColor", "ccbRtfBackgroundColor", kWhite}};
    CONTROL(TComboList, cbRtfPageSize, GetPageSizeList());
    // The position in this list is cast to TPageOrientation and back, so Portrait, at 0, and
    // Landscape, at 1, have to match the enum's values.
    CONTROL(TComboList, cbRtfPageOrientation,
            QStringList{GetLocalizedText("sPortrait", "Portrait"), GetLocalizedText("sLandscape", "Landscape")});
    CONTROL(QSpinBox, seRtfTopMargin);
    CONTROL(QSpinBox, seRtfBottomMargin);
    CONTROL(QSpinBox, seRtfLeftMargin);
    CONTROL(QSpinBox, seRtfRightMargin);
    CONTROL(QCheckBox, cbRtfAutofitColumns, "Autofit column &widths");
};

}  // namespace

TOptionsSheet* NewRtfSheet() {
    return new TRtfSheet;
}
