#include <QFileInfo>
#include <QScopeGuard>

#include "engine/ExportFunx.h"
#include "platform/system/StringFunx.h"
#include "tests/support/TestExport.h"
#include "writers/flat/mdb/AccessWriterProperties.h"
#include "xbase/DBFWriterProperties.h"

namespace {

TEST(Project, EveryExportTypeLoadsAsItWasSaved) {
    const TTempFolder folder;
    for (const TExportType type : AllExportTypes()) {
        TProjectInfo saved;
        saved.SetExportTypeCode(type);
        saved.RecreateExportOptions();
        saved.ExportOptions->DataFormats.NullValue = "nothing";
        saved.ExportTables = {{.ObjType = TExportObjectType::eotQuery,
                               .Fields = {{"A", true, 1, 5}},
                               .QuerySQL = {"select 1", "from dual"},
                               .QueryParams = {{TFieldType::ftDate, "P", "Null"}}}};
        saved.SaveToFile(folder / "first.xml");

        TProjectInfo loaded;
        loaded.LoadFromFile(folder / "first.xml");
        loaded.SaveToFile(folder / "second.xml");
        EXPECT_EQ(ReadFile(folder / "second.xml"), ReadFile(folder / "first.xml")) << saved.ExportType;
        EXPECT_EQ(ReadFile(folder / "first.xml").contains("<DataFormats>"), UsesDataFormats(type)) << saved.ExportType;
    }
}

TEST(Project, TheExportTypeDecidesTheClassOfItsOptions) {
    TProjectInfo project;
    project.LoadFromXML(
        "<Root><ExportOptions><DBFCharset>fccOem</DBFCharset></ExportOptions>"
        "<ExportType>dbf</ExportType></Root>");
    EXPECT_EQ(project.ExportOptionsAs<TDBFWriterProperties>().DBFCharset, TDBFFileCharSet::fccOem);
    project.LoadFromXML("<Root><ExportOptions><DBFCharset>fccOem</DBFCharset></ExportOptions></Root>");
    EXPECT_FALSE(project.ExportOptions);
}

TEST(Project, ACountOutOfItsRangeIsAnErrorOrWhereTheEngineHasAFallbackAWarning) {
    TProjectInfo project;
    const auto load = [&](const QString& threads, const QString& recordsPerFile) {
        project.LoadFromXML(Format("<Root><ExportTables><item0><RecordsPerFile>%s</RecordsPerFile></item0>"
                                   "</ExportTables><PerformanceOptions><ThreadCount>%s</ThreadCount>"
                                   "</PerformanceOptions></Root>",
                                   recordsPerFile, threads)
                                .toUtf8());
    };
    load("-5", "1");
    EXPECT_EQ(project.PerformanceOptions.ThreadCount, 1);
    EXPECT_EQ(project.ExportTables.at(0).RecordsPerFile, 1);
    EXPECT_EQ(
        project.LoadWarnings(),
        QStringList{R"(The element "PerformanceOptions/ThreadCount" holds "-5", which is less than 0; 1 is taken )"
                    "instead."});
    load("0", "10000");
    EXPECT_EQ(project.PerformanceOptions.ThreadCount, 0);
    EXPECT_TRUE(project.LoadWarnings().isEmpty());
    for (const char* count : {"0", "-1", "1e30"}) {
        EXPECT_THAT(ErrorOf([&] { load("2", count); }),
                    HasText(Format(R"(The element "ExportTables/item0/RecordsPerFile" holds "%s", which is )", count)));
    }
}

TEST(Project, ReadsConnectionTypesByWholeNameIgnoringCase) {
    TDatabaseConnectionInfo connection;
    const std::pair<const char*, TConnectionType> cases[] = {
        {"odbcfiledsn", TConnectionType::ODBCFileDSN},
        {"OleDB", TConnectionType::OleDB},
        {"ORACLE", TConnectionType::Oracle},
        {"Oracle ", TConnectionType::OleDB},
        {"", TConnectionType::OleDB},
    };
    for (const auto& [name, type] : cases) {
        connection.ConnectionType = name;
        EXPECT_EQ(connection.GetConnectionTypeCode(), type) << name;
    }
    connection.SetConnectionTypeCode(TConnectionType::OleDB);
    EXPECT_EQ(connection.ConnectionType, "OLEDB");
    connection.SetConnectionTypeCode(static_cast<TConnectionType>(7));
    EXPECT_EQ(connection.ConnectionType, "OLEDB");
}

TEST(Names, AreMadeLegalAndUnique) {
    TUsedNames used;
    used.Add("ORDER_IT");
    EXPECT_EQ(MakeDbfFileName("9_order_items", used), "ORDER__1");
    EXPECT_EQ(MakeDbfFileName("表", used), "FILE2");
    EXPECT_EQ(MakeAccessIdentifier(". [order_it]!", used, "Table"), "order_it_1");
    EXPECT_EQ(MakeAccessIdentifier("'.'", used, "Table"), "Table2");
}

TEST(Names, TakeTheDateFromATemplate) {
    const QDateTime moment({2024, 3, 5}, {14, 7, 9});
    EXPECT_EQ(ApplyFileNameDateTemplate("{file_name} yyyy-MM-dd hhmmss.{FILE_EXT}", "/my.data/EMP.csv", moment),
              "/my.data/EMP 2024-03-05 140709.csv");
    EXPECT_EQ(ApplyFileNameDateTemplate("{file_name}.{file_ext}", "/my.data/EMP", moment), "/my.data/EMP.");
    // A date makes no folders, whatever the locale separates its parts with.
    const TFormatSettings american(QLocale("en_US"));
    EXPECT_EQ(ApplyFileNameDateTemplate("{file_name} ddddd m/d.{file_ext}", "/out/EMP.csv", moment, american),
              "/out/EMP 3-5-2024 3-5.csv");
}

TEST(Summary, SpellsDurations) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0msec"}, {5300, "5s 300msec"}, {12000, "12s "}, {61000, "1m 1s "}, {219'600'000, "61h 0m 0s "}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(FormatDuration(ms), text);
}

