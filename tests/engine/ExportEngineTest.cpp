#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <ranges>
#include <thread>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ExportFunx.h"
#include "engine/ObjectSql.h"
#include "platform/system/NamedLock.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "tests/support/TestExport.h"
#include "writers/flat/XMLWriterProperties.h"
#include "xbase/DBFWriterProperties.h"

using namespace std::chrono_literals;

namespace {

const char* const kScript = R"(
    create table T (A number, B varchar2(9), C number);
    insert into T values (1, 'x', 30), (2, 'y', 20), (3, 'z', 10);
    create table EMPTY (A number);
    create view V as select A from T;
    create table BIG as with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) select i from n)";

struct TEngineTest : testing::Test, TTestExport {
    TEngineTest() : TTestExport(TExportType::CSV, kScript) {}

    using TTestExport::Run;
    void UseThreads(int count) { Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = count}; }

    // The kinds of an object's messages as numbers, without repeats.
    std::vector<int> KindsOf(size_t objectIndex) const {
        std::vector<int> kinds;
        for (const TProgressMessage& message : Messages) {
            if (message.ObjectIndex == objectIndex && (kinds.empty() || kinds.back() != int(message.Status)))
                kinds.push_back(static_cast<int>(message.Status));
        }
        return kinds;
    }
};

TEST_F(TEngineTest, ExportsChosenFieldsFilteredAndSorted) {
    TExportedObjectInfo& table = AddTable("T");
    table.Fields = {{"C", true}, {"GONE", true}, {"B", false}, {"A", true}};
    table.FilterSql = " t.A > 1 -- not the first";
    table.OrderSql = "C";
    AddTable("V").ObjType = TExportObjectType::eotView;
    AddTable("EMPTY");
    ASSERT_TRUE(Run()) << Errors();

    EXPECT_EQ(Read("T.csv"), "10,3\r\n20,2\r\n");
    EXPECT_EQ(Folder.Files(), (QStringList{"T.csv", "V.csv"}));
    EXPECT_EQ(KindsOf(0), (std::vector{1, 2, 3, 4, 12, 5, 7}));
    EXPECT_EQ(Messages[1].Count, 2);
    EXPECT_EQ(KindsOf(2), (std::vector{1, 2, 5, 7}));
}

// This source counts beside the rows, on a second session; the user is told the same, in the same order, as where the
// count comes first, and a count of none exports nothing, whether it comes before the first row or after the last.
TEST_F(TEngineTest, ACountBesideTheRowsIsToldFirstAndDecidesAsOneBeforeThem) {
    // Rows that each take a while, so that the first are written long before the count has come, which is well within
    // the second that rows wait for it.
    AddQuery("SLOW", "select i from BIG where length(hex(randomblob(2000))) > 0");
    ASSERT_TRUE(Run()) << Errors();
    EXPECT_EQ(KindsOf(0), (std::vector{1, 2, 3, 4, 12, 5, 7}));
    EXPECT_EQ(Messages[1].Count, 20000);
    EXPECT_EQ(Read("SLOW.csv").count('\n'), 20000);

    // A source whose every count is the statement given.
    struct TCountedAs : TOraSqlDatabase {
        explicit TCountedAs(const QString& count, const QString& fileName) : Count(count) { SetDatabaseName(fileName); }
        std::unique_ptr<TCoreDatabase> Clone() const override {
            return std::make_unique<TCountedAs>(Count, GetDatabaseName());
        }
        std::unique_ptr<TDataSet> CreateQuery(const QString& sql) override {
            return TOraSqlDatabase::CreateQuery(sql.startsWith("select count(*)") ? Count : sql);
        }
        const QString Count;
    };
    Project.ExportTables.clear();
    AddTable("BIG");
    for (const char* count : {"select 0", "select 0 from (select max(length(hex(randomblob(2000)))) from BIG)"}) {
        SCOPED_TRACE(count);
        TCountedAs source(count, Database.GetDatabaseName());
        source.Connect();
        Source = &source;
        WriteFile(Folder / "BIG.csv", "from before");
        ASSERT_TRUE(Run()) << Errors();
        EXPECT_EQ(KindsOf(0), (std::vector{1, 2, 5, 7}));
        EXPECT_EQ(Messages.back().Count, 0);
        EXPECT_EQ(Folder.Files(), QStringList{"SLOW.csv"});
    }
}

// A source whose rows come slowly, as from a view that works on each row: every row after the first quick ones waits
// some milliseconds, and its count as long as given. It and its clones note when they had read each, so that what was
// told can be held against what had come by then.
class TSlowSource : public TOraSqlDatabase {
public:
    using TClock = std::chrono::steady_clock;

    TSlowSource(const QString& fileName, std::chrono::milliseconds wait, int quickRows = 0,
                std::chrono::milliseconds countWait = {})
        : wait_(wait), quickRows_(quickRows), countWait_(countWait) {
        SetDatabaseName(fileName);
    }

    std::unique_ptr<TCoreDatabase> Clone() const override {
        auto clone = std::make_unique<TSlowSource>(GetDatabaseName(), wait_, quickRows_, countWait_);
        clone->reading_ = reading_;
        return clone;
    }
    std::unique_ptr<TDataSet> CreateQuery(const QString& sql) override {
        std::unique_ptr<TDataSet> rows = TOraSqlDatabase::CreateQuery(sql);
        if (sql.startsWith("select count(*)")) {
            std::this_thread::sleep_for(countWait_);
            return rows;
        }
        return std::make_unique<TSlowRows>(std::move(rows), wait_, quickRows_, reading_);
    }

    // Of the rows read by then.
    int64_t ReadBy(TClock::time_point moment) const {
        const std::scoped_lock lock(reading_->Mutex);
        return std::ranges::upper_bound(reading_->Read, moment) - reading_->Read.begin();
    }
    std::vector<TClock::time_point> Read() const {
        const std::scoped_lock lock(reading_->Mutex);
        return reading_->Read;
    }

private:
    struct TReading {
        std::mutex Mutex;
        std::vector<TClock::time_point> Read;
    };

    class TSlowRows : public TDataSet {
    public:
        TSlowRows(std::unique_ptr<TDataSet> rows, std::chrono::milliseconds wait, int quickRows,
                  std::shared_ptr<TReading> reading)
            : rows_(std::move(rows)), wait_(wait), quickRows_(quickRows), reading_(std::move(reading)) {}

        void Open() override {
            rows_->Open();
            columns_ = rows_->Columns();
            Take();
        }
        void Close() override {
            rows_->Close();
            active_ = false;
        }
        void Next() override {
            rows_->Next();
            Take();
        }
        void Describe() override {
            rows_->Describe();
            columns_ = rows_->Columns();
        }

    private:
        void Take() {
            active_ = rows_->Active();
            eof_ = rows_->Eof();
            row_.assign(rows_->Row().begin(), rows_->Row().end());
            if (eof_)
                return;
            if (taken_++ >= quickRows_)
                std::this_thread::sleep_for(wait_);
            const std::scoped_lock lock(reading_->Mutex);
            reading_->Read.push_back(TClock::now());
        }

        std::unique_ptr<TDataSet> rows_;
        const std::chrono::milliseconds wait_;
        const int quickRows_;
        int taken_ = 0;
        const std::shared_ptr<TReading> reading_;
    };

    const std::chrono::milliseconds wait_;
    const int quickRows_;
    const std::chrono::milliseconds countWait_;
    std::shared_ptr<TReading> reading_ = std::make_shared<TReading>();
};

