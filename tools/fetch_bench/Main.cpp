// fetch_bench [ROWS [WAIT_MS]]: rows of the stand-in for the Oracle client, each fetch of which waits WAIT_MS as for a
// round trip to the server. It times reading them alone, writing them to CSV from memory, and exporting them. As
// reading runs ahead of writing, the export takes about the longer of the first two, not their sum.

#include <cstdio>
#include <deque>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include "engine/WriterFactory.h"
#include "framework/CoreDataExport.h"
#include "framework/CoreDataWriter.h"
#include "framework/source/OraSqlDatabase.h"
#include "platform/system/StringFunx.h"
#include "tests/platform/db/standin/Server.h"
#include "writers/flat/CSVWriterProperties.h"

namespace {

constexpr int kRuns = 5;

// Has to run before the first query, which is answered from these rows. The note holds a comma and
// quotes, so the CSV writer has quoting to do in each row.
void Script(standin::Server& server, int rows) {
    standin::Answer answer;
    for (const char* name : {"ID", "CUSTOMER", "CITY", "STATUS", "NOTE"})
        answer.Columns.push_back({.Name = name, .Characters = 60});
    for (int i = 0; i < rows; ++i) {
        answer.Rows.push_back({std::to_string(i), "Customer " + std::to_string(i % 997), "Zürich", "N",
                               "deliver before noon, \"fragile\" " + std::to_string(i)});
    }
    server.Answers = {answer};
}

// The rows of a data set, held in memory, so that exporting them is writing alone.
class TRowsInMemory : public TDataSet {
public:
    // Reads the source from its current row to its end, so the source must be open already. The
    // texts go into a deque because growing at the end leaves its elements where they are; a Data
    // that refers to one stays valid, which a vector would not ensure.
    explicit TRowsInMemory(TDataSet& source) {
        columns_ = source.Columns();
        for (; !source.Eof(); source.Next()) {
            std::vector<TValue>& row = rows_.emplace_back(source.Row().begin(), source.Row().end());
            for (TValue& value : row)
                value.Data = texts_.emplace_back(value.Data);
        }
    }

    // Starts again at the first row, so one object serves all runs. Going through Next also sets
    // the end at once when there are no rows.
    void Open() override {
        next_ = 0;
        active_ = true;
        Next();
    }
    void Close() override { active_ = false; }
    // next_ is the index after the current row. With two rows, Open makes row 0 current and next_
    // 1; the first Next moves to row 1, and the second finds next_ equal to 2 and sets the end,
    // leaving row_ as it was.
    void Next() override {
        eof_ = next_ == rows_.size();
        if (!eof_)
            row_ = rows_[next_++];
    }

private:
    std::deque<std::string> texts_;
    std::vector<std::vector<TValue>> rows_;
    size_t next_ = 0;
};

// Opening the query is part of the time, as it is in Export.
double Read(TOraSqlDatabase& database) {
    QElapsedTimer clock;
    clock.start();
    TDataSet& rows = database.OpenQuery("select * from orders");
    for (size_t bytes = 0; !rows.Eof(); rows.Next()) {
        for (const TValue& value : rows.Row())
            bytes += value.Data.size();
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double Export(TDataSet& rows, const QString& fileName) {
    // Replacing the file of the run before would add the freeing of its memory to the time.
    QFile::remove(fileName);
    QElapsedTimer clock;
    clock.start();
    // Each run gets a new writer, whose creation is timed too; its destruction is not, as the
    // clock is read before it.
    const std::unique_ptr<TCoreDataWriter> writer = CreateDataWriter(TExportType::CSV);
    dynamic_cast<IFileWritable&>(writer->Properties()) = {fileName, true};
    dynamic_cast<TCSVWriterProperties&>(writer->Properties()).TextProp.QuoteText = true;  // as the wizard offers
    // Execute takes an open data set. Opening it here also takes each run back to the first row.
    rows.Open();
    TCoreDataExport(*writer).Execute(rows);
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The median of the runs.
template <typename Run>
double Median(Run run) {
    std::vector<double> seconds;
    for (int i = 0; i < kRuns; ++i)
        seconds.push_back(run());
    std::ranges::sort(seconds);
    // Of five sorted times this is index 2, so a single slow run does not shift the result. An odd
    // kRuns has a true middle.
    return seconds[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool rowsRead = false;
    bool waitRead = false;
    const int rows = arguments.value(1, "200000").toInt(&rowsRead);
    const double waitMs = arguments.value(2, "2").toDouble(&waitRead);
    // The flags tell text that is not a number from a real 0, which is a valid wait. The size
    // counts the program name.
    if (arguments.size() > 3 || !rowsRead || rows < 1 || !waitRead || waitMs < 0) {
        std::fputs("fetch_bench [ROWS [WAIT_MS]]: ROWS a whole number from 1, WAIT_MS a number from 0\n", stderr);
        return 2;
    }
    try {
        qputenv("ORACLE_HOME", STAND_IN_HOME);
        // Loads the library and looks the function up, giving null if either fails. The decltype
        // keeps the pointer's type in step with the declaration in the header.
        auto* server = reinterpret_cast<decltype(&StandInServer)>(QLibrary::resolve(STAND_IN_LIBRARY, "StandInServer"));
        if (!server)
            throw Exception("The stand-in for the Oracle client is not built.");
        Script(*server(), rows);
        TOraSqlDatabase database;
        database.SetDatabaseName("ORCL");
        database.UserName = "scott";
        database.Password = "tiger";
        database.Connect();
        const QTemporaryDir folder;
        const QString fileName = folder.filePath("orders.csv");

        // Loaded and written before the wait is set, so neither filling the memory nor writing
        // from it waits for fetches.
        TRowsInMemory inMemory(database.OpenQuery("select * from orders"));
        const double writing = Median([&] { return Export(inMemory, fileName); });
        // From milliseconds to microseconds: 2.5 becomes 2500, and a fraction of a microsecond is
        // dropped.
        server()->FetchWaitMicroseconds = static_cast<int>(waitMs * 1000);
        server()->Fetches = 0;
        const double reading = Median([&] { return Read(database); });
        // The counter was set to 0 just before the reading runs and is read before the exports add
        // to it. With 1,000 fetches over five runs, one run takes 200.
        const int fetches = server()->Fetches / kRuns;
        const std::unique_ptr<TDataSet> fromServer = database.CreateQuery("select * from orders");
        const double exporting = Median([&] { return Export(*fromServer, fileName); });
        std::printf("%d rows in %d fetches that wait %.2f ms each, medians of %d runs:\n", rows, fetches, waitMs,
                    kRuns);
        std::printf("  reading alone        %6.3f s\n", reading);
        std::printf("  writing from memory  %6.3f s\n", writing);
        // With reading at 4 s, writing at 1 s and exporting at 4.2 s this prints 1.05 of the
        // longer and 0.84 of the sum. Close to 1.00 of the longer means the two overlap well.
        std::printf("  exporting            %6.3f s   %.2f of the longer, %.2f of the sum\n", exporting,
                    exporting / std::max(reading, writing), exporting / (reading + writing));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(MessageOf(error)));
        return 1;
    }
}
