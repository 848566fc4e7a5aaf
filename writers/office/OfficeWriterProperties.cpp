/*
 * Publishes the settings under their names, nested styles included, and gives captions a bold font
 * on gray where data keeps the plain defaults of the base.
 */
#include "writers/office/OfficeWriterProperties.h"

void TDocumentParagraphStyle::Publish(TPropertyList& list) {
    list("Font", Font);
    list("BackgroundColor", BackgroundColor, TColorValue());
}

TCaptionParagraphStyle::TCaptionParagraphStyle() {
    Font.Style = fsBold;
    BackgroundColor = kGray;
}

void TOfficeWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("CaptionProp", CaptionProp);
    list("CaptionStyle", CaptionStyle);
    list("DataStyle", DataStyle);
}
