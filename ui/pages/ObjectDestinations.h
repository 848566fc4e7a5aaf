#pragma once

#include "framework/ExportTypes.h"
#include "framework/ExportedObjects.h"

// How exported objects are told where to go.
struct TDestinationRules {
    TExportType Type = TExportType::CSV;
    QString ExportDir;
    bool SeparateBlobDirs = true;
    bool HasSchemas = true;

    // Gives each object the file, sheet, table or folder that the type needs. Names that objects already have are
    // kept, and no new one is the same as another.
    void Apply(TExportObjectList& objects) const;
};
