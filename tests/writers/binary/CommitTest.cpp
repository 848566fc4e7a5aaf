/*
 * Runs exports into a test folder, breaks some of them off at a numbered step of their file work,
 * and checks what is left once another run has followed. The comparison is always of whole folder
 * contents, so a mixture of earlier and new files fails as surely as a missing one. One test kills
 * at step after step, one does so under a low descriptor limit, and one looks at the folder during
 * each step through a fault injector. The last one covers old memo files that the new table
 * doesn't need.
 */
#include <algorithm>
#include <csignal>
#include <map>

#include <QDir>
#include <QScopeGuard>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "tests/support/TestExport.h"

namespace {

// No rows are inserted, so a select from NOVALUES succeeds and yields no values.
const char* const kScript = "create table EMPTY (A number); create table NOVALUES (N number, B blob)";

// Gives rows 1 to count, each with the given columns: a count of 3 makes N 1, 2 and 3. The first
// row is there unconditionally, so a count of 0 still gives one row; a query without rows has to
// come from elsewhere.
QString Numbers(int count, const QString& columns) {
    return QString("with recursive S(N) as (select 1 union all select N + 1 from S where N < %1) select %2 from S")
        .arg(count)
        .arg(columns);
}

// What the state folder holds besides the record of this process, which runs the exports that are not killed.
QStringList LeftInStateFolder() {
    QStringList left = QDir(state_folder::Path() + "/runs").entryList(QDir::Files | QDir::Hidden);
    // One record is expected and goes unreported. With two, "2 records" joins the list, so a
    // comparison with an empty list fails and shows why.
    const qsizetype records = left.removeIf([](const QString& name) { return name.endsWith(".run"); });
    if (records > 1)
        left << QString::number(records) + " records";
    return left;
}

struct TKillCase {
    const char* Name;
    TExportType Type;
    QString Columns;  // with the value in place of %1
    bool Split = false;
    QString BlobFileTemplate = {};
    int EarlierRows = 3;
    int Rows = 3;
    QString ExportFolder = {};  // below the test's folder
    QString Query = {};         // of the new run, in place of the rows of Columns
    // Zero is a real expectation, hence -1 for "not given".
    int NewFiles = -1;          // that the new run leaves, when not one for each value
};

// Replaces the exported object but keeps the project's other settings. The object is "M" each
// time, so successive runs aim at the same files. With Split, one record per file makes each row a
// part of its own.
void SetQuery(TTestExport& run, const TKillCase& test, const QString& sql) {
    run.Project.ExportTables.clear();
    TExportedObjectInfo& object = run.AddQuery("M", sql);
    object.UseMultipleFiles = test.Split;
    object.RecordsPerFile = 1;
}

TEST(Commit, AnObjectKilledAtAnyStepHasAllItsFilesFromBeforeOrAllNewOnceTheNextRunHasBeen) {
    const TKillCase cases[] = {
        {"table and memo file", TExportType::DBF, "N, '%1 ' || replace(hex(zeroblob(300)), '00', 'm') as M"},
        {"parts", TExportType::CSV, "N, '%1' as V", true},
        {"a file a value", TExportType::Blob, "N, cast('%1' || N as blob) as B"},
        {"a file a value in a folder of the object's", TExportType::Blob, "N, cast('%1' || N as blob) as B", false,
         "{table_name}/{field_name}{row_index}.dat"},
        {"fewer parts", TExportType::CSV, "N, '%1' as V", true, {}, 5, 3},
        {"more parts", TExportType::CSV, "N, '%1' as V", true, {}, 2, 3},
        {"fewer values", TExportType::Blob, "N, cast('%1' || N as blob) as B", false, {}, 5, 3},
        {"a file a value beside the export folder", TExportType::Blob, "N, cast('%1' || N as blob) as B", false,
         "../values/{field_name}{row_index}.dat", 3, 3, "export"},
        {"a file a value in a folder of its field", TExportType::Blob,
         "N, cast('%1' || N as blob) as B, cast('%1' || N as blob) as C", false, "{field_name}/{row_index}.dat", 2, 2},
        {.Name = "a file a value, and none for NULL",
         .Type = TExportType::Blob,
         .Columns = "N, cast('%1' || N as blob) as B",
         .EarlierRows = 5,
         .Query = Numbers(3, "N, case when N % 2 = 0 then null else cast('after' || N as blob) end as B"),
         .NewFiles = 2},
        {.Name = "no values",
         .Type = TExportType::Blob,
         .Columns = "N, cast('%1' || N as blob) as B",
         .Query = "select N, B from NOVALUES",
         .NewFiles = 0},
        {.Name = "no values in a folder of their field",
         .Type = TExportType::Blob,
         .Columns = "N, cast('%1' || N as blob) as B",
         .BlobFileTemplate = "{field_name}/{row_index}.dat",
         .Query = "select N, B from NOVALUES",
         .NewFiles = 0},
    };
    for (const TKillCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // Every %1 in Columns is filled, so earlier and new values differ in each column: row 1
        // holds "before1" in one run and "after1" in the other.
        const QString before = Numbers(test.EarlierRows, test.Columns.arg("before"));
        const QString after = test.Query.isEmpty() ? Numbers(test.Rows, test.Columns.arg("after")) : test.Query;
        // An undisturbed export into a folder of its own supplies the content that a completed run
        // must leave.
        TTestExport expected(test.Type, kScript);
        expected.Project.BlobFileTemplate = test.BlobFileTemplate;
        expected.Project.ExportDir = expected.Folder / test.ExportFolder;
        SetQuery(expected, test, after);
        ASSERT_TRUE(expected.Run()) << expected.Errors();
        const auto newFiles = ContentOf(expected.Folder);
        // Guards the reference itself. Two value columns over 2 rows make 4 files; a table has 2,
        // itself and its memo file, however many rows it holds.
        ASSERT_EQ(newFiles.size(), test.NewFiles >= 0              ? test.NewFiles
                                   : test.Type == TExportType::DBF ? 2
                                                                   : test.Columns.count("%1") * test.Rows);

        TTestExport run(test.Type, kScript);
        run.Project.BlobFileTemplate = test.BlobFileTemplate;
        run.Project.ExportDir = run.Folder / test.ExportFolder;
        int step = 1;
        // Ends at the first step that the run no longer reaches. That run has completed, which is
        // why the folder is compared with the new files after the loop.
        for (;; ++step) {
            // The step before may have left the new files, so the earlier ones are exported again
            // before each kill.
            SetQuery(run, test, before);
            ASSERT_TRUE(run.Run()) << run.Errors();
            const auto earlierFiles = ContentOf(run.Folder);
            SetQuery(run, test, after);
            if (!KilledAt(step, [&] { run.Run(); }))
                break;
            // A run into the folder that writes nothing there.
            SetQuery(run, test, "select A from NOWHERE");
            // The query fails, so whatever changes in the folder comes from putting the killed run
            // right.
            EXPECT_FALSE(run.Run());
            const auto left = ContentOf(run.Folder);
            // Either state is correct, depending on how far the commit had come; files of both
            // together are not.
            EXPECT_TRUE(left == earlierFiles || left == newFiles)
                << "killed at step " << step << ": " << run.Folder.Files().join(", ");
            EXPECT_EQ(LeftInStateFolder(), QStringList()) << "killed at step " << step;
        }
        // Without this, a loop that ended early would pass having killed hardly anything.
        EXPECT_GT(step, 8);
        EXPECT_TRUE(ContentOf(run.Folder) == newFiles) << run.Folder.Files().join(", ");
    }
}

// Few descriptors, and more folders than are held open: the files of the others go through their folders opened again,
// and so does the next run that puts right what a killed one left.
TEST(Commit, OfAFolderForEachValueNeedsNoDescriptorForEach) {
    TTestExport run(TExportType::Blob, kScript);
    run.Project.BlobFileTemplate = "{row_index}/{field_name}.dat";
    const TDescriptorLimit few(200);
    // The second run has ten rows fewer, so the exact list below also proves that the files of
    // rows 391 to 400 are gone.
    for (const int rows : {400, 390}) {
        // SetQuery reads only Split from the case, so an empty one means no parts.
        SetQuery(run, {}, Numbers(rows, "cast(N as blob) as B"));
        ASSERT_TRUE(run.Run()) << run.Errors();
        QStringList files;
        for (int row = 1; row <= rows; ++row)
            files << QString("%1/B.dat").arg(row);
        // Compared by position in text order, where "10/B.dat" comes before "2/B.dat".
        files.sort();
        EXPECT_EQ(run.Folder.Files(), files);
        EXPECT_EQ(run.Read("390/B.dat"), "390");
    }
    // Killed halfway through its commit, and put right by the next run.
    const auto earlier = ContentOf(run.Folder);
    SetQuery(run, {}, Numbers(400, "cast(N || ' new' as blob) as B"));
    ASSERT_TRUE(KilledAt(600, [&] { run.Run(); }));
    SetQuery(run, {}, "select A from NOWHERE");
    EXPECT_FALSE(run.Run());
    // Stricter than in the test above: at this step only the earlier files are right.
    EXPECT_TRUE(ContentOf(run.Folder) == earlier) << run.Folder.Files().size();
}

// At every step, each hidden file below the export folder is named in the record or a journal of its run, in the
// state folder, before it has that name: a kill anywhere leaves nothing there that the next run would not know.
TEST(Commit, EveryHiddenFileIsRecordedBeforeItHasItsName) {
    TTestExport blob(TExportType::Blob,
                     "create table T (ID number, PIC blob); insert into T values (1, x'01'), (2, x'02')");
    blob.Project.BlobFileTemplate = "{field_name}/{row_index}.dat";
    blob.AddQuery("Q", "select PIC from T");
    // Runs before the injector is set, so that the runs under watch have files to replace.
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    const QString runs = state_folder::Path() + "/runs";
    int steps = 0;
    QStringList unrecorded;
    // Called at each step while the run is under way. Returning 0 lets the step go ahead.
    TOutputFile::SetFaultInjector([&] {
        ++steps;
        QByteArray memory;
        for (const QString& name : QDir(runs).entryList(QDir::Files | QDir::Hidden))
            memory += ReadFile(runs + u'/' + name);
        for (const QString& name : blob.Folder.Files()) {
            const QString leaf = name.section(u'/', -1);
            // The records are searched for the percent-encoded name, not the plain one.
            if (leaf.startsWith(".trallex-") && !memory.contains(QFile::encodeName(leaf).toPercentEncoding()))
                unrecorded << name;
        }
        return 0;
    });
    // The injector refers to locals of this test, so it must go even when an assertion returns
    // early.
    const auto reset = qScopeGuard([] { TOutputFile::SetFaultInjector({}); });
    // The second query has no rows, so that run only removes files and the folder ends empty.
    for (const char* query : {"select PIC from T", "select PIC from T where ID < 0"}) {
        blob.Project.ExportTables.clear();
        blob.AddQuery("Q", query);
        ASSERT_TRUE(blob.Run()) << blob.Errors();
    }
    EXPECT_EQ(blob.Folder.Files(), QStringList());
    // An injector that was never called would leave the list of unrecorded names empty too.
    EXPECT_GT(steps, 4);
    EXPECT_EQ(unrecorded, QStringList());
}

// The query has only a number column, so the new table comes without a memo file. Old ones under
// its name count as existing files: they stop the export when deleting is off, and go when it is
// on, though nothing replaces them.
TEST(Commit, ATableNeverStaysBesideAMemoFileFromBefore) {
    TTestExport dbf(TExportType::DBF, kScript);
    dbf.AddQuery("M", Numbers(2, "N"));
    for (const QString name : {"M.dbt", "M.fpt"})
        WriteFile(dbf.Folder / name, "memos from before");
    dbf.Project.DeleteExistingExportFiles = false;
    EXPECT_FALSE(dbf.Run());
    EXPECT_THAT(dbf.Errors(), HasText("The file '" + dbf.Folder / "M.dbt" + "' already exists."));
    dbf.Project.DeleteExistingExportFiles = true;
    ASSERT_TRUE(dbf.Run()) << dbf.Errors();
    EXPECT_EQ(dbf.Folder.Files(), QStringList{"M.dbf"});
}

}  // namespace
