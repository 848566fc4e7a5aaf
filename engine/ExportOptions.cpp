/*
 * Hands each setting to a TPropertyList under a fixed name. TExportOptions publishes the settings
 * of its base first, then its own, among them the three groups of defaults, each of which has a
 * Publish for its fields. The names are strings, so renaming a field leaves its published name as
 * it was.
 */
#include "engine/ExportOptions.h"

void TDefaultExcelOptions::Publish(TPropertyList& list) {
    list("Font", Font);
    list("CaptionFont", CaptionFont);
    list("EnableCaptions", EnableCaptions);
    list("DataFormats", DataFormats);
}

void TDefaultHtmlOptions::Publish(TPropertyList& list) {
    list("EnableCaptions", EnableCaptions);
    list("Font", Font);
    list("BgColor", BgColor, TColorValue());
    list("BgCaptionColor", BgCaptionColor, TColorValue());
    list("CaptionFont", CaptionFont);
}

void TDefaultOfficeOptions::Publish(TPropertyList& list) {
    list("DataStyle", DataStyle);
    list("CaptionStyle", CaptionStyle);
    list("EnableCaptions", EnableCaptions);
}

void TExportOptions::Publish(TPropertyList& list) {
    // Without this call the override would hide the settings that the base publishes.
    TBaseOptions::Publish(list);
    list("AccessFileMRUList", AccessFileMRUList);
    list("ExportDirMRUList", ExportDirMRUList);
    list("PathToMySQLDump", PathToMySQLDump);
    list("PathToOraExport", PathToOraExport);
    list("DefaultExcelOptions", DefaultExcelOptions);
    list("DefaultHtmlOptions", DefaultHtmlOptions);
    list("DefaultOfficeOptions", DefaultOfficeOptions);
}