// Rows that come over seconds, far fewer than a batch holds, or after some thousands that came at once, or whose count
// takes longer than they do: the user sees them come about once a second, each count of the rows that had come by
// then, a speed that is that of the rows, and at the end that of the object, its rows over its time. A late count
// joins them once it comes, after the steps that it comes before otherwise.
TEST_F(TEngineTest, TellsOfRowsThatComeSlowlyOnceASecondAsTheyCome) {
    using TClock = TSlowSource::TClock;
    struct TCase {
        int Rows;
        int QuickRows;
        std::chrono::milliseconds Wait;
        std::chrono::milliseconds CountWait{};
    };
    for (const TCase& c : {TCase{800, 0, 4ms}, TCase{4600, 4000, 5ms}, TCase{500, 0, 5ms, 3500ms}}) {
        SCOPED_TRACE(testing::Message() << c.QuickRows << " rows at once, then a row each " << c.Wait / 1ms
                                        << " ms, counted in " << c.CountWait / 1ms << " ms");
        TSlowSource source(Database.GetDatabaseName(), c.Wait, c.QuickRows, c.CountWait);
        source.Connect();
        Source = &source;
        Project.ExportTables.clear();
        AddQuery("SLOW", "select i from BIG where i <= " + QString::number(c.Rows));
        // As the progress list shows it, after each message.
        TObjectSpeed speed;
        std::vector<std::pair<TProgressMessage, std::optional<int64_t>>> told;
        OnProgress = [&](const TProgressMessage& message, TExportEngine&) {
            speed.Take(message);
            told.emplace_back(message, speed.Shown());
        };
        const TClock::time_point begun = TClock::now();
        ASSERT_TRUE(Run()) << Errors();
        const TClock::time_point ended = TClock::now();
        ASSERT_EQ(Read("SLOW.csv").count('\n'), c.Rows);
        EXPECT_EQ(Messages[1].Status, TExportStatus::RecordCount);
        if (c.CountWait > 0ms) {
            EXPECT_EQ(KindsOf(0), (std::vector{1, 2, 3, 4, 12, 5, 2, 5, 7}));
            EXPECT_EQ(Messages[1].Count, -1);
        }
        const auto count =
            std::ranges::find(Messages | std::views::reverse, TExportStatus::RecordCount, &TProgressMessage::Status);
        EXPECT_EQ(count->Count, c.Rows);

        const std::vector<TClock::time_point> read = source.Read();
        ASSERT_EQ(read.size(), size_t(c.Rows));
        const TClock::time_point first = read.front();
        const TClock::time_point last = read.back();
        const auto isProgress = [](const auto& step) { return step.first.Status == TExportStatus::Progress; };
        const auto progress = std::ranges::find_if(told, isProgress);
        ASSERT_NE(progress, told.end());
        EXPECT_LT(progress->first.Moment - first, 1200ms);
        // Each figure against the rows that came since the one before, or since they began to come.
        auto sample =
            std::ranges::find(told, TExportStatus::Exporting, [](const auto& step) { return step.first.Status; });
        ASSERT_LT(sample, progress);
        for (auto step = progress; step != told.end(); ++step) {
            if (!isProgress(*step))
                continue;
            const TProgressMessage& message = step->first;
            const TProgressMessage& before = sample->first;
            SCOPED_TRACE(testing::Message()
                         << message.Count << " rows after " << (message.Moment - first) / 1ms << " ms");
            if (before.Moment < last && isProgress(*sample)) {
                EXPECT_LT(message.Moment - before.Moment, 1200ms);
            }
            // Rows wait for the writer a fraction of a second at most.
            EXPECT_GE(message.Count, source.ReadBy(message.Moment - 250ms));
            const double ms = std::chrono::duration<double, std::milli>(message.Moment - before.Moment).count();
            if (ms >= 1 && message.Count != before.Count) {
                ASSERT_TRUE(step->second);
                const double rate = (source.ReadBy(message.Moment) - source.ReadBy(before.Moment)) * 1000.0 / ms;
                EXPECT_GT(*step->second, rate / 2.5);
                EXPECT_LT(*step->second, rate * 2.5);
                sample = step;
            }
        }
        // The object's time is within the run's, and the rows came within it.
        ASSERT_EQ(told.back().first.Status, TExportStatus::Completed);
        ASSERT_TRUE(told.back().second);
        EXPECT_GE(*told.back().second + 1, c.Rows / std::chrono::duration<double>(ended - begun).count());
        EXPECT_LE(*told.back().second, c.Rows / std::chrono::duration<double>(last - first).count());
    }
}

TEST_F(TEngineTest, AProjectWithoutObjectsIsNoSuccess) {
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Summary.startsWith("Nothing has been exported: the project has no objects.\r\n0 of 0")) << Summary;
}

TEST_F(TEngineTest, CountsAQueryAsAWhole) {
    AddQuery("Q", "select A from EMPTY union all select A from T order by 1 -- all of them");
    ASSERT_TRUE(Run()) << Errors();
    EXPECT_EQ(Messages[1].Count, 3);
    EXPECT_EQ(Read("Q.csv"), "1\r\n2\r\n3\r\n");
}

TEST_F(TEngineTest, AQueryIsCheckedAloneBeforeItsCountDecides) {
    // Inside the count's brackets this text counts no row.
    AddQuery("INSIDE", "select A from T) t where 1=0 union all select count(*) from (select 1");
    AddQuery("NONE", "select A from T where A > 3");
    EXPECT_FALSE(Run());
    EXPECT_THAT(Errors(), HasText("syntax error"));
    EXPECT_EQ(KindsOf(0), (std::vector{1, 5, 6}));
    EXPECT_EQ(KindsOf(1), (std::vector{1, 2, 5, 7}));
    EXPECT_TRUE(Folder.Files().isEmpty());
}

TEST(SelectSql, ConvertedColumnsKeepTheirNames) {
    using enum TSQLFieldType;
    struct TOracleCatalog : TOraSqlDatabase {
        TCatalogEntries LoadTables() override { return {{"X", "HR"}}; }
        TCatalogEntries LoadFields(const IFieldsOwner&) override {
            return {{"DOC", {}, sqlftXml}, {"SPAN", {}, sqlftIntervalDayToSecond}, {"N", {}, sqlftNumeric}};
        }
    } database;
    database.Tables.Refresh();
    EXPECT_EQ(BuildSelectSql({.TableName = "HR.X"}, database),
              R"(select t."DOC".getclobval() as "DOC", to_char(t."SPAN") as "SPAN", t."N" from "HR"."X" t)");
}

TEST(BlobExport, ARowIdColumnGetsAFileFromATableAndAQueryAlikeAndPlainTextNone) {
    TTestExport test(TExportType::Blob,
                     "create table T (R rowid, S varchar2(9)); insert into T values ('AAAR3s', 'x')");
    test.Project.BlobFileTemplate = "{table_name} {field_name}{row_index}.dat";
    test.AddTable("T");
    test.AddQuery("Q", "select S, R as ADDRESS from T");
    ASSERT_TRUE(test.Run()) << test.Errors();
    EXPECT_EQ(test.Folder.Files(), (QStringList{"Q ADDRESS1.dat", "SHOP.T R1.dat"}));
    EXPECT_EQ(test.Read("Q ADDRESS1.dat"), "AAAR3s");
    // The fields page lists it among the large values of the table.
    TCoreFields& fields = test.Database.Tables.Find("SHOP.T")->GetFields();
    fields.Refresh();
    EXPECT_EQ(fields.Find("R")->FieldType, TSQLFieldType::sqlftRowID);
}

TEST_F(TEngineTest, ADatedNameWithoutAFolderGoesToTheExportFolder) {
    Project.AddDateToFilenames = true;
    Project.FilenameDateTemplate = "'dated'.{file_ext}";
    WriteFile(Folder / "sub/kept", "");
    AddTable("T").FileName = Folder / "sub/T.csv";
    ASSERT_TRUE(Run()) << Errors();
    EXPECT_EQ(Folder.Files(), (QStringList{"dated.csv", "sub/kept"}));
}

TEST_F(TEngineTest, AFailingObjectDoesNotStopTheOthers) {
    WriteFile(Folder / "file", "");
    AddTable("MISSING");
    AddQuery("BAD", "select nonsense from");
    AddQuery("DELETE", "delete from T");
    AddTable("T").FileName = Folder / "file/T.csv";
    TExportedObjectInfo& gone = AddTable("T");
    gone.FileName = "GONE.csv";
    gone.Fields = {{"GONE", true}};
    AddQuery("LATE", "select case when i < 19000 then i else abs(-9223372036854775807 - 1) end from BIG");
    AddTable("T");
    EXPECT_FALSE(Run());

    EXPECT_THAT(Errors().split(u'\n'),
                testing::ElementsAre("Can't find table or view 'SHOP.MISSING' in the database.", HasText("incomplete"),
                                     HasText("SELECT"), HasText("Cannot create the folder"),
                                     "There are no selected fields for export in the object.", HasText("overflow")));
    EXPECT_EQ(Folder.Files(), (QStringList{"T.csv", "file"}));
    EXPECT_EQ(Summary,
              "Data export process completed with error(s)!\r\n1 of 7 object(s) has been exported successfully.\r\n"
              "6 object(s) has been failed.\r\nExport time: 0msec");
}

