#include "writers/flat/TextFileWriterProperties.h"

void TTextFileWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("TextProp", TextProp);
    list("RowDelimiter", RowDelimiter, TNonEmptyText());
    list("ColumnSpacing", ColumnSpacing, {.Min = 0});
}
