#include "engine/WriterFactory.h"

#include "engine/MySQLDumpOptions.h"
#include "engine/OraExportOptions.h"
#include "writers/flat/CSVDataWriter.h"
#include "writers/flat/xls/ExcelWriterProperties.h"
#include "writers/office/OfficeWriterProperties.h"
#include "xbase/DBFWriterProperties.h"

std::unique_ptr<TDataWriterProperties> CreateWriterProperties(TExportType type) {
    switch (type) {
    case TExportType::CSV: return std::make_unique<TCSVWriterProperties>();
    case TExportType::Text: return std::make_unique<TTextFileWriterProperties>();
    case TExportType::Excel: return std::make_unique<TExcelWriterProperties>();
    case TExportType::XML: return std::make_unique<TXMLWriterProperties>();
    case TExportType::Access: return std::make_unique<TAccessWriterProperties>();
    case TExportType::DBF: return std::make_unique<TDBFWriterProperties>();
    case TExportType::RTF:
    case TExportType::Word: return std::make_unique<TRtfWriterProperties>();
    case TExportType::ODT:
    case TExportType::ODS:
    case TExportType::DOCX:
    case TExportType::XLSX: return std::make_unique<TOfficeWriterProperties>();
    case TExportType::HTML: return std::make_unique<THtmlWriterProperties>();
    case TExportType::Blob: return std::make_unique<TBlob2FileWriterProperties>();
    case TExportType::MySQLDump: return std::make_unique<TMySQLDumpOptions>();
    case TExportType::OraExport: return std::make_unique<TOraExportOptions>();
    default: return nullptr;
    }
}

std::unique_ptr<TCoreDataWriter> CreateDataWriter(TExportType type) {
    switch (type) {
    case TExportType::CSV: return std::make_unique<TCSVDataWriter>();
    default: return nullptr;
    }
}