TEST_F(TEngineTest, AStatementThatFailsNamesTheFilterAndSortingOfItsObject) {
    WriteFile(Folder / "file", "");
    AddTable("T").FilterSql = "A = ";
    TExportedObjectInfo& sorted = AddTable("T");
    sorted.FilterSql = " A > 1\n";
    sorted.FileName = "SORTED.csv";
    sorted.OrderSql = "B desc desc";
    // The file, not the statement, fails.
    TExportedObjectInfo& unwritable = AddTable("T");
    unwritable.FileName = Folder / "file/T.csv";
    unwritable.FilterSql = "A > 1";
    EXPECT_FALSE(Run());

    std::map<size_t, QString> failures;
    for (const TProgressMessage& message : Messages) {
        if (message.Status == TExportStatus::Failed)
            failures[message.ObjectIndex] = message.Text;
    }
    ASSERT_EQ(failures.size(), 3);
    EXPECT_THAT(failures[0], HasText("incomplete input\r\nThe object has a filter of its own: A ="));
    EXPECT_THAT(failures[1], HasText("\r\nThe object has a filter of its own: A > 1\r\n"
                                     "The object has a sorting of its own: B desc desc"));
    EXPECT_THAT(failures[2], testing::AllOf(HasText("Cannot create the folder"), testing::Not(HasText("filter"))));
}

TEST_F(TEngineTest, WorkersShareTheQueueAndTakeTurnsOnOneFile) {
    UseThreads(4);
    for (int i = 0; i < 6; ++i)
        AddTable("BIG").FileName = QString::number(i) + ".csv";
    // Without the lock both would find the name free.
    Project.DeleteExistingExportFiles = false;
    AddTable("BIG").FileName = "same.csv";
    AddTable("BIG").FileName = Folder / "./same.csv";
    std::rotate(Project.ExportTables.begin(), Project.ExportTables.end() - 2, Project.ExportTables.end());
    EXPECT_FALSE(Run());

    EXPECT_THAT(Errors().split(u'\n'), testing::ElementsAre(HasText("Give the objects different file names.")));
    EXPECT_EQ(Folder.Files().size(), 7);
    for (const QString& name : Folder.Files())
        EXPECT_EQ(Read(name).count('\n'), 20000) << name;
}

// As xlrd reads them.
QStringList SheetsOf(const QString& workbook) {
    const TProgramResult read = RunProgram(
        "/usr/bin/python3",
        {"-c", "import sys, xlrd; print(*xlrd.open_workbook(sys.argv[1]).sheet_names(), sep='\\n')", workbook});
    return QString::fromUtf8(read.Output + read.Errors).trimmed().split(u'\n');
}

// Objects that add to one file take their turns in the order of the project, whichever worker comes to it first, also
// behind an object of another file and behind one that fails.
TEST(Workers, AddToOneFileInTheOrderOfTheProject) {
    TTestExport xls(TExportType::Excel, kScript);
    xls.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 4};
    xls.AddQuery("OTHER", "select i from BIG").FileName = "other.xls";
    QStringList sheets;
    for (int i = 0; i < 6; ++i) {
        // The first take longest, so that the workers come to the file in another order than their objects.
        sheets << "S" + QString::number(i);
        xls.AddQuery(sheets.back(), QString("select i from BIG where i <= %1").arg((6 - i) * 3000)).FileName =
            "book.xls";
        if (i == 1)
            xls.AddQuery("FAILS", "select no_such_function()").FileName = "book.xls";
    }
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        ASSERT_FALSE(xls.Run());
        ASSERT_THAT(xls.Errors(), HasText("no such function"));
        ASSERT_EQ(SheetsOf(xls.Folder / "book.xls"), sheets);
    }
}

// How each object ended, by its index: its message of completion or failure.
std::map<size_t, TProgressMessage> OutcomesOf(const TTestExport& run) {
    std::map<size_t, TProgressMessage> outcomes;
    for (const TProgressMessage& message : run.Messages) {
        if (message.Status == TExportStatus::Completed || message.Status == TExportStatus::Failed)
            outcomes.emplace(message.ObjectIndex, message);
    }
    return outcomes;
}

// Whether the second object ended before the first.
bool SecondEndedFirst(const TTestExport& run) {
    const auto ended = std::ranges::find_if(run.Messages, [](const TProgressMessage& message) {
        return message.Status == TExportStatus::Completed || message.Status == TExportStatus::Failed;
    });
    return ended != run.Messages.end() && ended->ObjectIndex == 1;
}

// Holds the worker of the first object, once it has started it, until the second has ended, so that the second comes
// to the file first; for a few seconds at most, where the second waits for the first.
void HoldTheFirstUntilTheSecondHasEnded(TTestExport& run) {
    const auto secondEnded = std::make_shared<std::atomic<bool>>(false);
    run.OnProgress = [secondEnded](const TProgressMessage& message, TExportEngine&) {
        if (message.ObjectIndex == 1 &&
            (message.Status == TExportStatus::Completed || message.Status == TExportStatus::Failed))
            *secondEnded = true;
        if (message.ObjectIndex != 0 || message.Status != TExportStatus::Started)
            return;
        for (const auto until = std::chrono::steady_clock::now() + 5s;
             !*secondEnded && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(1ms);
    };
}

// The earlier object of the project keeps a file that two name, whichever worker comes to it first: the later one
// fails at once, in the same words every time.
TEST(Workers, TheEarlierOfTwoObjectsOfOneFileKeepsItWhicheverWorkerComesFirst) {
    for (const TExportType type : {TExportType::CSV, TExportType::XLSX, TExportType::XML}) {
        SCOPED_TRACE(GetExportTypeName(type).toStdString());
        TTestExport run(type, kScript);
        run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 2};
        const QString name = "same" + GetExportTypeFileExt(type);
        run.AddTable("T").FileName = name;
        run.AddQuery("Q", "select 1").FileName = name;
        for (int i = 0; i < 30; ++i) {
            SCOPED_TRACE(i);
            const bool held = i % 2 == 1;
            if (held)
                HoldTheFirstUntilTheSecondHasEnded(run);
            else
                run.OnProgress = {};
            ASSERT_FALSE(run.Run());
            const std::map<size_t, TProgressMessage> outcomes = OutcomesOf(run);
            ASSERT_EQ(outcomes.size(), 2);
            ASSERT_EQ(outcomes.at(1).Text, "An earlier object of this export writes the file '" + run.Folder / name +
                                               "'. Give the objects different file names.");
            // Not waiting for the earlier one, which waits for it.
            ASSERT_TRUE(!held || SecondEndedFirst(run));
            ASSERT_EQ(outcomes.at(0).Status, TExportStatus::Completed);
            ASSERT_EQ(outcomes.at(0).Count, 3);
            ASSERT_EQ(run.Folder.Files(), QStringList{name});
        }
    }
}

// A name that an earlier object's split may give a part of its file is that object's, whether the split comes to it
// or not, and whichever worker comes first: the later object fails at once, in XLS too, where only objects of one
// name share a file. The split of a later object fails where it comes to the name of an earlier one.
TEST(Workers, ANameThatTheSplitOfAnEarlierObjectMayTakeIsThatObjects) {
    const struct {
        TExportType Type;
        int Threads;
        const char* Split;  // the table of the object that splits, by 1,000 rows
        bool LaterSplits;
        qsizetype Files;
    } cases[] = {
        {TExportType::CSV, 1, "BIG", false, 20},   {TExportType::CSV, 2, "BIG", false, 20},
        {TExportType::Excel, 1, "BIG", false, 20}, {TExportType::Excel, 2, "BIG", false, 20},
        {TExportType::CSV, 1, "T", false, 1},      {TExportType::CSV, 2, "BIG", true, 1},
    };
    for (const auto& test : cases) {
        const QString ext = GetExportTypeFileExt(test.Type);
        SCOPED_TRACE(QString("%1 at %2 threads, %3 %4 split")
                         .arg(ext)
                         .arg(test.Threads)
                         .arg(test.LaterSplits ? "a later" : "an earlier", test.Split)
                         .toStdString());
        TTestExport run(test.Type, kScript);
        run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = test.Threads};
        const auto addSplit = [&] {
            TExportedObjectInfo& split = run.AddTable(test.Split);
            split.FileName = "one" + ext;
            split.UseMultipleFiles = true;
            split.RecordsPerFile = 1000;
        };
        if (!test.LaterSplits)
            addSplit();
        run.AddQuery("NAMED", "select 7").FileName = "one_2" + ext;
        if (test.LaterSplits)
            addSplit();
        if (test.Threads > 1)
            HoldTheFirstUntilTheSecondHasEnded(run);
        // Refused, the later object leaves the earlier one's part from before to go with that one's files.
        WriteFile(run.Folder / ("one_2" + ext), "from before");

        EXPECT_FALSE(run.Run());
        const std::map<size_t, TProgressMessage> outcomes = OutcomesOf(run);
        ASSERT_EQ(outcomes.size(), 2);
        EXPECT_EQ(outcomes.at(0).Status, TExportStatus::Completed);
        EXPECT_EQ(outcomes.at(1).Text,
                  test.LaterSplits ? "An earlier object of this export writes the file '" + run.Folder / "one_2.csv" +
                                         "'. Give the objects different file names."
                                   : "An earlier object of this export may write the file '" + run.Folder / "one_2" +
                                         ext + "' as a further part of its file '" + run.Folder / "one" + ext +
                                         "'. Give the objects different file names.");
        EXPECT_TRUE(test.Threads == 1 || SecondEndedFirst(run));
        EXPECT_EQ(run.Folder.Files().size(), test.Files);
        if (test.Type == TExportType::Excel) {
            EXPECT_EQ(SheetsOf(run.Folder / "one_2.xls"), QStringList{"BIG"});
        } else if (test.Files > 1 || test.LaterSplits) {
            EXPECT_EQ(run.Read("one_2.csv").count('\n'), test.LaterSplits ? 1 : 1000);
        }
    }
}

