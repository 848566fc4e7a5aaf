// export_bench [ROWS [TYPE...]]: exports generated rows from the embedded source in each file format of the export-type
// table, or in those with the given numbers, and prints speed and peak memory. Each export runs in a process of its
// own.

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ExportEngine.h"
#include "framework/source/OraSqlDatabase.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/system/StringFunx.h"

namespace {

// Fills one SQLite database, then exports from it once per run and format, each time in a forked
// child that writes to a temporary folder of its own. The parent takes time and peak memory from
// waiting for the child, and the output size from the folder. The fastest run of a format becomes
// its line in the table, where CSV is the yardstick for the others. A failed child throws, which
// ends the whole benchmark.
constexpr int kRuns = 3;
// The BLOB format writes a file for each row, so it gets fewer.
constexpr int kRowsAPicture = 100;
constexpr double kMiB = 1024 * 1024;

// Every type exports with the options that its settings class gives a project and the same data formats, so the data
// holds nothing that the defaults of a format may refuse: the texts keep to what DBF's default code page has, and hold
// no comma, semicolon or tab, which a format without a text qualifier refuses.
const char* const kScript = R"(
    CREATE TABLE ORDERS (ID NUMBER(10), CUSTOMER VARCHAR2(40), CITY VARCHAR2(30), ORDERED DATE, QTY NUMBER(6),
                         PRICE NUMBER(12,2), STATUS CHAR(1), NOTE VARCHAR2(200));
    WITH RECURSIVE S(N, R) AS (SELECT 1, 1 UNION ALL SELECT N + 1, R * 48271 %% 2147483647 FROM S WHERE N < %d)
    INSERT INTO ORDERS SELECT
        N,
        trim(substr('Anna Smith  José Garcia Hugo Dubois Karin LarsenPeter O''HaraMaria Rossi ', 1 + R %% 6 * 12, 12))
            || ' ' || (R %% 1000),
        trim(substr('London   Paris    New York Zürich   AmsterdamOslo     Singapore', 1 + R %% 7 * 9, 9)),
        datetime(1104537600 + R %% 189216000, 'unixepoch'),
        1 + R %% 500,
        (1 + R %% 999983) / 100.0,
        substr('NPSC', 1 + R / 8 %% 4, 1),
        iif(R %% 5 = 0, NULL, substr('deliver before noon - leave at the front desk - call customer on arrival. '
            || 'fragile goods keep dry invoice sent separately "as is" R&D <lab> partial shipment allowed café',
            1 + R %% 89, 10 + R %% 83))
    FROM S;
    CREATE TABLE PICTURES (ID NUMBER(10), PICTURE BLOB);
    INSERT INTO PICTURES SELECT ID, randomblob(4000) FROM ORDERS WHERE ID %% %d = 1;)";

