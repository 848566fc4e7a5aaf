#include "writers/flat/Blob2FileWriterProperties.h"

#include "framework/ExportedObjects.h"

void TBlob2FileWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("ExtractPicturesFromOleObjects", ExtractPicturesFromOleObjects);
    list("SkipNullValues", SkipNullValues);
}

void TBlob2FileWriterProperties::SetObjectSettings(const TObjectSettings& settings) {
    OutputFolder = settings.Object.ExportDir.isEmpty() ? settings.ExportDir : settings.Object.ExportDir;
    TableName = settings.Object.TableName;
    // A project file keeps these two outside the writer's settings.
    DeleteExistingFiles |= settings.DeleteExistingFiles;
    if (FileNameTemplate.isEmpty())
        FileNameTemplate = settings.BlobFileTemplate;
}