// The memo file of a table, of either kind, is a name of the table's object, whether the table gets one or not: of two
// objects that name it, the later fails at once, naming both files, and the earlier one's table and memo stay whole,
// whichever worker comes first.
TEST(Workers, AMemoFileIsANameOfTheObjectOfItsTable) {
    const char* const script =
        "create table M (ID number(5), TXT clob); insert into M values (1, 'hello memo');"
        "create table P (ID number(5), NAME varchar2(10)); insert into P values (2, 'plain')";
    for (const TDBFFileVersion version : {TDBFFileVersion::fvxBase3, TDBFFileVersion::fvxFoxPro}) {
        const QString memo = version == TDBFFileVersion::fvxFoxPro ? "A.fpt" : "A.dbt";
        for (const bool memoFirst : {true, false}) {
            for (const int threads : {1, 2, 4}) {
                SCOPED_TRACE(QString("%1, the table with a memo %2, %3 threads")
                                 .arg(DBFVersionToStr(version), memoFirst ? "first" : "second")
                                 .arg(threads)
                                 .toStdString());
                TTestExport run(TExportType::DBF, script);
                run.Options<TDBFWriterProperties>().DBFVersion = version;
                run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = threads};
                const auto addWithMemo = [&] { run.AddTable("M").FileName = "A.dbf"; };
                const auto addPlain = [&] { run.AddTable("P").FileName = memo; };
                if (memoFirst) {
                    addWithMemo();
                    addPlain();
                } else {
                    addPlain();
                    addWithMemo();
                }
                if (threads > 1)
                    HoldTheFirstUntilTheSecondHasEnded(run);

                EXPECT_FALSE(run.Run());
                const std::map<size_t, TProgressMessage> outcomes = OutcomesOf(run);
                ASSERT_EQ(outcomes.size(), 2);
                EXPECT_EQ(outcomes.at(0).Status, TExportStatus::Completed);
                EXPECT_EQ(outcomes.at(1).Text,
                          memoFirst ? "An earlier object of this export writes the file '" + run.Folder / "A.dbf" +
                                          "', and '" + run.Folder / memo +
                                          "' goes with it. Give the objects different file names."
                                    : "An earlier object of this export writes the file '" + run.Folder / memo +
                                          "', which goes with this object's file '" + run.Folder / "A.dbf" +
                                          "'. Give the objects different file names.");
                EXPECT_TRUE(threads == 1 || SecondEndedFirst(run));
                if (memoFirst) {
                    EXPECT_EQ(run.Folder.Files(), (QStringList{"A.dbf", memo}));
                    EXPECT_EQ(run.Check("binary/check_dbf.py", "A.dbf", {"select * from M", "ID:N6.0 TXT:M10.0"}), "");
                } else {
                    EXPECT_EQ(run.Folder.Files(), QStringList{memo});
                    EXPECT_EQ(run.Check("binary/check_dbf.py", memo, {"select * from P", "ID:N6.0 NAME:C10.0"}), "");
                }
            }
        }
    }
}

// So is the schema beside an XML file that is written with one, which the file of another name may have as well.
TEST(Workers, TheSchemaOfAnXMLFileIsANameOfItsObject) {
    TTestExport run(TExportType::XML, kScript);
    run.Options<TXMLWriterProperties>().CenerateXsd = true;
    run.AddTable("T").FileName = "A.xml";
    run.AddQuery("Q", "select 1").FileName = "A.txt";
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.Errors(), "An earlier object of this export writes the file '" + run.Folder / "A.xml" + "', and '" +
                                run.Folder / "A.xsd" + "' goes with it, as it goes with this object's file '" +
                                run.Folder / "A.txt" + "'. Give the objects different file names.");
    EXPECT_EQ(run.Folder.Files(), (QStringList{"A.xml", "A.xsd"}));
    EXPECT_THAT(QString::fromUtf8(run.Read("A.xsd")), HasText("name=\"C\""));
}

// Each sheet as xlrd reads it: its name in brackets, then its rows, a line each.
QString SheetsWithRows(const QString& workbook) {
    const TProgramResult read =
        RunProgram("/usr/bin/python3", {"-c",
                                        "import sys, xlrd\n"
                                        "for sheet in xlrd.open_workbook(sys.argv[1]).sheets():\n"
                                        "    print(f'[{sheet.name}]')\n"
                                        "    for row in range(sheet.nrows): print(*sheet.row_values(row), sep=',')",
                                        workbook});
    return QString::fromUtf8(read.Output + read.Errors).trimmed();
}

// A sheet or a table that an earlier object of the run has made in the file is that object's: a later object of the
// same name fails at once, naming it, without a word about "Drop", which takes only what the file held before the run.
TEST(Workers, ASheetOrTableThatAnEarlierObjectHasMadeStaysWhateverDropSays) {
    const char* const script =
        "create table A (N number(1), S varchar2(1)); insert into A values (1, 'a'), (2, 'b');"
        "create table B (N number(1), S varchar2(1)); insert into B values (3, 'c');"
        "create table C (N number(1)); insert into C values (9)";
    const struct {
        TExportType Type;
        int Threads;
        bool Drop;
    } cases[] = {
        {TExportType::Excel, 1, false}, {TExportType::Excel, 1, true},   {TExportType::Excel, 4, false},
        {TExportType::Excel, 4, true},  {TExportType::Access, 1, false}, {TExportType::Access, 1, true},
    };
    for (const auto& test : cases) {
        const bool sheet = test.Type == TExportType::Excel;
        SCOPED_TRACE(QString("%1 at %2 threads, %3 drop")
                         .arg(GetExportTypeName(test.Type))
                         .arg(test.Threads)
                         .arg(test.Drop ? "with" : "without")
                         .toStdString());
        TTestExport run(test.Type, script);
        const QString file = run.Folder / (sheet ? "X.xls" : "X.mdb");
        run.Project.ExportFile = file;
        run.Project.DeleteExistingExportFiles = false;
        const auto add = [&](const QString& table) {
            TExportedObjectInfo& object = run.AddTable(table);
            object.FileName = "X.xls";
            object.DestTableName = "SAME";
            object.DropExistingDestTable = test.Drop;
        };
        // With "Drop", the file holds a sheet or table of that name from before, which the earlier object replaces.
        if (test.Drop) {
            add("C");
            ASSERT_TRUE(run.Run()) << run.Errors();
            run.Project.ExportTables.clear();
        }
        run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = test.Threads};
        add("A");
        add("B");

        EXPECT_FALSE(run.Run());
        EXPECT_EQ(run.Errors(), Format("An earlier object of this export, 'SHOP.A', has made the %s 'SAME' in '%s'. "
                                       "Give the objects different %s names.",
                                       sheet ? "sheet" : "table", file, sheet ? "sheet" : "table"));
        if (sheet) {
            EXPECT_EQ(SheetsWithRows(file), "[SAME]\nN,S\n1.0,a\n2.0,b");
        } else {
            EXPECT_EQ(run.Check("binary/check_mdb.py", "X.mdb", {"SAME=select * from A"}), "");
        }
    }
}

