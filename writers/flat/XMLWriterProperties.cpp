/*
 * Connects the settings of the XML export with the property list and with the object being
 * exported, and supplies the list of encoding names. Publish passes on what belongs to the whole
 * export, while SetObjectSettings fills in the table name for one object.
 */
#include "writers/flat/XMLWriterProperties.h"

#include "framework/ExportedObjects.h"

void TXMLWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("CenerateXsd", CenerateXsd);
    list("EnableEncodingAttr", EnableEncodingAttr);
    list("EncodingAttr", EncodingAttr);
}

QStringList GetXMLEncodingList() {
    // Some encodings are listed under more than one spelling, such as shift_jis and shift-jis, or
    // iso-8859-1, iso8859-1 and latin1.
    return {"iso-8859-1",   "utf-8",       "iso-8859-2",   "shift_jis",    "utf-16",      "windows-1251",
            "windows-1250", "iso-8859-9",  "windows-1252", "euc-jp",       "iso-8859-15", "us-ascii",
            "big5",         "gb2312",      "windows-1257", "windows-1255", "iso-2022-jp", "iso-8859-7",
            "windows-1256", "iso-8859-13", "tis-620",      "shift-jis",    "koi8-r",      "euc-kr",
            "windows-1254", "iso8859-1",   "latin1",       "cp1251"};
}

void TXMLWriterProperties::SetObjectSettings(const TObjectSettings& settings) {
    TableName = settings.Object.TableName;
}
