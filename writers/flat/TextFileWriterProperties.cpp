/*
 * Publishes the text export settings and takes over the field places of each object.
 */
#include "writers/flat/TextFileWriterProperties.h"

#include "framework/ExportedObjects.h"

// The field places are left out, since SetObjectSettings fills them.
void TTextFileWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("TextProp", TextProp);
    list("RowDelimiter", RowDelimiter, TNonEmptyText());
    list("ColumnSpacing", ColumnSpacing, {.Min = 0});
}

// Replaces what the previous object left. Without user widths the list stays empty.
void TTextFileWriterProperties::SetObjectSettings(const TObjectSettings& settings) {
    UserDefinedWidth = settings.Object.TextAllowUserDefinedWidths;
    ExportedFields.clear();
    for (const TExportFieldItem& field : UserDefinedWidth ? settings.Object.Fields : TExportFieldList())
        ExportedFields.push_back({field.FieldName, field.TextStart, field.TextWidth});
}