// A sheet that continues one, or whose name meets another once cut to 31 characters, gets a number where the file holds
// that name already, as its rows show.
TEST(SheetNames, ANameThatTheFileHoldsAlreadyGetsANumber) {
    const char* const script =
        "create table T as with recursive n(i) as (select 1 union all select i + 1 from n where i < 70000) "
        "select i from n;"
        "create table S (I number); insert into S values (1)";
    const QString cut(31, u'c');
    const struct {
        QStringList Sheets;  // of the objects, in their order
        QString Found;       // each sheet with its rows below the captions
    } cases[] = {
        {{"T", "T_2"}, "T:65535 T_2:4465 T_2_1:1"},
        {{"T_2", "T"}, "T_2:1 T:65535 T_2_1:4465"},
        {{cut + "one", cut + "two"}, cut + ":1 " + cut.left(29) + "_1:1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Sheets.join(", ").toStdString());
        TTestExport run(TExportType::Excel, script);
        for (const QString& sheet : test.Sheets) {
            TExportedObjectInfo& object = run.AddTable(sheet == "T" ? "T" : "S");
            object.FileName = "X.xls";
            object.DestTableName = sheet;
        }
        ASSERT_TRUE(run.Run()) << run.Errors();
        const TProgramResult read =
            RunProgram("/usr/bin/python3",
                       {"-c",
                        "import sys, xlrd\n"
                        "print(*(f'{s.name}:{s.nrows - 1}' for s in xlrd.open_workbook(sys.argv[1]).sheets()))",
                        run.Folder / "X.xls"});
        EXPECT_EQ(QString::fromUtf8(read.Output + read.Errors).trimmed(), test.Found);
    }
}

// These formats put the local time into their files, on each worker at once.
TEST(Workers, DateTheFilesOfTheFormatsThatNeedItSideBySide) {
    for (const TExportType type : {TExportType::XLSX, TExportType::DBF}) {
        SCOPED_TRACE(GetExportTypeName(type).toStdString());
        TTestExport run(type, kScript);
        run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 4};
        for (int i = 0; i < 8; ++i)
            run.AddTable("T").FileName = QString::number(i) + GetExportTypeFileExt(type);
        const QDate before = QDate::currentDate();
        EXPECT_TRUE(run.Run()) << run.Errors();
        const QDate after = QDate::currentDate();
        ASSERT_EQ(run.Folder.Files().size(), 8);
        const auto byte = [bytes = run.Read("7" + GetExportTypeFileExt(type))](int at) { return uint8_t(bytes[at]); };
        const QDate made = type == TExportType::DBF
                               ? QDate(1900 + byte(1), byte(2), byte(3))
                               : QDate(1980 + (byte(13) >> 1), (byte(13) & 1) << 3 | byte(12) >> 5, byte(12) & 31);
        EXPECT_TRUE(made == before || made == after) << made.toString(Qt::ISODate).toStdString();
    }
}

// A name that the templates of two objects give is the earlier one's, whichever worker comes first: the later object
// fails at it, and the earlier one keeps its files.
// Holds the worker of the first object, once it has started it, until the second has started too and a moment longer,
// so that the second comes to its first file first, where it waits for the first object.
void HoldTheFirstUntilTheSecondHasStarted(TTestExport& run) {
    const auto secondStarted = std::make_shared<std::atomic<bool>>(false);
    run.OnProgress = [secondStarted](const TProgressMessage& message, TExportEngine&) {
        if (message.ObjectIndex == 1 && message.Status == TExportStatus::Started)
            *secondStarted = true;
        if (message.ObjectIndex != 0 || message.Status != TExportStatus::Started)
            return;
        for (const auto until = std::chrono::steady_clock::now() + 5s;
             !*secondStarted && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(100ms);
    };
}

TEST(Workers, TheEarlierOfTwoObjectsKeepsTheBlobFilesThatTheirTemplatesShare) {
    const char* const script =
        "create table A (PIC blob); insert into A values (x'A1'), (x'A2'), (x'A3');"
        "create table B (PIC blob); insert into B values (x'B1'), (x'B2'), (x'B3')";
    for (const int threads : {2, 4}) {
        TTestExport run(TExportType::Blob, script);
        run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = threads};
        run.AddTable("A");
        run.AddTable("B");
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(QString("%1 threads, run %2").arg(threads).arg(i).toStdString());
            const bool held = i % 2 == 1;
            if (held)
                HoldTheFirstUntilTheSecondHasStarted(run);
            else
                run.OnProgress = {};
            ASSERT_FALSE(run.Run());
            const std::map<size_t, TProgressMessage> outcomes = OutcomesOf(run);
            ASSERT_EQ(outcomes.size(), 2);
            ASSERT_EQ(outcomes.at(0).Status, TExportStatus::Completed);
            ASSERT_EQ(outcomes.at(1).Text, "Column 'PIC', row 1: another value of this run goes to the file '" +
                                               run.Folder / "PIC1.dat" +
                                               "'. Change the file name template, or give each object a folder of "
                                               "its own.");
            ASSERT_EQ(run.Folder.Files(), (QStringList{"PIC1.dat", "PIC2.dat", "PIC3.dat"}));
            for (const int row : {1, 2, 3})
                ASSERT_EQ(run.Read(Format("PIC%d.dat", row)), QByteArray(1, char(0xA0 + row)));
        }
    }
}

TEST_F(TEngineTest, AFileOfAnEarlierObjectIsNotReplacedByALaterOneWhateverTheDeleteOptionSays) {
    AddTable("T").FileName = "same.csv";
    AddQuery("Q", "select 1").FileName = "same.csv";
    for (const bool deletes : {true, false}) {
        Project.DeleteExistingExportFiles = deletes;
        QFile::remove(Folder / "same.csv");
        EXPECT_FALSE(Run());
        EXPECT_EQ(Errors(), "An earlier object of this export writes the file '" + Folder / "same.csv" +
                                "'. Give the objects different file names.");
        EXPECT_EQ(Read("same.csv"), "1,x,30\r\n2,y,20\r\n3,z,10\r\n");
    }
}

TEST_F(TEngineTest, ALaterPartOfASplitObjectDoesNotReplaceTheFileOfAnEarlierOne) {
    AddTable("T").FileName = "part_2.csv";
    TExportedObjectInfo& query = AddQuery("Q", "select 1 union all select 2");
    query.FileName = "part.csv";
    query.UseMultipleFiles = true;
    query.RecordsPerFile = 1;
    EXPECT_FALSE(Run());
    EXPECT_EQ(Errors(), "An earlier object of this export writes the file '" + Folder / "part_2.csv" +
                            "'. Give the objects different file names.");
    EXPECT_EQ(Read("part_2.csv"), "1,x,30\r\n2,y,20\r\n3,z,10\r\n");
    EXPECT_FALSE(QFile::exists(Folder / "part.csv"));
}

TEST_F(TEngineTest, AbortLeavesNoPartialFileAndStartsNothingMore) {
    UseThreads(2);
    for (const char* name : {"A", "B", "C"})
        AddQuery(name, "select a.i from BIG a, BIG b where b.i <= 5");
    WriteFile(Folder / "A.csv", "old");
    OnProgress = [](const TProgressMessage& message, TExportEngine& engine) {
        if (message.Status == TExportStatus::Progress)
            engine.Abort();
    };
    EXPECT_FALSE(Run());

    EXPECT_TRUE(Summary.startsWith("Interrupted by user!\r\n0 of 3"));
    EXPECT_EQ(KindsOf(0).back(), 8);
    EXPECT_TRUE(KindsOf(2).empty());
    EXPECT_EQ(Folder.Files(), QStringList{"A.csv"});
    EXPECT_EQ(Read("A.csv"), "old");
}

// The stop ends the object at hand, which counts as neither exported nor failed, and the objects after it as not run.
TEST_F(TEngineTest, AStoppedRunCountsTheFailedTheAbortedAndTheNotRunApart) {
    AddTable("MISSING");
    AddQuery("BAD", "select nonsense from");
    AddTable("T").Fields = {{"GONE", true}};
    AddQuery("LONG", "select a.i from BIG a, BIG b where b.i <= 5");
    AddTable("T");
    OnProgress = [](const TProgressMessage& message, TExportEngine& engine) {
        if (message.ObjectIndex == 3 && message.Status == TExportStatus::Progress)
            engine.Abort();
    };
    EXPECT_FALSE(Run());

    EXPECT_EQ(KindsOf(3).back(), int(TExportStatus::Aborted));
    EXPECT_TRUE(KindsOf(4).empty());
    EXPECT_EQ(Summary,
              "Interrupted by user!\r\n0 of 5 object(s) has been exported successfully.\r\n3 object(s) has been "
              "failed.\r\n1 object(s) has been aborted.\r\n1 object(s) has not been run.\r\nExport time: 0msec");
}

