#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "tests/support/TestExport.h"

using namespace std::chrono_literals;

namespace {

// Swaps two names of a folder back and forth, as another user who owns the folder above may, until it goes.
class TExchanger {
public:
    TExchanger(const QString& one, const QString& other)
        : one_(QFile::encodeName(one)), other_(QFile::encodeName(other)), thread_([this] {
              while (!stop_)
                  renameat2(AT_FDCWD, one_.constData(), AT_FDCWD, other_.constData(), RENAME_EXCHANGE);
          }) {}
    ~TExchanger() {
        stop_ = true;
        thread_.join();
    }

private:
    QByteArray one_;
    QByteArray other_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

QStringList HiddenFilesBelow(const TTempFolder& folder) {
    return folder.Files().filter(".trallex-");
}

}  // namespace

// Where the folder is swapped, with another or with a link to one, between the moments at which the workers come to a
// name, the names that they take must still never make one wait for the other. Each run is given a generous time; one
// that takes longer waits for ever.
TEST(MovedFolder, ASwappedFolderNeverMakesTheWorkersOfARunWaitForEachOther) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "swapped with a link" : "swapped with a folder");
        TTestExport run(TExportType::CSV,
                        "create table T as with recursive n(i) as"
                        " (select 1 union all select i + 1 from n where i < 5) select i from n;"
                        "create table U as select i from T where i <= 3");
        const TTempFolder projectFolder;
        ASSERT_TRUE(QDir().mkpath(run.Folder / "e") && QDir().mkpath(run.Folder / "x"));
        if (link)
            ASSERT_EQ(symlink("x", QFile::encodeName(run.Folder / "other").constData()), 0);
        else
            ASSERT_TRUE(QDir().mkpath(run.Folder / "other"));
        run.Project.ExportDir = run.Folder / "e";
        run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 2};
        for (const char* table : {"T", "U"}) {
            TExportedObjectInfo& object = run.AddTable(table);
            object.UseMultipleFiles = true;
            object.RecordsPerFile = 1;
        }
        // And two that name one file.
        for (const char* table : {"T", "U"}) {
            TExportedObjectInfo& object = run.AddTable(table);
            object.FileName = "SAME.csv";
            object.UseMultipleFiles = true;
            object.RecordsPerFile = 1;
        }
        run.Project.SaveToFile(projectFolder / "project.xml");

        for (int attempt = 0; attempt < 12; ++attempt) {
            SCOPED_TRACE("run " + std::to_string(attempt));
            TChildProgram program(ProgramPath("run_project"), {projectFolder / "project.xml"});
            {
                const TExchanger exchanger(run.Folder / "e", run.Folder / "other");
                std::this_thread::sleep_for(300ms);
            }
            ASSERT_TRUE(program.Finish(60000)) << "The run still waits:\n" << program.Result.Output.data();
            EXPECT_THAT(program.Result.ExitCode, testing::AnyOf(0, 1)) << program.Result.Errors.data();
            EXPECT_THAT(HiddenFilesBelow(run.Folder), testing::IsEmpty());
        }
    }
}

// An object that names the file that an earlier one wrote fails, also where the folder is reached under another path
// by then: here it takes the place of a link to itself, under whose name the later object names the file.
TEST(MovedFolder, AnObjectThatNamesTheFileThatAnotherWroteFailsUnderWhateverPathItsFolderHas) {
    TTestExport run(TExportType::CSV,
                    "create table T as with recursive n(i) as"
                    " (select 1 union all select i + 1 from n where i < 5) select i from n;"
                    "create table U as select i + 10 as i from T where i <= 3");
    ASSERT_TRUE(QDir().mkpath(run.Folder / "e"));
    ASSERT_EQ(symlink("other", QFile::encodeName(run.Folder / "other").constData()), 0);
    run.Project.ExportDir = run.Folder / "e";
    for (const char* table : {"T", "U"}) {
        TExportedObjectInfo& object = run.AddTable(table);
        object.FileName = table == QString("T") ? "SAME.csv" : run.Folder / "other/SAME.csv";
        object.UseMultipleFiles = true;
        object.RecordsPerFile = 1;
    }
    const auto filesIn = [](const QString& folder) {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            files[name] = ReadFile(folder + u'/' + name);
        return files;
    };
    std::map<QString, QByteArray> written;
    run.OnProgress = [&](const TProgressMessage& message, TExportEngine&) {
        if (message.Status != TExportStatus::Started || message.ObjectIndex != 1)
            return;
        written = filesIn(run.Folder / "e");
        EXPECT_EQ(renameat2(AT_FDCWD, QFile::encodeName(run.Folder / "e").constData(), AT_FDCWD,
                            QFile::encodeName(run.Folder / "other").constData(), RENAME_EXCHANGE),
                  0);
    };

    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.Errors(), "Another object of this export has written the file '" + run.Folder / "other/SAME.csv" +
                                "'. Give the objects different file names.");
    EXPECT_EQ(written.size(), 5);
    EXPECT_TRUE(filesIn(run.Folder / "other") == written);
}

