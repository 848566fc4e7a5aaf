/*
 * Declares the program's lasting settings: recent files and folders, the paths of the dump
 * utilities, and default looks for Excel, HTML and office exports. The initial values here hold
 * until something sets others.
 */
#pragma once

#include "framework/BaseOptions.h"
#include "writers/flat/xls/ExcelWriterProperties.h"
#include "writers/office/OfficeWriterProperties.h"

struct TDefaultExcelOptions {
    TExcelFont Font;
    // Only the style is set here; the other members keep the defaults of TExcelFont.
    TExcelFont CaptionFont{.FontStyle = fsBold};
    bool EnableCaptions = true;
    TExcelDataFormats DataFormats;

    void Publish(TPropertyList& list);
};

struct TDefaultHtmlOptions {
    bool EnableCaptions = true;
    TFont Font;
    TColor BgColor = kWhite;
    TColor BgCaptionColor = kGray;
    TFont CaptionFont{.Style = fsBold};

    void Publish(TPropertyList& list);
};

struct TDefaultOfficeOptions {
    TDataParagraphStyle DataStyle;
    TCaptionParagraphStyle CaptionStyle;
    bool EnableCaptions = true;

    void Publish(TPropertyList& list);
};

// The program's settings that outlive a single export.
class TExportOptions : public TBaseOptions {
public:
    QStringList AccessFileMRUList;
    QStringList ExportDirMRUList;
    QString PathToMySQLDump;
    QString PathToOraExport;
    TDefaultExcelOptions DefaultExcelOptions;
    TDefaultHtmlOptions DefaultHtmlOptions;
    TDefaultOfficeOptions DefaultOfficeOptions;

protected:
    // A field added above reaches the property list only once it has a line in this method.
    void Publish(TPropertyList& list) override;
};
