#pragma once

#include <span>

#include <QString>

enum class TExportType {
    None = 0,
    CSV = 1,
    Text = 2,
    Excel = 3,
    XML = 4,
    Access = 5,
    DBF = 6,
    RTF = 7,
    Word = 8,
    ODT = 9,
    ODS = 10,
    DOCX = 11,
    XLSX = 12,
    HTML = 13,
    Blob = 14,
    MySQLDump = 15,
    OraExport = 16,
};

constexpr int kExportTypeCount = 16;

enum class TConnectionType { ODBC = 0, OleDB = 1, ODBCFileDSN = 2, SQLServer = 3, MySQL = 4, Access = 5, Oracle = 6 };

// Every type of the table, in the order of their numbers.
std::span<const TExportType> AllExportTypes();

QString GetExportTypeName(TExportType type);
// Ignores case; None for a name of no type.
TExportType ExportTypeCodeFromName(const QString& name);
QString GetExportTypeFileExt(TExportType type);
QString GetExternalToolFileName(TExportType type);

bool IsExportTypeAllowed(TExportType type, TConnectionType connection);
bool IsExternalToolExport(TExportType type);
bool IsSingleFileExport(TExportType type);
bool IsXMLExport(TExportType type);
bool IsBlobExport(TExportType type);
// A utility takes whole tables by name and writes every field, in a process of its own: for its types the objects page
// offers only tables, and the wizard shows neither the fields page nor the performance options.
bool IsTablesOnlyExport(TExportType type);
bool HasExportedFieldsPage(TExportType type);
bool HasPerformanceOptions(TExportType type);
bool UsesObjectFileName(TExportType type);
bool UsesDataFormats(TExportType type);
bool UsesDestTableName(TExportType type);
bool SupportsMultipleFiles(TExportType type);

// The name that the user sees.
QString GetConnectionTypeName(TConnectionType type);
