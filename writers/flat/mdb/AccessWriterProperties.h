#pragma once

#include "framework/DataWriterProperties.h"
#include "framework/UniqueNames.h"

struct TAccessWriterProperties : TAssignableProperties<TAccessWriterProperties>, IFileWritable {
    // Set for each object.
    QString TableName;
    bool DropExistingTable = false;

    void SetObjectSettings(const TObjectSettings& settings) override;
};

// A legal name for a table or column of an MS Access database that is not among the used ones. The caller adds it.
QString MakeAccessIdentifier(const QString& name, const TUsedNames& usedNames, const QString& prefix);