TEST(RecentList, KeepsTenWithTheNewestFirst) {
    QStringList list = QString("a b c d e f g h i j").split(u' ');
    UpdateMruList(" c ", list);
    UpdateMruList("k", list);
    UpdateMruList(" ", list);
    EXPECT_EQ(list.join(u' '), "k c a b d e f g h i");
}

TEST(RecentList, KeepsFoldersThatDifferInCaseApart) {
    QStringList list{"/data/out", "/srv/files"};
    UpdateMruList("/data/Out", list);
    EXPECT_EQ(list, (QStringList{"/data/Out", "/data/out", "/srv/files"}));
    UpdateMruList("/data/out", list);
    EXPECT_EQ(list, (QStringList{"/data/out", "/data/Out", "/srv/files"}));
}

TEST(RunProject, ExportsTheSampleAndFailsOnABrokenProject) {
    const TTempFolder folder;
    TProjectInfo sample;
    sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
    sample.ExportDir = folder / "out";
    const auto run = [&] { return RunProgram(ProgramPath("run_project"), {folder / "project.xml"}); };

    sample.SaveToFile(folder / "project.xml");
    EXPECT_EQ(run().ExitCode, 0);
    EXPECT_EQ(folder.Files().size(), sample.ExportTables.size() + 1);

    sample.ExportTables.front().TableName = "SHOP.GONE";
    sample.SaveToFile(folder / "project.xml");
    const TProgramResult missingTable = run();
    EXPECT_EQ(missingTable.ExitCode, 1);
    EXPECT_THAT(missingTable.Output, HasText("SHOP.GONE: Failed: Can't find table or view"));

    WriteFile(folder / "project.xml", "<Root>\n<ExportType>");
    const TProgramResult malformed = run();
    EXPECT_EQ(malformed.ExitCode, 1);
    EXPECT_THAT(malformed.Errors, HasText("Invalid XML in line 2"));
}

TEST(RunProject, TellsOfAWarningAtTheLogOn) {
    const TTempFolder folder;
    TProjectInfo project;
    project.SetExportTypeCode(TExportType::CSV);
    project.RecreateExportOptions();
    project.DatabaseConnection.DBName = "ORCL";
    project.DatabaseConnection.Login = "scott";
    project.DatabaseConnection.Password = EncodeProjectPassword("tiger");
    project.ExportDir = folder / "out";
    project.ExportTables = {{.ObjType = TExportObjectType::eotQuery, .TableName = "Q", .QuerySQL = {"select 1"}}};
    project.SaveToFile(folder / "project.xml");

    qputenv("ORACLE_HOME", STAND_IN_HOME);
    qputenv("STAND_IN_LOGON_WARNING", "ORA-28002: the password will expire within 7 days");
    const auto unset = qScopeGuard([] {
        qunsetenv("STAND_IN_LOGON_WARNING");
        qunsetenv("ORACLE_HOME");
    });
    const TProgramResult result = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});
    EXPECT_THAT(result.Errors, HasText("Warning: ORA-28002: the password will expire within 7 days\n"));
    EXPECT_THAT(result.Output, HasText("Q: Failed"));
}

TEST(RunProject, RefusesAProjectWithoutObjectsOrWithAnItemThatIsNotRead) {
    const TTempFolder folder;
    TProjectInfo sample;
    sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
    sample.ExportDir = folder / "out";
    sample.PerformanceOptions.ThreadCount = -5;
    const auto run = [&] { return RunProgram(ProgramPath("run_project"), {folder / "project.xml"}); };

    sample.SaveToFile(folder / "project.xml");
    WriteFile(folder / "project.xml", ReadFile(folder / "project.xml").replace("item4>", "item7>"));
    const TProgramResult gap = run();
    EXPECT_EQ(gap.ExitCode, 1);
    EXPECT_THAT(gap.Errors, HasText(R"(The element "ExportTables/item7" is not read)"));
    EXPECT_FALSE(QFileInfo::exists(folder / "out"));

    sample.ExportTables.clear();
    sample.SaveToFile(folder / "project.xml");
    const TProgramResult empty = run();
    EXPECT_EQ(empty.ExitCode, 1);
    EXPECT_THAT(empty.Errors, testing::AllOf(HasText(R"("PerformanceOptions/ThreadCount" holds "-5")"),
                                             HasText("The project has no objects to export.")));
}

}  // namespace
