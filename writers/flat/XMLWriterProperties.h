/*
 * Holds the settings of the XML export, of which the table name changes from object to object
 * while the others are published as properties.
 */
#pragma once

#include "framework/DataWriterProperties.h"

struct TXMLWriterProperties : TAssignableProperties<TXMLWriterProperties>, IFileWritable, IMultipleFileWritable {
    bool CenerateXsd = false;  // spelt as in project files
    bool EnableEncodingAttr = false;
    QString EncodingAttr = "iso-8859-1";
    // Set for each object.
    QString TableName;

    void Publish(TPropertyList& list) override;
    void SetObjectSettings(const TObjectSettings& settings) override;
};

QStringList GetXMLEncodingList();
