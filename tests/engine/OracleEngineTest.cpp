#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <QFileInfo>
#include <QLibrary>

#include "engine/ExportEngine.h"
#include "engine/ExportFunx.h"
#include "engine/ProjectClasses.h"
#include "framework/source/OraSqlDatabase.h"
#include "tests/platform/db/standin/Server.h"
#include "tests/support/TestSupport.h"
#include "writers/flat/CSVWriterProperties.h"

namespace {

// Projects on the stand-in for the Oracle client, whose server answers as each test scripts it.
class OracleEngine : public testing::Test {
protected:
    OracleEngine()
        : server(*reinterpret_cast<decltype(&StandInServer)>(QLibrary::resolve(STAND_IN_LIBRARY, "StandInServer"))()) {
        qputenv("ORACLE_HOME", STAND_IN_HOME);
        server = {};
        database.SetDatabaseName("ORCL");
        database.UserName = "scott";
        database.Password = "tiger";
        database.Connect();
        project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
        project.ExportDir = folder.Path();
        project.DeleteExistingExportFiles = true;
    }

    ~OracleEngine() override {
        database.Disconnect();
        EXPECT_EQ(server.Held, 0);
        qunsetenv("ORACLE_HOME");
    }

    void AddQuery(const QString& name, const QString& sql) {
        project.ExportTables.push_back({.ObjType = TExportObjectType::eotQuery,
                                        .TableName = name,
                                        .FileName = name + GetExportTypeFileExt(project.GetExportTypeCode()),
                                        .DestTableName = name,
                                        .QuerySQL = {sql}});
    }

    // Runs the project on an engine of its own, which it first hands to onStart.
    void Run(const std::function<void(TExportEngine&)>& onStart = {}) {
        messages.clear();
        TExportEngine engine;
        engine.Database = &database;
        engine.OnProgress = [this](const TProgressMessage& message) { messages.push_back(message); };
        if (onStart)
            onStart(engine);
        engine.Start(project);
        engine.WaitFor();
        summary = BuildExportSummary(engine, false, 0);
    }

    // The last message of each object, by its index.
    std::map<size_t, TProgressMessage> Outcomes() const {
        std::map<size_t, TProgressMessage> outcomes;
        for (const TProgressMessage& message : messages)
            outcomes.insert_or_assign(message.ObjectIndex, message);
        return outcomes;
    }

    standin::Server& server;
    TOraSqlDatabase database;
    TTempFolder folder;
    TProjectInfo project;
    // Of the last run, which had one worker, so that they came in order.
    std::vector<TProgressMessage> messages;
    QString summary;
};

// A stop breaks off the fetch that waits for the server, and the object ends as stopped, not as failed.
TEST_F(OracleEngine, AStopBreaksOffAFetchUnderWay) {
    standin::Answer rows{.Columns = {{.Name = "X", .Characters = 9}}};
    for (int i = 0; i < 2500; ++i)
        rows.Rows.push_back({std::to_string(i)});
    server.Answers = {{.SqlPart = "count(*)", .Columns = {{.Type = 2}}, .Rows = {{"\xC2\x1A"}}}, rows};
    WriteFile(folder / "Q.csv", "old");
    project.SetExportTypeCode(TExportType::CSV);
    project.RecreateExportOptions();
    AddQuery("Q", "select x from t");
    // After the count and the first batch, while the first rows are being written.
    server.SlowFetch = 3;
    Run([&](TExportEngine& engine) { server.OnSlowFetch = [&engine] { engine.Abort(); }; });

    EXPECT_EQ(server.Interrupted, 1);
    EXPECT_EQ(server.Fetches, 3);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Status, TExportStatus::Aborted);
    EXPECT_EQ(messages.back().Text, "");
    EXPECT_TRUE(summary.startsWith("Interrupted by user!"));
    EXPECT_EQ(ReadFile(folder / "Q.csv"), "old");
}

// A worker keeps its session for its next object. A large object that its writer refuses in the middle, as a cell
// refuses a text longer than it can hold, still has its read finished, so that the session is free for the next. It
// comes after the rows that a spreadsheet measures, which it reads whole.
TEST_F(OracleEngine, AnObjectAfterALargeObjectThatTheWriterRefusedGetsTheSession) {
    std::string euros;
    for (int i = 0; i < 100'000; ++i)
        euros += "€";
    const std::string bytes(300'000, '\x5A');
    for (const auto& [type, column, content] :
         {std::tuple{TExportType::XLSX, 112, euros}, {TExportType::Excel, 114, bytes}}) {
        SCOPED_TRACE(GetExportTypeName(type).toStdString());
        standin::Answer docs{.SqlPart = "from docs", .Columns = {{.Name = "DOC", .Type = column}}};
        docs.Rows.assign(1000, {"short"});
        docs.Rows.push_back({content});
        server.Answers = {{.SqlPart = "count(*)", .Columns = {{.Type = 2}}, .Rows = {{"\xC1\x02"}}},
                          docs,
                          {.SqlPart = "from t", .Columns = {{.Name = "X", .Characters = 9}}, .Rows = {{"a"}, {"b"}}}};
        project.SetExportTypeCode(type);
        project.RecreateExportOptions();
        project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 1};
        project.ExportTables.clear();
        AddQuery("DOCS", "select doc from docs");
        AddQuery("T", "select x from t");
        Run();

        const auto outcomes = Outcomes();
        EXPECT_EQ(outcomes.at(0).Status, TExportStatus::Failed);
        EXPECT_THAT(outcomes.at(0).Text, HasText("longer than the 32767 characters"));
        EXPECT_EQ(outcomes.at(1).Status, TExportStatus::Completed) << outcomes.at(1).Text.toStdString();
        EXPECT_EQ(outcomes.at(1).Count, 2);
        EXPECT_TRUE(QFileInfo::exists(folder / ("T" + GetExportTypeFileExt(type))));
    }
}

// An empty large object is read in no pieces, or in empty ones, and is quoted as an empty text is, so that a reader
// tells it from NULL.
TEST_F(OracleEngine, AnEmptyBinaryValueIsQuotedInCSV) {
    server.Answers = {{.SqlPart = "count(*)", .Columns = {{.Type = 2}}, .Rows = {{"\xC1\x04"}}},
                      {.SqlPart = "from docs",
                       .Columns = {{.Name = "B", .Type = 113}, {.Name = "R", .Type = 23}},
                       .Rows = {{"", ""}, {std::nullopt, std::nullopt}, {"\x0A", "\x0B"}}}};
    project.SetExportTypeCode(TExportType::CSV);
    project.RecreateExportOptions();
    auto& options = project.ExportOptionsAs<TCSVWriterProperties>();
    options.TextProp = {.WriteCaptions = false, .QuoteText = true};
    options.DataFormats.NullValue = "";
    AddQuery("DOCS", "select b, r from docs");
    Run();
    EXPECT_EQ(ReadFile(folder / "DOCS.csv"), "\"\",\"\"\r\n,\r\n0A,0B\r\n") << summary;
}

}  // namespace
