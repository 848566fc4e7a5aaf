// project_fuzz, for libFuzzer: reads a project and uses its patterns. What was read must save and load again.

#include <QTemporaryDir>

#include "engine/ExportEngine.h"
#include "framework/ValueFormatter.h"
#include "platform/system/SystemFunx.h"
#include "tools/xml_fuzz/Mutator.h"

namespace {

QByteArray Saved(TProjectInfo& project) {
    // One folder lasts for the whole process, and each save reuses the same file name in it.
    static const QTemporaryDir folder;
    project.SaveToFile(folder.filePath("project.xml"));
    return ReadWholeFile(folder.filePath("project.xml"));
}

void FormatValues(const TDataWriterFormats& formats) {
    for (const TColumnType type : {TColumnType::Currency, TColumnType::Date, TColumnType::Time, TColumnType::Any}) {
        TValueFormatter formatter(type, formats);
        // Awkward values for patterns that come from the input: a negative amount halfway between
        // two cents, and below it a date with a negative year.
        formatter.Text(TValue::OfDecimal("-99999.995"));
        formatter.Text(TValue::OfDateTime({.Year = -4712, .Month = 9, .Day = 30, .Hour = 23}));
    }
}

}  // namespace

QByteArray SampleDocument(unsigned seed) {
    TProjectInfo project;
    // The remainder plus 1 gives codes from 1 to kExportTypeCount; the type is set before the
    // options are recreated for it.
    project.SetExportTypeCode(static_cast<TExportType>(seed % kExportTypeCount + 1));
    project.RecreateExportOptions();
    project.FilenameDateTemplate = "{file_name} 'at' hh:mm am/pm c.{file_ext}";
    project.DatabaseConnection.Password = EncodeProjectPassword("tiger");
    // The control character cannot stand as it is in XML 1.0, so the sample also covers how such
    // text is saved.
    project.ExportTables = {{.Fields = {{"A"}}, .QuerySQL = {"select\x01"}, .QueryParams = {{}}}};
    return Saved(project);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TProjectInfo project;
    try {
        project.LoadFromXML(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const EXMLReaderException&) {
        // Only this first load may refuse its input.
        return 0;
    }
    DecodeProjectPassword(project.DatabaseConnection.Password);
    ApplyFileNameDateTemplate(project.FilenameDateTemplate, project.ExportFile, QDate(2024, 2, 29).startOfDay());
    if (project.ExportOptions)
        FormatValues(project.ExportOptions->DataFormats);
    // This stands outside the try, so a project that was accepted but does not load again ends in
    // an uncaught exception, which the fuzzer reports.
    project.LoadFromXML(Saved(project));
    return 0;
}