// A stop that comes once every object has ended, while the run winds down, stops nothing: the run ends as it would
// have ended without it.
TEST_F(TEngineTest, AStopOnceEveryObjectHasEndedStopsNothing) {
    UseThreads(2);
    for (const bool withFailure : {false, true}) {
        SCOPED_TRACE(withFailure ? "with a failing object" : "all exported");
        Project.ExportTables.clear();
        for (const char* name : {"A.csv", "B.csv", "C.csv"})
            AddTable("T").FileName = name;
        if (withFailure)
            AddTable("MISSING");
        std::atomic<size_t> ended = 0;
        OnProgress = [&](const TProgressMessage& message, TExportEngine& engine) {
            if ((message.Status == TExportStatus::Completed || message.Status == TExportStatus::Failed) &&
                ++ended == Project.ExportTables.size())
                engine.Abort();
        };
        EXPECT_EQ(Run(), !withFailure);
        EXPECT_EQ(ended, Project.ExportTables.size());
        EXPECT_TRUE(Summary.startsWith(withFailure ? "Data export process completed with error(s)!\r\n3 of 4"
                                                   : "Data export process completed successfully!\r\n3 of 3"))
            << Summary;
    }
}

TEST_F(TEngineTest, AbortEndsTheWaitForAFile) {
    AddTable("T");
    const auto lock = TNamedLock::TryAcquire(QFileInfo(Folder.Path()).canonicalFilePath() + "/T.csv");
    OnProgress = [](const TProgressMessage&, TExportEngine& engine) { engine.Abort(); };
    EXPECT_FALSE(Run());
    EXPECT_EQ(KindsOf(0), (std::vector{1, 5, 8}));
}

TEST_F(TEngineTest, AbortInterruptsAStatementThatGivesNoRow) {
    // Counting leaves out the column, so it is opening the query that never ends.
    AddQuery("Q",
             "select (with recursive n(i) as (select 1 union all select i + 1 from n) select max(i) from n) from T");
    OnProgress = [](const TProgressMessage& message, TExportEngine& engine) {
        if (message.Status == TExportStatus::Opening)
            engine.Abort();
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(KindsOf(0), (std::vector{1, 2, 3, 5, 8}));
}

TEST_F(TEngineTest, ATimeOutStopsAnObjectBetweenItsRowsAndLeavesNoPartialFile) {
    Project.PerformanceOptions = {.UseExportTimeout = true, .ExportTimeout = 1};
    AddQuery("Q", "select a.i from BIG a, BIG b where b.i <= 50");
    WriteFile(Folder / "Q.csv", "old");
    TExportEngine engine;
    engine.Database = &Database;
    std::atomic<bool> writing = false;
    std::atomic<TExportStatus> last{};
    engine.OnProgress = [&](const TProgressMessage& message) {
        writing = writing || message.Status == TExportStatus::Progress;
        last = message.Status;
    };
    engine.Start(Project);
    // As the wizard polls, with the clock set on by two minutes once rows are being written.
    while (engine.IsRunning()) {
        if (writing && engine.IsTimedOut(std::chrono::steady_clock::now() + 2min))
            engine.Abort();
        std::this_thread::sleep_for(5ms);
    }
    engine.WaitFor();

    EXPECT_EQ(last, TExportStatus::Aborted);
    EXPECT_TRUE(BuildExportSummary(engine, true, 0).startsWith("Export has been aborted by timeout!"));
    EXPECT_EQ(Folder.Files(), QStringList{"Q.csv"});
    EXPECT_EQ(Read("Q.csv"), "old");
}

TEST_F(TEngineTest, AWriteThatFailsInTheMiddleOfABatchLeavesNoTrace) {
    // Far more than the output file's buffer holds, so that its writes come between the rows of a batch.
    AddQuery("Q", "select i, printf('%0120d', i) from BIG");
    ExpectEveryFailingWriteToLeaveNoTrace();
}

// A folder under the name of an object's file, or of the one file of a run, and a file under that of the folder.
TEST(FileNames, ThatNameAFolderOrAFileForTheOtherFailTheirObjectsAndSaySoAndWhatIsThereStays) {
    const struct {
        TExportType Type;
        const char* Taken;  // a folder, or with a slash at its end a file
        const char* Error;
    } cases[] = {
        {TExportType::CSV, "T.csv", "Cannot create the file '%s/T.csv'. It is a folder."},
        {TExportType::XML, "all.xml", "Cannot create the file '%s/all.xml'. It is a folder."},
        {TExportType::Access, "all.mdb", "Cannot create the file '%s/all.mdb'. It is a folder."},
        {TExportType::CSV, "notes.txt/", "Cannot create the folder '%s/notes.txt/'. '%s/notes.txt' is a file."},
        {TExportType::CSV, "notes.txt/out/", "Cannot create the folder '%s/notes.txt/out/'. '%s/notes.txt' is a file."},
    };
    for (const auto& [type, taken, error] : cases) {
        SCOPED_TRACE(taken);
        TTestExport run(type, kScript);
        run.Project.UseSingleExportFile = true;
        run.Project.ExportFile = "all" + GetExportTypeFileExt(type);
        run.AddTable("T");
        const QString name = taken;
        if (name.endsWith(u'/')) {
            WriteFile(run.Folder / "notes.txt", "kept");
            run.Project.ExportDir = run.Folder / name;
        } else {
            WriteFile(run.Folder / (name + "/kept"), "");
        }
        EXPECT_FALSE(run.Run());
        EXPECT_EQ(run.Errors(), QString(error).replace("%s", run.Folder.Path()));
        EXPECT_EQ(run.Folder.Files(), QStringList{name.endsWith(u'/') ? "notes.txt" : name + "/kept"});
    }
}

TEST(SingleFile, InAFolderThatCannotBeMadeFailsEachObjectAsAFileOfItsOwnDoes) {
    for (const TExportType type : {TExportType::Access, TExportType::XML, TExportType::CSV}) {
        TTestExport test(type, kScript);
        test.Project.UseSingleExportFile = true;
        WriteFile(test.Folder / "file", "");
        test.Project.ExportFile = test.Folder / ("file/all" + GetExportTypeFileExt(type));
        for (const char* name : {"T", "U"})
            test.AddTable("T").FileName = test.Folder / ("file/" + QString(name) + GetExportTypeFileExt(type));
        EXPECT_FALSE(test.Run());
        const QString error =
            "Cannot create the folder '" + test.Folder / "file/'. '" + test.Folder / "file' is a file.";
        EXPECT_EQ(test.Errors(), error + u'\n' + error) << GetExportTypeName(type);
    }
}

TEST(SingleFileRun, KeepsTheFileFromBeforeUntilAnObjectHasBeenExported) {
    for (const TExportType type : {TExportType::Access, TExportType::XML}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, kScript);
        run.Project.UseSingleExportFile = true;
        const QString file = run.Project.ExportFile;
        WriteFile(file, "from before");
        run.AddQuery("BAD", "select A from NOWHERE");
        EXPECT_FALSE(run.Run());
        EXPECT_EQ(ReadFile(file), "from before");

        run.AddTable("T");
        EXPECT_FALSE(run.Run());
        if (type == TExportType::Access)
            EXPECT_EQ(RunProgram("mdb-tables", {"-1", file}).Output, "T\n");
        else
            EXPECT_EQ(RunProgram("xmllint", {"--xpath", "count(//*[name()='SHOP.T'])", file}).Output, "1\n");
        EXPECT_EQ(run.Folder.Files().size(), 1);

        // Objects without rows leave no file, and none from before.
        run.Project.ExportTables.clear();
        run.AddTable("EMPTY");
        ASSERT_TRUE(run.Run()) << run.Errors();
        EXPECT_EQ(run.Folder.Files(), QStringList());
    }
}

// An object in the one file of a run is exported only once that file is in place, so it has no other outcome before.
TEST(SingleFileRun, ReportsTheObjectsInTheFileAsFailedAloneWhenTheFileCannotBePutInPlace) {
    for (const TExportType type : {TExportType::Access, TExportType::XML}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, kScript);
        run.Project.UseSingleExportFile = true;
        run.AddTable("T");
        run.AddTable("EMPTY");
        // The second object writes nothing, so from its start on only finishing the file writes.
        run.OnProgress = [](const TProgressMessage& message, TExportEngine&) {
            if (message.ObjectIndex == 1 && message.Status == TExportStatus::Started)
                TOutputFile::SetFaultInjector([] { return ENOSPC; });
        };
        const auto restore = qScopeGuard([] { TOutputFile::SetFaultInjector({}); });
        EXPECT_FALSE(run.Run());
        std::vector<int> outcomes;
        for (const TProgressMessage& message : run.Messages) {
            if (message.ObjectIndex == 0 && message.Status >= TExportStatus::Failed &&
                message.Status <= TExportStatus::Aborted)
                outcomes.push_back(static_cast<int>(message.Status));
        }
        EXPECT_THAT(outcomes, testing::ElementsAre(static_cast<int>(TExportStatus::Failed)));
        EXPECT_THAT(run.Errors(), HasText("No space left on device"));
        EXPECT_THAT(run.Summary, HasText("1 of 2 object(s) has been exported successfully."));
        EXPECT_EQ(run.Folder.Files(), QStringList());
    }
}

