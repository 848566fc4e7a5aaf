#include "writers/flat/CSVWriterProperties.h"

void TCSVWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("TextProp", TextProp);
    list("ColumnDelimiter", ColumnDelimiter, TNonEmptyText());
    list("RowDelimiter", RowDelimiter, TNonEmptyText());
}
