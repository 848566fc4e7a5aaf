#include "writers/flat/Blob2FileWriterProperties.h"

void TBlob2FileWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("ExtractPicturesFromOleObjects", ExtractPicturesFromOleObjects);
    list("SkipNullValues", SkipNullValues);
}