TEST(EmptyObject, LeavesNoFileFromBeforeUnderItsNameWhereFilesMayBeDeleted) {
    for (const auto& [type, names] : {std::pair(TExportType::CSV, QStringList{"EMPTY.csv"}),
                                      std::pair(TExportType::DBF, QStringList{"EMPTY.dbf", "EMPTY.dbt"})}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, kScript);
        run.AddTable("EMPTY");
        for (const QString& name : names)
            WriteFile(run.Folder / name, "from before");
        run.Project.DeleteExistingExportFiles = false;
        ASSERT_TRUE(run.Run()) << run.Errors();
        EXPECT_EQ(run.Folder.Files(), names);
        run.Project.DeleteExistingExportFiles = true;
        ASSERT_TRUE(run.Run()) << run.Errors();
        EXPECT_EQ(run.Folder.Files(), QStringList());
    }
}

// Starts the work as the user nobody, in a child that can take that user's place; it ends as the work does.
pid_t StartAsNobody(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        _exit(work() ? 0 : 1);
    }
    return child;
}

void AsNobody(const std::function<bool()>& work) {
    int status = 0;
    waitpid(StartAsNobody(work), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void WriteAsNobody(const QString& fileName, const QByteArray& content) {
    SCOPED_TRACE(fileName.toStdString());
    AsNobody([&] {
        const int file = open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return file >= 0 && write(file, content.constData(), content.size()) == content.size();
    });
}

void LinkAsNobody(const QString& target, const QString& link) {
    SCOPED_TRACE(link.toStdString());
    AsNobody([&] { return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0; });
}

// The files of a folder with their content and their numbers, which a file that was replaced does not keep.
std::map<QString, std::pair<QByteArray, ino_t>> Snapshot(const QString& folder) {
    std::map<QString, std::pair<QByteArray, ino_t>> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat file {};
        lstat(QFile::encodeName(folder + u'/' + name), &file);
        files[name] = {ReadFile(folder + u'/' + name), file.st_ino};
    }
    return files;
}

// No file in a shared folder is read as a journal: another user's is not even worth a warning.
TEST_F(TEngineTest, TheJournalsOfAnotherUserInASharedFolderAreLeftAlone) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can plant files as another user.";
    ASSERT_EQ(chmod(QFile::encodeName(Folder.Path()), 01777), 0);
    WriteFile(Folder / "report.txt", "report");
    struct stat report {};
    ASSERT_EQ(stat(QFile::encodeName(Folder / "report.txt"), &report), 0);
    // One would put its copy in place of the report, the other delete the report as its own new content.
    const QString replacing = ".trallex-zzzzzzzzzzzz1-";
    const QString deleting = ".trallex-zzzzzzzzzzzz2-";
    WriteAsNobody(Folder / (replacing + "j.0.old"), "attacker data");
    WriteAsNobody(Folder / (replacing + "j.journal"),
                  "trallex commit 1\nreport.txt .trallex-zzzzzzzzzzzz1-p.part 1\nOUT.csv - 0\nend 2\n");
    WriteAsNobody(Folder / (deleting + "j.journal"), "trallex commit 2\nreport.txt " + deleting.toUtf8() + "p.part " +
                                                         QByteArray::number(qulonglong(report.st_ino)) +
                                                         " 0\nOUT.csv - 0 0\nend 2\n");
    QStringList files = Folder.Files() << "OUT.csv";
    files.sort();

    AddTable("T").FileName = "OUT.csv";
    ASSERT_TRUE(Run()) << Errors();
    EXPECT_EQ(Read("report.txt"), "report");
    EXPECT_EQ(QFileInfo(Folder / "report.txt").ownerId(), 0u);
    EXPECT_EQ(Read("OUT.csv"), "1,x,30\r\n2,y,20\r\n3,z,10\r\n");
    EXPECT_EQ(Folder.Files(), files);
    EXPECT_THAT(Warnings, testing::IsEmpty());
}

// In a folder that others can write, a link leads to a folder of root's: the export folder itself, or the folder of a
// BLOB template below it or beside it. Another user's link, or root's own that the other renamed into place, swapped in
// during a run or there before, takes nothing there.
TEST(SharedFolder, TheExportWritesAndDeletesOnlyInTheFolderWhereItBegan) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can act as another user.";
    const struct {
        const char* Name;
        TExportType Type;
        QString ExportFolder;  // in the shared folder
        QString BlobTemplate = {};
        QString Link = "link";          // of nobody's, in the shared folder, to the private one
        bool RenamedIntoPlace = false;  // root's link, which nobody renames to that name
    } cases[] = {
        {"an export folder", TExportType::CSV, "link"},
        {"a template's folder below the export folder", TExportType::Blob, "out", "sub/{row_index}.bin", "out/sub"},
        {"a template's folder beside the export folder", TExportType::Blob, "out", "../link/{row_index}.bin"},
        {"root's link in place of the export folder", TExportType::Blob, "out", "{row_index}.bin", "out", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestExport run(test.Type, kScript);
        const QString shared = run.Folder / "shared";
        const QString secret = run.Folder / "private";
        ASSERT_TRUE(QDir().mkpath(shared + "/out") && QDir().mkpath(secret));
        for (const auto& [folder, mode] : {std::pair(run.Folder.Path(), 0755), {shared, 0777}, {shared + "/out", 0777}})
            ASSERT_EQ(chmod(QFile::encodeName(folder), mode), 0);
        for (const QString name : {"T.csv", "1.bin", "2.bin", "3.bin", "4.bin", "5.bin"})
            WriteFile(secret + u'/' + name, "root's " + name.toUtf8());
        const auto before = Snapshot(secret);
        if (test.RenamedIntoPlace) {
            ASSERT_EQ(symlink(QFile::encodeName(secret).constData(), QFile::encodeName(shared + "/latest").constData()),
                      0);
            AsNobody([&] {
                return rename(QFile::encodeName(shared + "/out"), QFile::encodeName(shared + "/out.x")) == 0 &&
                       rename(QFile::encodeName(shared + "/latest"), QFile::encodeName(shared + "/out")) == 0;
            });
        } else {
            LinkAsNobody(secret, shared + u'/' + test.Link);
        }
        run.Project.ExportDir = shared + u'/' + test.ExportFolder;
        run.Project.BlobFileTemplate = test.BlobTemplate;
        run.AddQuery("T",
                     test.Type == TExportType::Blob ? "select cast(A as blob) from T where A = 1" : "select A from T");

        EXPECT_FALSE(run.Run());
        EXPECT_THAT(run.Errors(), HasText("The symbolic link '" + shared + u'/' + test.Link +
                                          "' on the way is in a folder that others can write, and is not followed."));
        EXPECT_TRUE(Snapshot(secret) == before);

        // The export folder and the link trade places all the time.
        if (test.Link != "link")
            continue;
        for (const QString name : {"T.csv", "1.bin", "2.bin", "3.bin", "4.bin", "5.bin"})
            WriteFile(secret + u'/' + name, "root's " + name.toUtf8());
        const auto beforeSwaps = Snapshot(secret);
        const pid_t swapping = StartAsNobody([&] {
            const QByteArray out = QFile::encodeName(shared + "/out");
            const QByteArray link = QFile::encodeName(shared + "/link");
            while (renameat2(AT_FDCWD, out.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE) == 0) {
            }
            return false;
        });
        run.Project.ExportDir = shared + "/out";
        run.Project.BlobFileTemplate = "{row_index}.bin";
        run.Project.ExportTables.clear();
        run.AddQuery("T", test.Type == TExportType::Blob ? "select cast(A as blob) from T" : "select A from T");
        int exported = 0;
        for (int i = 0; i < 1000; ++i) {
            if (run.Run())
                ++exported;
            else
                EXPECT_THAT(run.Errors(), testing::AnyOf(HasText("' on the way is in a folder that others can write"),
                                                         HasText("was moved or replaced while the export wrote")))
                    << i;
        }
        kill(swapping, SIGKILL);
        waitpid(swapping, nullptr, 0);
        EXPECT_TRUE(Snapshot(secret) == beforeSwaps);
        EXPECT_GT(exported, 0);
    }
}

