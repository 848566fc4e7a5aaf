#include "engine/WriterFactory.h"

#include <typeinfo>

#include "engine/MySQLDumpOptions.h"
#include "engine/OraExportOptions.h"
#include "framework/FileDataWriter.h"
#include "platform/system/StringFunx.h"
#include "writers/flat/Blob2FileDataWriter.h"
#include "writers/flat/CSVDataWriter.h"
#include "writers/flat/HtmlDataWriter.h"
#include "writers/flat/RtfDataWriter.h"
#include "writers/flat/TextFileDataWriter.h"
#include "writers/flat/XMLDataWriter.h"
#include "writers/flat/mdb/AccessDataWriter.h"
#include "writers/flat/xls/ExcelDataWriter.h"
#include "writers/office/DocxDataWriter.h"
#include "writers/office/OdsDataWriter.h"
#include "writers/office/OdtDataWriter.h"
#include "writers/office/OfficeWriterProperties.h"
#include "writers/office/XlsxDataWriter.h"
#include "xbase/DBFDataWriter.h"

namespace {

template <typename Properties>
std::unique_ptr<TDataWriterProperties> MakeProperties() {
    static_assert(IsWholeAssignable<Properties>,
                  "The settings class derives from the settings of another type, whose Assign would copy only what "
                  "that other has: derive it from TAssignableProperties of itself and of the settings it builds on.");
    return std::make_unique<Properties>();
}

}  // namespace

// Neither switch has a default, so that a type that one of them leaves out is a build error.

std::unique_ptr<TDataWriterProperties> CreateWriterProperties(TExportType type) {
    switch (type) {
    case TExportType::CSV: return MakeProperties<TCSVWriterProperties>();
    case TExportType::Text: return MakeProperties<TTextFileWriterProperties>();
    case TExportType::Excel: return MakeProperties<TExcelWriterProperties>();
    case TExportType::XML: return MakeProperties<TXMLWriterProperties>();
    case TExportType::Access: return MakeProperties<TAccessWriterProperties>();
    case TExportType::DBF: return MakeProperties<TDBFWriterProperties>();
    case TExportType::RTF:
    case TExportType::Word: return MakeProperties<TRtfWriterProperties>();
    case TExportType::ODT:
    case TExportType::ODS:
    case TExportType::DOCX:
    case TExportType::XLSX: return MakeProperties<TOfficeWriterProperties>();
    case TExportType::HTML: return MakeProperties<THtmlWriterProperties>();
    case TExportType::Blob: return MakeProperties<TBlob2FileWriterProperties>();
    case TExportType::MySQLDump: return MakeProperties<TMySQLDumpOptions>();
    case TExportType::OraExport: return MakeProperties<TOraExportOptions>();
    case TExportType::None: break;
    }
    return nullptr;
}

std::unique_ptr<TCoreDataWriter> CreateDataWriter(TExportType type) {
    switch (type) {
    case TExportType::CSV: return std::make_unique<TCSVDataWriter>();
    case TExportType::Text: return std::make_unique<TTextFileDataWriter>();
    case TExportType::Excel: return std::make_unique<TExcelDataWriter>();
    case TExportType::XML: return std::make_unique<TXMLDataWriter>();
    case TExportType::Access: return std::make_unique<TAccessDataWriter>();
    case TExportType::DBF: return std::make_unique<TDBFDataWriter>();
    case TExportType::RTF:
    case TExportType::Word: return std::make_unique<TRtfDataWriter>();
    case TExportType::ODT: return std::make_unique<TOdtDataWriter>();
    case TExportType::ODS: return std::make_unique<TOdsDataWriter>();
    case TExportType::DOCX: return std::make_unique<TDocxDataWriter>();
    case TExportType::XLSX: return std::make_unique<TXlsxDataWriter>();
    case TExportType::HTML: return std::make_unique<THtmlDataWriter>();
    case TExportType::Blob: return std::make_unique<TBlob2FileDataWriter>();
    case TExportType::None:
    case TExportType::MySQLDump:
    case TExportType::OraExport: break;
    }
    return nullptr;
}

QString MissingWriterSettings(TExportType type, TCoreDataWriter& writer) {
    const TDataWriterProperties& properties = writer.Properties();
    QStringList missing;
    if (dynamic_cast<const TFileDataWriter*>(&writer) && !dynamic_cast<const IFileWritable*>(&properties))
        missing << "IFileWritable, through which the engine names the file of each object";
    if (SupportsMultipleFiles(type) && !dynamic_cast<const IMultipleFileWritable*>(&properties))
        missing << "IMultipleFileWritable, through which the engine hands the writer an object's choice to split";
    if (!missing.isEmpty()) {
        return Format(R"(The settings of the export type "%s" do not derive from %s.)", GetExportTypeName(type),
                      missing.join(", nor from "));
    }
    const std::unique_ptr<TDataWriterProperties> projects = CreateWriterProperties(type);
    const TDataWriterProperties* ofProjects = projects.get();
    if (!ofProjects || typeid(properties) == typeid(*ofProjects))
        return {};
    return Format(R"(The writer of the export type "%s" keeps its settings in a class other than that of the type's )"
                  "projects, so that not every option of a project would reach it.",
                  GetExportTypeName(type));
}