// The recursion stops at N = rows, so ORDERS gets exactly that many rows. Their values follow from
// a fixed recurrence and are the same in each run of the program; only the blobs are random.
// PICTURES takes the IDs 1, 101, 201 and so on.
void MakeDatabase(const QString& fileName, int rows) {
    sqlite3* handle = nullptr;
    sqlite3_open(fileName.toUtf8(), &handle);
    // Closes the database on the throw as well as on return, and so before the first export opens
    // the file.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(handle, sqlite3_close);
    if (sqlite3_exec(handle, Format(kScript, rows, kRowsAPicture).toUtf8(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Exception(sqlite3_errmsg(handle));
}

// Runs in the child. The engine is declared after the project and the database that it works on,
// so it is destroyed before them.
bool Export(TExportType type, const QString& databaseName, const QString& folder) {
    TProjectInfo project;
    project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
    project.SetExportTypeCode(type);
    // The type has to be set by now, as the options are made for it; the formats below are then
    // changed in these new options.
    project.RecreateExportOptions();
    // Not those of the locale, whose dates may hold a delimiter.
    TDataWriterFormats& formats = project.ExportOptions->DataFormats;
    formats.DecimalSeparator = u'.';
    formats.DecimalThousandSeparator = QChar();
    formats.DateFormat = "yyyy-MM-dd";
    formats.TimeFormat = "HH:mm:ss";
    formats.DateTimeFormat = "yyyy-MM-dd HH:mm:ss";
    project.ExportDir = folder;
    project.ExportFile = "orders" + GetExportTypeFileExt(type);
    project.BlobFileTemplate = "{row_index}.bin";
    project.ExportTables.push_back({.TableName = IsBlobExport(type) ? "BENCH.PICTURES" : "BENCH.ORDERS",
                                    .FileName = project.ExportFile,
                                    .DestTableName = "Orders"});
    TOraSqlDatabase database;
    database.SetDatabaseName(databaseName);
    database.Connect();

    TExportEngine engine;
    engine.Database = &database;
    // Only failures are reported, and to stderr, so the table on stdout keeps its shape.
    engine.OnProgress = [](const TProgressMessage& message) {
        if (message.Status == TExportStatus::Failed)
            std::fprintf(stderr, "%s\n", qUtf8Printable(message.Text));
    };
    engine.Start(project);
    // Start does not wait for the export, so the result is asked for only after this.
    engine.WaitFor();
    return engine.Succeeded();
}

struct TMeasurement {
    double Seconds = 0;
    double PeakMiB = 0;
    double OutputMiB = 0;
};

// The time runs from before the fork until the child has ended, so it includes starting the
// process, connecting and closing the files.
TMeasurement Measure(TExportType type, const QString& databaseName) {
    const QTemporaryDir folder;
    QElapsedTimer clock;
    clock.start();
    // A process for each export gives each a peak of its own, which the exports before it cannot
    // have raised. After Export returns, the child leaves through _exit, which runs no destructors
    // and flushes no stdio: the temporary folders remain for the parent to delete, and the child's
    // copy of unprinted output is dropped.
    const pid_t child = fork();
    if (child == 0)
        _exit(Export(type, databaseName, folder.path()) ? 0 : 1);
    int status = 0;
    rusage usage{};
    // A status other than 0 covers both an exit code of 1 and a child ended by a signal.
    if (child < 0 || wait4(child, &status, 0, &usage) < 0 || status != 0)
        throw Exception(Format("The export to %s failed.", GetExportTypeName(type)));

    // The clock is read before the files are counted. Linux gives ru_maxrss in KiB, so 204800
    // becomes 200 MiB.
    TMeasurement result{static_cast<double>(clock.nsecsElapsed()) / 1e9, static_cast<double>(usage.ru_maxrss) / 1024};
    // Adds up all files directly in the folder, since a BLOB export leaves one for each row.
    for (QDirIterator files(folder.path(), QDir::Files); files.hasNext();)
        result.OutputMiB += static_cast<double>(files.nextFileInfo().size()) / kMiB;
    return result;
}

TMeasurement Fastest(TExportType type, const QString& databaseName) {
    std::vector<TMeasurement> runs;
    std::generate_n(std::back_inserter(runs), kRuns, [&] { return Measure(type, databaseName); });
    // Picks a whole run by its seconds, so memory and size are those of the fastest run, not
    // minima of their own. There must be at least one run, as an empty range has no minimum.
    return std::ranges::min(runs, {}, &TMeasurement::Seconds);
}

void RunBenchmark(int rows, const QStringList& chosenTypes) {
    const QTemporaryDir folder;
    const QString databaseName = folder.filePath("BENCH.sqlite");
    MakeDatabase(databaseName, rows);

    std::printf("%-28s %9s %8s %10s %8s %9s %9s\n", "format", "rows", "seconds", "rows/s", "to CSV", "peak MiB",
                "file MiB");
    double csvRate = 0;
    for (const TExportType type : AllExportTypes()) {
        const QString code = QString::number(static_cast<int>(type));
        // CSV runs even when it was not chosen, because the other lines are compared with it.
        // Formats that need an external tool are left out even when chosen. Numbers are compared
        // as text, so "07" does not choose type 7.
        if (IsExternalToolExport(type) ||
            (type != TExportType::CSV && !chosenTypes.isEmpty() && !chosenTypes.contains(code)))
            continue;
        const TMeasurement best = Fastest(type, databaseName);
        // Rounds up, to match the IDs that PICTURES takes: 250 rows give the IDs 1, 101 and 201,
        // and (250 + 99) / 100 = 3.
        const int count = IsBlobExport(type) ? (rows + kRowsAPicture - 1) / kRowsAPicture : rows;
        const double rate = count / best.Seconds;
        if (type == TExportType::CSV)
            csvRate = rate;
        // The "to CSV" column says how many times as long a row takes as in CSV: 100,000 rows/s
        // for CSV against 50,000 gives 2.00. It needs CSV measured first; until then it shows
        // 0.00.
        std::printf("%-28s %9d %8.2f %10.0f %8.2f %9.0f %9.0f\n", qUtf8Printable(GetExportTypeName(type)), count,
                    best.Seconds, rate, csvRate / rate, best.PeakMiB, best.OutputMiB);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    StartEmbeddedSource();
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        // toInt gives 0 for text that is not a number, so the check below catches that too.
        const int rows = arguments.value(1, "1000000").toInt();
        if (rows <= 0)
            throw Exception("usage: export_bench [ROWS [TYPE...]]");
        // Without type arguments mid(2) is empty, which stands for all formats.
        RunBenchmark(rows, arguments.mid(2));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(MessageOf(error)));
        return 1;
    }
}