// A folder that is moved away while an object writes into it takes that object's files with it, where its files from
// before lie, too: the object either fails and leaves them all as they were, or replaces them all there.
TEST(MovedFolder, AFolderMovedAwayWhileAnObjectWritesIntoItLeavesNoMixOfNewAndEarlierFiles) {
    const struct {
        const char* Name;
        TExportType Type;
        QString Moved;  // below the test's folder, to that name with ".away"
        QString Earlier;
        int EarlierCount;
        QString MovedAt;  // as the name of a file that the object begins ends
    } cases[] = {
        {"a template's folder", TExportType::Blob, "out/DATA", "out/DATA/%1.dat", 3000, "/500.dat"},
        {"the export folder of BLOB files", TExportType::Blob, "out", "out/DATA/%1.dat", 3000, "/500.dat"},
        {"the export folder of a split file", TExportType::CSV, "out", "out/OUT_%1.csv", 9, "/OUT_3.csv"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestExport run(test.Type,
                        "create table N as with recursive n(i) as"
                        " (select 1 union all select i + 1 from n where i < 2000) select i from n");
        run.Project.ExportDir = run.Folder / "out";
        run.Project.BlobFileTemplate = "{field_name}/{row_index}.dat";
        TExportedObjectInfo& object =
            run.AddQuery("OUT", test.Type == TExportType::Blob ? "select cast(i as blob) as DATA from N"
                                                               : "select i from N where i <= 5");
        object.UseMultipleFiles = true;
        object.RecordsPerFile = 1;
        ASSERT_TRUE(QDir().mkpath(run.Folder / "out/DATA"));
        WriteFile(run.Folder / "out/OUT.csv", "old");
        for (int number = 1; number <= test.EarlierCount; ++number)
            WriteFile(run.Folder / test.Earlier.arg(number), "old");
        const std::map<QString, QByteArray> before = ContentOf(run.Folder);
        run.OnProgress = [&](const TProgressMessage& message, TExportEngine&) {
            if (message.Status == TExportStatus::FileOpened && message.Text.endsWith(test.MovedAt)) {
                EXPECT_EQ(rename(QFile::encodeName(run.Folder / test.Moved),
                                 QFile::encodeName(run.Folder / test.Moved + ".away")),
                          0);
            }
        };

        EXPECT_FALSE(run.Run());
        EXPECT_EQ(run.Errors(), "The folder '" + run.Folder / test.Moved +
                                    "' was moved or replaced while the export wrote into it, so its files were left "
                                    "as they were.");
        std::map<QString, QByteArray> moved;
        for (const auto& [name, content] : before)
            moved.emplace(
                name.startsWith(test.Moved + u'/') ? test.Moved + ".away" + name.mid(test.Moved.size()) : name,
                content);
        EXPECT_TRUE(ContentOf(run.Folder) == moved);
    }
}

// Two objects that name one file, on two workers, while their folder is swapped with a link to the one above, over and
// over: whichever folders they reach, each holds the whole of what one of them wrote, and no copy of it.
TEST(MovedFolder, TwoObjectsThatNameOneFileNeverBothWriteIntoOneFolderThatIsSwappedMeanwhile) {
    TTestExport run(TExportType::CSV,
                    "create table T as with recursive n(i) as"
                    " (select 1 union all select i + 1 from n where i < 5) select i from n;"
                    "create table U as select i + 10 as i from T where i <= 3");
    const QString place = run.Folder / "P";
    ASSERT_TRUE(QDir().mkpath(place + "/e"));
    ASSERT_EQ(symlink("..", QFile::encodeName(place + "/other").constData()), 0);
    run.Project.ExportDir = place + "/e";
    run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 2};
    for (const char* table : {"T", "U"}) {
        TExportedObjectInfo& object = run.AddTable(table);
        object.FileName = table == QString("T") ? "SAME.csv" : run.Folder / "other/SAME.csv";
        object.UseMultipleFiles = true;
        object.RecordsPerFile = 1;
    }
    for (int attempt = 0; attempt < 300; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        {
            const TExchanger exchanger(place + "/e", place + "/other");
            run.Run();
        }
        const QString folderE = QFileInfo(place + "/e").isSymLink() ? place + "/other" : place + "/e";
        for (const QString& folder : {folderE, run.Folder.Path()}) {
            // The rows of T are 1 to 5, those of U 11 to 13, one a file.
            QList<int> rows;
            for (const QString& name : QDir(folder).entryList({"SAME*.csv"}, QDir::Files))
                rows << ReadFile(folder + u'/' + name).trimmed().split('\n').back().toInt();
            std::ranges::sort(rows);
            ASSERT_THAT(rows, testing::AnyOf(testing::IsEmpty(), testing::ElementsAre(1, 2, 3, 4, 5),
                                             testing::ElementsAre(11, 12, 13)))
                << folder.toStdString();
            ASSERT_THAT(QDir(folder).entryList({".trallex-*"}, QDir::Files | QDir::Hidden), testing::IsEmpty());
        }
    }
}
