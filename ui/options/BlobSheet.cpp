/*
 * Shows two switches for exporting BLOBs to files and carries them to and from the writer
 * properties. Loading and saving mirror each other, so a new option needs a line in both.
 */
#include <QCheckBox>

#include "ui/options/FormatSheets.h"
#include "ui/options/OptionsSheet.h"
#include "writers/flat/Blob2FileWriterProperties.h"

namespace {

class TBlobSheet : public TOptionsSheetOf<TBlob2FileWriterProperties> {
public:
    TBlobSheet() {
        // Both boxes start ticked, which holds until properties are loaded.
        cbExtractPicturesFromOleObjects->setChecked(true);
        cbBlobSkipNulls->setChecked(true);
        Arrange({Group{"BLOB Options", cbExtractPicturesFromOleObjects, cbBlobSkipNulls}});
    }

    void LoadFromProperties(const TBlob2FileWriterProperties& properties) override {
        cbExtractPicturesFromOleObjects->setChecked(properties.ExtractPicturesFromOleObjects);
        // The caption is worded as a negative, like the property, so the value is passed on
        // without inverting it.
        cbBlobSkipNulls->setChecked(properties.SkipNullValues);
    }

    void SaveToProperties(TBlob2FileWriterProperties& properties) const override {
        properties.ExtractPicturesFromOleObjects = cbExtractPicturesFromOleObjects->isChecked();
        properties.SkipNullValues = cbBlobSkipNulls->isChecked();
    }

private:
    CONTROL(QCheckBox, cbExtractPicturesFromOleObjects, "&Extract pictures (BMP, JPG) from OLE Object fields");
    CONTROL(QCheckBox, cbBlobSkipNulls, "&Don't create files for NULL values");
};

}  // namespace

TOptionsSheet* NewBlobSheet() {
    return new TBlobSheet;
}
