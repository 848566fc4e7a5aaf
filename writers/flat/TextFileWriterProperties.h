#pragma once

#include "framework/DataWriterProperties.h"

struct TTextExportedField {
    QString FieldName;
    int TextStart = 0;
    int TextWidth = 0;
};

struct TTextFileWriterProperties : TAssignableProperties<TTextFileWriterProperties>,
                                   IFileWritable,
                                   IMultipleFileWritable {
    TTextWritableImplClass TextProp;
    QString RowDelimiter = "\r\n";
    int ColumnSpacing = 1;  // blanks between columns whose places the user has not set
    // Set for each object.
    bool UserDefinedWidth = false;
    std::vector<TTextExportedField> ExportedFields;

    void Publish(TPropertyList& list) override;
    void SetObjectSettings(const TObjectSettings& settings) override;
};