// A format that adds to its file from before reads the file that the new one replaces: a link under its name is
// replaced, and what it leads to is neither read nor changed.
TEST(SharedFolder, AFileIsAddedToOnlyWhereItLiesAndNotThroughALink) {
    for (const TExportType type : {TExportType::Excel, TExportType::Access}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, kScript);
        const QString elsewhere = run.Folder / "elsewhere";
        const QString out = run.Folder / "out";
        ASSERT_TRUE(QDir().mkpath(elsewhere) && QDir().mkpath(out));
        run.Project.ExportDir = elsewhere;
        run.Project.ExportFile = elsewhere + "/all.mdb";
        run.AddTable("T");
        ASSERT_TRUE(run.Run()) << run.Errors();
        const QString name = type == TExportType::Excel ? "T.xls" : "all.mdb";
        const auto before = Snapshot(elsewhere);
        ASSERT_EQ(symlink(QFile::encodeName(elsewhere + u'/' + name), QFile::encodeName(out + u'/' + name)), 0);

        run.Project.ExportDir = out;
        run.Project.ExportFile = out + "/all.mdb";
        run.Project.DeleteExistingExportFiles = false;
        run.Project.ExportTables.front().DestTableName = "OTHER";
        EXPECT_FALSE(run.Run());
        EXPECT_THAT(run.Errors(), HasText("Cannot read the file '" + out + u'/' + name +
                                          "'. The name is that of a symbolic link, which is not followed."));
        EXPECT_TRUE(QFileInfo(out + u'/' + name).isSymLink());
        EXPECT_TRUE(Snapshot(elsewhere) == before);
    }
}

TEST_F(TEngineTest, RefusesAFileNameThatTheHiddenFilesOfAnExportBear) {
    AddTable("T").FileName = ".trallex-0000000000000-x.part";
    EXPECT_FALSE(Run());
    EXPECT_EQ(Errors(), "Cannot create the file '" + Folder / ".trallex-0000000000000-x.part" +
                            "'. A name that begins with \".trallex-\" is kept for the hidden files of an export under "
                            "way. Choose another name.");
    EXPECT_EQ(Folder.Files(), QStringList());
}

TEST_F(TEngineTest, TheEarlierPartsPastTheLastOneGoWithTheObjectsFiles) {
    const struct {
        const char* Name;
        int EarlierRows;
        bool EarlierSplit;
        int Rows;
        bool Split;
        QStringList Files;
        QString Missing = {};    // a part from before that the user deleted
        QString OtherFile = {};  // of an object before it in the run
    } cases[] = {
        {"shorter", 150, true, 120, true, {}},
        {"unsplit after split", 150, true, 120, false, {"OUT.csv"}},
        {"split after unsplit", 150, false, 120, true, {}},
        {"without rows", 150, true, 0, true, {}},
        {"past a part that is missing", 150, true, 120, true, {}, "OUT_13.csv"},
        {"without rows, past a part that is missing", 150, true, 0, true, {}, "OUT_2.csv"},
        {"past a part that another object writes", 150, true, 120, true, {"OUT_13.csv"}, {}, "OUT_13.csv"},
    };
    const auto exportRows = [&](int rows, bool split, const QString& otherFile = {}) {
        Project.ExportTables.clear();
        if (!otherFile.isEmpty())
            AddQuery("B2", "select 'other'").FileName = otherFile;
        TExportedObjectInfo& query = AddQuery("Q", QString("select i from BIG where i <= %1").arg(rows));
        query.FileName = "OUT.csv";
        query.UseMultipleFiles = split;
        query.RecordsPerFile = 10;
        return Run();
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        for (const QString& name : Folder.Files())
            QFile::remove(Folder / name);
        ASSERT_TRUE(exportRows(test.EarlierRows, test.EarlierSplit)) << Errors();
        if (!test.Missing.isEmpty()) {
            ASSERT_TRUE(QFile::remove(Folder / test.Missing));
        }
        ASSERT_TRUE(exportRows(test.Rows, test.Split, test.OtherFile)) << Errors();
        QStringList files = test.Files;
        for (int part = 1; test.Split && part <= test.Rows / 10; ++part)
            files << (part == 1 ? "OUT.csv" : QString("OUT_%1.csv").arg(part));
        files.sort();
        EXPECT_EQ(Folder.Files(), files);
        QByteArray rows;
        for (const QString& name : files)
            rows += Read(name);
        EXPECT_EQ(rows.count('\n'), test.Rows + (test.OtherFile.isEmpty() ? 0 : 1));
    }

    // Where files may not be deleted, a part from before fails the object as any file from before does, with why it
    // matters.
    Project.DeleteExistingExportFiles = false;
    for (const QString& name : Folder.Files())
        QFile::remove(Folder / name);
    WriteFile(Folder / "OUT_13.csv", "from before");
    EXPECT_FALSE(exportRows(120, true));
    EXPECT_THAT(Errors(), HasText("The file '" + Folder / "OUT_13.csv" +
                                  "' is there from before, and a reader would take it for a part of this export"));
    EXPECT_EQ(Folder.Files(), QStringList{"OUT_13.csv"});
}

// An object's file can bear a name that the parts of a later object, or the template of an earlier one, would give it.
// It is that object's, run after run, while the other object's files from before go.
TEST(EarlierFiles, ANameThatAnotherObjectOfTheRunWritesIsNoEarlierFileOfOne) {
    const char* const script =
        "create table N as with recursive n(i) as (select 1 union all select i + 1 from n "
        "where i < 80) select i from n";
    const struct {
        const char* Name;
        TExportType Type;
        QString Rows;  // the first object's, of a number of rows
        int EarlierRows;
        int RowsNow;
        QString Later;
        QString LaterFile;
        QStringList Files;
        bool LaterFirst;  // the object of that name comes first
    } cases[] = {
        {"a split file",
         TExportType::CSV,
         "select i from N where i <= %1",
         40,
         10,
         "select 'later'",
         "OUT_7.csv",
         {"OUT.csv", "OUT_2.csv", "OUT_7.csv"},
         true},
        {"BLOB files",
         TExportType::Blob,
         "select cast(i as blob) as DATA from N where i <= %1",
         80,
         3,
         "select cast('later' as blob) as DATA7",
         "DATA71.dat",
         {"DATA1.dat", "DATA2.dat", "DATA3.dat", "DATA71.dat"},
         false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestExport run(test.Type, script);
        const auto exportRows = [&](int rows, bool withLater) {
            run.Project.ExportTables.clear();
            if (withLater && test.LaterFirst)
                run.AddQuery("U", test.Later).FileName = "OUT_7.csv";
            TExportedObjectInfo& first = run.AddQuery("T", QString(test.Rows).arg(rows));
            first.FileName = "OUT.csv";
            first.UseMultipleFiles = true;
            first.RecordsPerFile = 5;
            if (withLater && !test.LaterFirst)
                run.AddQuery("U", test.Later).FileName = "OUT_7.csv";
            return run.Run();
        };
        ASSERT_TRUE(exportRows(test.EarlierRows, false)) << run.Errors();
        // With two workers either object may end first.
        for (int again = 0; again < 4; ++again) {
            SCOPED_TRACE(again);
            run.Project.PerformanceOptions = {.UseMultipleThreads = again >= 2, .ThreadCount = 2};
            EXPECT_TRUE(exportRows(test.RowsNow, true)) << run.Errors();
            EXPECT_EQ(run.Folder.Files(), test.Files);
            if (run.Folder.Files().contains(test.LaterFile)) {
                EXPECT_EQ(run.Read(test.LaterFile).trimmed(), "later");
            }
        }
    }
}

TEST_F(TEngineTest, TimesOutAfterWholeMinutes) {
    Project.PerformanceOptions = {.UseExportTimeout = true, .ExportTimeout = 1};
    TExportEngine engine;
    EXPECT_EQ(ErrorOf([&] { engine.Start(Project); }), "Database is not specified!.");
    engine.Database = &Database;
    const auto before = std::chrono::steady_clock::now();
    engine.Start(Project);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_FALSE(engine.IsTimedOut(before + 119s));
    EXPECT_TRUE(engine.IsTimedOut(std::chrono::steady_clock::now() + 120s));
}

}  // namespace
