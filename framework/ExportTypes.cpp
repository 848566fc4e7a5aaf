#include "framework/ExportTypes.h"

#include <array>

#include "platform/system/StringFunx.h"

namespace {

// What the wizard, the project and the engine ask of a type. A type without kObjectFile or kSingleFile writes files
// that it names itself, as the BLOB files are.
enum TTrait {
    // Each object goes to a file of its own, its FileName: the fields page asks for the name, and the progress list and
    // the closing dialog offer the files.
    kObjectFile = 1,
    // Every object goes to the one ExportFile that the type's sheet names; the engine runs a single worker on it.
    kSingleFile = 2,
    // The number, date and NULL formats apply: the wizard shows their tab, and the project file keeps them.
    kDataFormats = 4,
    // An object may be split into files of RecordsPerFile rows: the fields page offers it. The settings class must
    // derive from IMultipleFileWritable, through which the engine hands the writer the object's choice.
    kSplits = 8,
    // Each object becomes a table or sheet, its DestTableName: the fields page asks for the name, and the wizard makes
    // the names unique. The type's settings take it in their SetObjectSettings.
    kDestTable = 16,
};

struct TExportTypeInfo {
    TExportType Type;
    const char* Name;
    const char* FileExt;
    int Traits;
    const char* Tool = nullptr;
};

using enum TExportType;

// By the number of the type. A missing row leaves the last one empty, and a row out of place carries another type,
// both of which the assertion below refuses.
constexpr std::array<TExportTypeInfo, kExportTypeCount + 1> kTypes{{
    {None, "", "", kDataFormats},
    {CSV, "CSV", ".csv", kObjectFile | kDataFormats | kSplits},
    {Text, "Text", ".txt", kObjectFile | kDataFormats | kSplits},
    {Excel, "MS Excel", ".xls", kObjectFile | kSplits | kDestTable},
    {XML, "XML", ".xml", kObjectFile | kDataFormats | kSplits},
    {Access, "MS Access", ".mdb", kSingleFile | kDestTable},
    {DBF, "DBF", ".dbf", kObjectFile},
    {RTF, "Rich Text Format (RTF)", ".rtf", kObjectFile | kDataFormats | kSplits},
    {Word, "MS Word", ".doc", kObjectFile | kDataFormats},
    {ODT, "OpenDocument Text", ".odt", kObjectFile | kDataFormats},
    {ODS, "OpenDocument Spreadsheet", ".ods", kObjectFile | kDataFormats},
    {DOCX, "MS Word 2007", ".docx", kObjectFile | kDataFormats},
    {XLSX, "MS Excel 2007", ".xlsx", kObjectFile | kDataFormats},
    {HTML, "HTML", ".html", kObjectFile | kDataFormats | kSplits},
    {Blob, "BLOB data to files", ".dat", 0},
    {MySQLDump, "mysqldump Backup", ".sql", kSingleFile, "mysqldump"},
    {OraExport, "Oracle Export Utility", ".dmp", kSingleFile, "exp"},
}};

// The number of the first type whose row is missing or out of place; the size of the table when there is none.
constexpr size_t FirstTypeWithoutItsRow() {
    size_t code = 0;
    while (code < kTypes.size() && kTypes[code].Type == static_cast<TExportType>(code) && kTypes[code].Name)
        ++code;
    return code;
}
static_assert(FirstTypeWithoutItsRow() == kTypes.size(), "each export type needs its row in kTypes, at its number");

const TExportTypeInfo& InfoOf(TExportType type) {
    const auto index = static_cast<size_t>(type);
    return kTypes[index < kTypes.size() ? index : 0];
}

}  // namespace

std::span<const TExportType> AllExportTypes() {
    static const auto types = [] {
        std::array<TExportType, kTypes.size() - 1> all{};
        for (size_t code = 1; code < kTypes.size(); ++code)
            all[code - 1] = static_cast<TExportType>(code);
        return all;
    }();
    return types;
}

QString GetExportTypeName(TExportType type) {
    return InfoOf(type).Name;
}

TExportType ExportTypeCodeFromName(const QString& name) {
    for (size_t code = 1; code < kTypes.size(); ++code) {
        if (SameText(name, QString(kTypes[code].Name)))
            return static_cast<TExportType>(code);
    }
    return TExportType::None;
}

QString GetExportTypeFileExt(TExportType type) {
    return InfoOf(type).FileExt;
}

QString GetExternalToolFileName(TExportType type) {
    return InfoOf(type).Tool;
}

bool IsExportTypeAllowed(TExportType type, TConnectionType connection) {
    if (type == TExportType::MySQLDump)
        return connection == TConnectionType::MySQL;
    if (type == TExportType::OraExport)
        return connection == TConnectionType::Oracle;
    return &InfoOf(type) != &kTypes.front();
}

bool IsExternalToolExport(TExportType type) {
    return InfoOf(type).Tool != nullptr;
}

bool IsSingleFileExport(TExportType type) {
    return InfoOf(type).Traits & kSingleFile;
}

bool IsXMLExport(TExportType type) {
    return type == TExportType::XML;
}

bool IsBlobExport(TExportType type) {
    return type == TExportType::Blob;
}

bool IsTablesOnlyExport(TExportType type) {
    return IsExternalToolExport(type);
}

bool HasExportedFieldsPage(TExportType type) {
    return !IsExternalToolExport(type);
}

bool HasPerformanceOptions(TExportType type) {
    return !IsExternalToolExport(type);
}

bool UsesObjectFileName(TExportType type) {
    return InfoOf(type).Traits & kObjectFile;
}

bool UsesDataFormats(TExportType type) {
    return InfoOf(type).Traits & kDataFormats;
}

bool UsesDestTableName(TExportType type) {
    return InfoOf(type).Traits & kDestTable;
}

bool SupportsMultipleFiles(TExportType type) {
    return InfoOf(type).Traits & kSplits;
}

QString GetConnectionTypeName(TConnectionType type) {
    switch (type) {
    case TConnectionType::ODBC:
    case TConnectionType::ODBCFileDSN: return "ODBC Driver";
    case TConnectionType::OleDB: return "OLE DB Provider";
    case TConnectionType::SQLServer: return "SQL Server";
    case TConnectionType::MySQL: return "MySQL";
    case TConnectionType::Access: return "MS Access";
    case TConnectionType::Oracle: return "Oracle";
    }
    return {};
}
