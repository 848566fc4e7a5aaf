// thread_bench [ROWS]: three query objects of the embedded source, each of which computes ROWS rows with a recursive
// WITH, exported to CSV by one worker and by three. On three free cores the three workers should take at most half
// the time of the one: threads that read side by side must not wait for each other.

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "engine/ExportEngine.h"
#include "framework/source/OraSqlDatabase.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/system/StringFunx.h"

namespace {

constexpr int kRuns = 3;
constexpr int kObjects = 3;

struct TMeasurement {
    double Seconds = 0;
    double SystemSeconds = 0;  // of the whole process, in the kernel
};

double SystemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

TMeasurement Export(TOraSqlDatabase& database, int rows, int threads, const QString& folder) {
    TProjectInfo project;
    project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
    project.SetExportTypeCode(TExportType::CSV);
    project.RecreateExportOptions();
    project.ExportOptions->DataFormats.DecimalThousandSeparator = {};  // a text without a qualifier
    project.ExportDir = folder;
    project.DeleteExistingExportFiles = true;
    project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = threads};
    const QString sql =
        QString("with recursive N(I) as (select 1 union all select I + 1 from N where I < %1) select I from N")
            .arg(rows);
    for (int i = 0; i < kObjects; ++i) {
        const QString name = "Q" + QString::number(i);
        project.ExportTables.push_back(
            {.ObjType = TExportObjectType::eotQuery, .TableName = name, .FileName = name + ".csv", .QuerySQL = {sql}});
    }
    TExportEngine engine;
    engine.Database = &database;
    engine.OnProgress = [](const TProgressMessage& message) {
        if (message.Status == TExportStatus::Failed)
            std::fprintf(stderr, "%s\n", qUtf8Printable(message.Text));
    };
    const double systemBefore = SystemSeconds();
    QElapsedTimer clock;
    clock.start();
    engine.Start(project);
    engine.WaitFor();
    if (!engine.Succeeded())
        throw Exception("The export failed.");
    return {static_cast<double>(clock.nsecsElapsed()) / 1e9, SystemSeconds() - systemBefore};
}

// The run of the median time.
TMeasurement Median(TOraSqlDatabase& database, int rows, int threads, const QString& folder) {
    std::vector<TMeasurement> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(Export(database, rows, threads, folder));
    std::ranges::sort(runs, {}, &TMeasurement::Seconds);
    return runs[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
    StartEmbeddedSource();
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool rowsRead = false;
    const int rows = arguments.value(1, "3000000").toInt(&rowsRead);
    if (arguments.size() > 2 || !rowsRead || rows < 1) {
        std::fputs("thread_bench [ROWS]: ROWS a whole number from 1\n", stderr);
        return 2;
    }
    try {
        const QTemporaryDir folder;
        // The rows are computed, so the database needs nothing in it.
        const QString databaseName = folder.filePath("BENCH.sqlite");
        if (QFile file(databaseName); !file.open(QIODevice::WriteOnly))
            throw Exception(Format("Cannot create the file '%s'.", databaseName));
        TOraSqlDatabase database;
        database.SetDatabaseName(databaseName);
        database.Connect();

        std::printf("%d objects of %d rows each into CSV, medians of %d runs:\n", kObjects, rows, kRuns);
        const TMeasurement one = Median(database, rows, 1, folder.path());
        std::printf("  one worker     %7.2f s, %6.2f s in the kernel\n", one.Seconds, one.SystemSeconds);
        std::fflush(stdout);
        const TMeasurement three = Median(database, rows, kObjects, folder.path());
        std::printf("  three workers  %7.2f s, %6.2f s in the kernel\n", three.Seconds, three.SystemSeconds);
        std::printf("  three take %.2f of the time of one\n", three.Seconds / one.Seconds);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(MessageOf(error)));
        return 1;
    }
}
