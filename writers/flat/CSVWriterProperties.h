#pragma once

#include "framework/DataWriterProperties.h"

struct TCSVWriterProperties : TAssignableProperties<TCSVWriterProperties>, IFileWritable, IMultipleFileWritable {
    TTextWritableImplClass TextProp;
    QString ColumnDelimiter = ",";
    QString RowDelimiter = "\r\n";

    void Publish(TPropertyList& list) override;
};
