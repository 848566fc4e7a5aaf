#pragma once

#include "framework/DataWriterProperties.h"

struct TBlob2FileWriterProperties : TAssignableProperties<TBlob2FileWriterProperties> {
    bool ExtractPicturesFromOleObjects = true;
    bool SkipNullValues = true;
    // Set for each run.
    bool DeleteExistingFiles = false;
    QString FileNameTemplate;  // with "{field_name}", "{table_name}" and "{row_index}"
    // Set for each object.
    QString OutputFolder;
    QString TableName;

    void Publish(TPropertyList& list) override;
    void SetObjectSettings(const TObjectSettings& settings) override;
};
