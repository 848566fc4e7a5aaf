/*
 * Declares the settings of an HTML table export, joining the common writer settings with the table
 * look.
 */
#pragma once

#include "framework/DataWriterProperties.h"
#include "writers/flat/TableLook.h"

struct THtmlWriterProperties : TAssignableProperties<THtmlWriterProperties>,
                               IFileWritable,
                               IMultipleFileWritable,
                               TTableLook {
    void Publish(TPropertyList& list) override;
};
