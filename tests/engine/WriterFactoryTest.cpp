#include <typeinfo>

#include "engine/ProjectClasses.h"
#include "engine/WriterFactory.h"
#include "framework/FileDataWriter.h"
#include "tests/support/TestSupport.h"
#include "writers/flat/CSVDataWriter.h"

namespace {

// A format whose settings were written by the recipe with its last steps left out.
struct TBareSettings : TAssignableProperties<TBareSettings> {};

class TBareWriter : public TFileDataWriter {
public:
    TBareSettings& Properties() override { return properties_; }

private:
    void WriteRow(TRow) override {}

    TBareSettings properties_;
};

// A writer built on the CSV writer, with settings of its own.
struct TBuiltOnCSVSettings : TAssignableProperties<TBuiltOnCSVSettings, TCSVWriterProperties> {
    bool Extra = false;
};

class TBuiltOnCSVWriter : public TCSVDataWriter {
public:
    TBuiltOnCSVWriter() : TCSVDataWriter(std::make_unique<TBuiltOnCSVSettings>()) {}
};

// Every type of the table has the settings class that the engine gives its project and its writer, with the parts
// through which the engine hands the writer an object's file and split.
TEST(WriterFactory, GivesEachTypeSettingsWithThePartsThatItsTraitsNeed) {
    for (const TExportType type : AllExportTypes()) {
        SCOPED_TRACE(GetExportTypeName(type).toStdString());
        const std::unique_ptr<TDataWriterProperties> properties = CreateWriterProperties(type);
        ASSERT_TRUE(properties);
        const std::unique_ptr<TCoreDataWriter> writer = CreateDataWriter(type);
        if (!writer) {
            EXPECT_TRUE(IsExternalToolExport(type));
            continue;
        }
        EXPECT_EQ(typeid(writer->Properties()), typeid(*properties));
        EXPECT_EQ(MissingWriterSettings(type, *writer), "");
    }

    TBareWriter bare;
    EXPECT_EQ(MissingWriterSettings(TExportType::DBF, bare),
              R"(The settings of the export type "DBF" do not derive from IFileWritable, through which the engine )"
              "names the file of each object.");
    EXPECT_EQ(MissingWriterSettings(TExportType::CSV, bare),
              R"(The settings of the export type "CSV" do not derive from IFileWritable, through which the engine )"
              "names the file of each object, nor from IMultipleFileWritable, through which the engine hands the "
              "writer an object's choice to split.");
    // The engine would assign a CSV project's options to settings of another class.
    TBuiltOnCSVWriter builtOn;
    EXPECT_EQ(MissingWriterSettings(TExportType::CSV, builtOn),
              R"(The writer of the export type "CSV" keeps its settings in a class other than that of the type's )"
              "projects, so that not every option of a project would reach it.");
}

// The run refuses such a type and says why; the load does not also say that the split is not used.
TEST(WriterFactory, ATypeThatSplitsWithSettingsThatDoNotTakeTheChoiceIsNotWarnedOfAsOneThatDoesNotSplit) {
    struct TBareProject : TProjectInfo {
        void ReadTree(const TStorageNode& root) override {
            TProjectInfo::ReadTree(root);
            ExportOptions = std::make_unique<TBareSettings>();
        }
    };
    TBareProject project;
    project.LoadFromXML(
        "<Root><ExportTables><item0><UseMultipleFiles>True</UseMultipleFiles></item0></ExportTables>"
        "<ExportType>CSV</ExportType></Root>");
    EXPECT_EQ(project.LoadWarnings(), QStringList{});
}

}  // namespace
