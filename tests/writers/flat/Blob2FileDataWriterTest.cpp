#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/NamedLock.h"
#include "platform/system/StateFolder.h"
#include "platform/system/SystemFunx.h"
#include "tests/support/TestExport.h"
#include "writers/flat/Blob2FileDataWriter.h"

namespace {

const char* const kTwoRows =
    "create table T (ID number, PIC blob, NOTE clob); insert into T values (1, x'00FF', 'Größe'), (2, null, '')";

QByteArray Number(qsizetype number) {
    const quint32 bytes = qToLittleEndian(static_cast<quint32>(number));
    return {reinterpret_cast<const char*>(&bytes), sizeof bytes};
}

QByteArray Counted(const QByteArray& bytes) {
    return Number(bytes.size()) + bytes;
}

QByteArray OleObject(const QByteArray& className, const QByteArray& data) {
    const QByteArray accessHeader = QByteArray::fromHex("151C1800 02000000 02000200 14001600 FFFFFFFF 41004200");
    return accessHeader + QByteArray::fromHex("01050000 02000000") + Counted(className + '\0') + Counted("") +
           Counted("") + Counted(data) + "presentation";
}

QByteArray Package(const QByteArray& file) {
    const QByteArray names = QByteArray::fromHex("0200 6100 433A6100 00000300");
    return OleObject("Package", names + Counted("C:\\t") + Counted(file) + "tail");
}

struct TSmallPieces : TLargeObject {
    QByteArray Content;

    void Read(const TPieceHandler& onPiece) override {
        for (qsizetype start = 0; start < Content.size(); start += 7)
            onPiece(Content.mid(start, 7).toStdString());
    }
};

TEST(BlobFiles, EachLargeValueGetsTheFileThatTheTemplateNames) {
    TTestExport blob(TExportType::Blob, kTwoRows);
    blob.AddTable("T");
    blob.Project.BlobFileTemplate = "{Table_Name}/{FIELD_NAME}-{row_index}.bin";
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    EXPECT_EQ(blob.Folder.Files(), (QStringList{"SHOP.T/NOTE-1.bin", "SHOP.T/NOTE-2.bin", "SHOP.T/PIC-1.bin"}));
    EXPECT_EQ(blob.Read("SHOP.T/PIC-1.bin"), QByteArray::fromHex("00FF"));
    EXPECT_EQ(blob.Read("SHOP.T/NOTE-1.bin"), "Größe");

    blob.Options<TBlob2FileWriterProperties>().SkipNullValues = false;
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    EXPECT_EQ(blob.Folder.Files().size(), 4);
    EXPECT_EQ(blob.Read("SHOP.T/PIC-2.bin"), "");

    blob.Project.DeleteExistingExportFiles = false;
    EXPECT_FALSE(blob.Run());
    EXPECT_THAT(blob.Errors(), testing::AllOf(HasText("PIC-1.bin"), HasText("Delete files if exist")));
}

TEST(BlobFiles, NoNameLeadsOutOfTheFolder) {
    TTestExport blob(TExportType::Blob, kTwoRows);
    blob.Project.BlobFileTemplate = "{table_name}/{field_name}/{row_index}";
    blob.AddQuery("../x", "select PIC as \"..\", PIC as \"/{row_index}\" from T").ExportDir = blob.Folder / "in";
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    EXPECT_EQ(blob.Folder.Files(), (QStringList{"in/.. x/__/1", "in/.. x/{row_index}/1"}));
}

TEST(BlobFiles, TwoValuesOfARunNeverShareAFile) {
    TTestExport blob(TExportType::Blob, kTwoRows);
    blob.Project.BlobFileTemplate = "{field_name}";
    blob.AddTable("T");  // fails at its second NOTE, which frees the name PIC again
    blob.AddQuery("A", "select x'0A' as PIC");
    blob.AddQuery("B", "select x'0B' as OTHER, x'0B' as PIC").ExportDir = blob.Folder.Path() + "/./";
    EXPECT_FALSE(blob.Run());
    EXPECT_THAT(blob.Errors(),
                testing::AllOf(HasText("Column 'NOTE', row 2: another"), HasText("Column 'PIC', row 1")));
    EXPECT_EQ(blob.Folder.Files(), QStringList{"PIC"});
    EXPECT_EQ(blob.Read("PIC"), "\x0A");

    blob.Project.ExportTables.assign(8, blob.Project.ExportTables[1]);
    blob.Project.PerformanceOptions.UseMultipleThreads = true;
    blob.Project.PerformanceOptions.ThreadCount = 4;
    EXPECT_FALSE(blob.Run());
    EXPECT_EQ(blob.Errors().count("another value"), 7);
}

QString Values(int count, const QString& text) {
    return QString(
               "with recursive S(N) as (select 1 union all select N + 1 from S where N < %1) "
               "select cast('%2' || N as blob) as B from S")
        .arg(count)
        .arg(text);
}

// The names of the files that are not the same in both.
QStringList Differences(const std::map<QString, QByteArray>& files, const std::map<QString, QByteArray>& expected) {
    QStringList names;
    for (const auto& [name, content] : files) {
        if (const auto same = expected.find(name); same == expected.end() || same->second != content)
            names << name;
    }
    for (const auto& [name, content] : expected) {
        if (!files.contains(name))
            names << name + " (missing)";
    }
    return names;
}

void Empty(const TTempFolder& folder) {
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
}

TEST(BlobFiles, EveryFileFromBeforeUnderTheObjectsNamesGoesUnlessItWritesItAgain) {
    const QString script =
        "create table B (ID number, DATA blob, SEVENTH blob, FIFTIETH blob, NOTFIRST blob, NONE blob);"
        "create table BLANK (ID number, DATA blob);"
        "insert into B with recursive S(N) as (select 1 union all select N + 1 from S where N < 300), "
        "V(N, D) as (select N, cast('new' || N as blob) from S) select N, D, "
        "case when N % 7 = 0 then null else D end, case when N % 50 = 0 then null else D end, "
        "case when N = 1 then null else D end, null from V";
    const struct {
        const char* Name;
        int EarlierRows;
        QString Query;
        QString BlobFileTemplate = {};
        QString Table = {};  // in place of the query, with the filter
        QString Filter = {};
    } cases[] = {
        {"a NULL in every 7th row", 300, "select ID, SEVENTH as DATA from B where ID <= 240"},
        {"a NULL in every 50th row", 300, "select ID, FIFTIETH as DATA from B where ID <= 240"},
        {"values that are NULL now", 30, "select ID, NONE as DATA from B where ID <= 20"},
        {"the first value NULL now", 30, "select ID, NOTFIRST as DATA from B where ID <= 10"},
        {"no rows", 30, "select ID, DATA from B where ID < 0"},
        // The sub-query in the select list leaves the query uncounted, so that its rows are looked for.
        {"no rows and no count", 30, "select ID, DATA, (select 1 from B) as X from B where ID < 0"},
        {"a filter that selects nothing", 30, {}, {}, "B", "ID < 0"},
        {"an empty table", 30, {}, {}, "BLANK"},
        {"the number in a folder", 30, "select ID, NOTFIRST as DATA from B where ID <= 10",
         "{row_index}/{field_name}{row_index}.dat"},
        {"no number", 1, "select ID, NONE as DATA from B where ID = 1", "{field_name}.dat"},
    };
    // Names that the template gives for no row.
    const QStringList others{"DATA0.dat", "DATA01.dat", "DATA+1.dat", "DATA1.dat.txt",
                             "DATAX.dat", "OTHER1.dat", "data1.dat",  "DATA99999999999999999999.dat"};
    TTestExport blob(TExportType::Blob, script);
    TTestExport expected(TExportType::Blob, script);
    const auto run = [](TTestExport& run, const auto& test) {
        run.Project.ExportTables.clear();
        if (test.Table.isEmpty())
            run.AddQuery("Q", test.Query);
        else
            run.AddTable(test.Table).FilterSql = test.Filter;
        return run.Run();
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        Empty(blob.Folder);
        Empty(expected.Folder);
        blob.Project.BlobFileTemplate = expected.Project.BlobFileTemplate = test.BlobFileTemplate;
        blob.Project.ExportTables.clear();
        blob.AddQuery(
            "Q", QString("select ID, cast('old' || ID as blob) as DATA from B where ID <= %1").arg(test.EarlierRows));
        ASSERT_TRUE(blob.Run()) << blob.Errors();
        for (const QString& name : others) {
            WriteFile(blob.Folder / name, "other");
            WriteFile(expected.Folder / name, "other");
        }
        ASSERT_TRUE(run(blob, test)) << blob.Errors();
        ASSERT_TRUE(run(expected, test)) << expected.Errors();
        EXPECT_EQ(Differences(ContentOf(blob.Folder), ContentOf(expected.Folder)), QStringList());
    }

    // An object without rows followed by one with rows in the same run: what the first deleted the second may write.
    blob.Project.BlobFileTemplate.clear();
    for (const QString name : {"DATA1.dat", "DATA2.dat"})
        WriteFile(blob.Folder / name, "old");
    blob.Project.ExportTables.clear();
    blob.AddQuery("Q", "select ID, DATA from B where ID < 0");
    blob.AddQuery("Q", "select ID, DATA from B where ID = 1");
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    EXPECT_EQ(blob.Read("DATA1.dat"), "new1");
    EXPECT_FALSE(QFile::exists(blob.Folder / "DATA2.dat"));

    // Where files may not be deleted, one from before fails the object, past the last row or in a row that is NULL.
    blob.Project.DeleteExistingExportFiles = false;
    for (const QString name : {"DATA241.dat", "DATA7.dat"}) {
        Empty(blob.Folder);
        WriteFile(blob.Folder / name, "old");
        blob.Project.ExportTables.clear();
        blob.AddQuery("Q", "select ID, SEVENTH as DATA from B where ID <= 240");
        EXPECT_FALSE(blob.Run());
        EXPECT_THAT(blob.Errors(), HasText("The file '" + blob.Folder / name + "' already exists."));
        EXPECT_EQ(blob.Folder.Files(), QStringList{name});
    }
}

TEST(BlobFiles, TwoExportsIntoOneFolderTakeTurnsAndWaitForTheLockOfEachFile) {
    TTestExport first(TExportType::Blob, kTwoRows);
    TTestExport second(TExportType::Blob, kTwoRows);
    second.Project.ExportDir = first.Folder.Path();
    first.AddQuery("Q", Values(5, "first"));
    second.AddQuery("Q", Values(3, "second"));
    std::unique_ptr<TNamedLock> lock = TNamedLock::TryAcquire(CanonicalFileName(first.Folder / "B2.dat"));
    ASSERT_TRUE(lock);
    std::thread firstRun([&] { EXPECT_TRUE(first.Run()) << first.Errors(); });
    // The first export has put its first file in place and waits for the second one.
    for (int wait = 0; wait < 100 && !QFile::exists(first.Folder / "B1.dat"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::thread secondRun([&] { EXPECT_TRUE(second.Run()) << second.Errors(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The second waits for the first, which has only put its first file in place.
    EXPECT_EQ(first.Folder.Files().filter(QRegularExpression("^B")), QStringList{"B1.dat"});
    EXPECT_EQ(first.Read("B1.dat"), "first1");
    lock.reset();
    firstRun.join();
    secondRun.join();
    // It looked for the files past its last row only once the first had put all of its own in place.
    EXPECT_EQ(first.Folder.Files(), (QStringList{"B1.dat", "B2.dat", "B3.dat"}));
    for (const QString name : {"B1.dat", "B2.dat", "B3.dat"})
        EXPECT_EQ(first.Read(name), "second" + name.mid(1, 1).toUtf8());
}

TEST(BlobFiles, TwoExportsIntoOneFolderLeaveTheFilesOfOneOfThemWheneverTheSecondStarts) {
    TTestExport first(TExportType::Blob, kTwoRows);
    TTestExport second(TExportType::Blob, kTwoRows);
    second.Project.ExportDir = first.Folder.Path();
    constexpr int kFirstRows = 150;
    constexpr int kSecondRows = 120;
    first.AddQuery("Q", Values(kFirstRows, "first"));
    second.AddQuery("Q", Values(kSecondRows, "second"));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(first.Run()) << first.Errors();
    const auto alone = std::chrono::steady_clock::now() - start;
    constexpr int kPairs = 30;
    int mixed = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        Empty(first.Folder);
        bool firstSucceeded = false;
        std::thread firstRun([&] { firstSucceeded = first.Run(); });
        std::this_thread::sleep_for(alone * pair / kPairs);
        const bool secondSucceeded = second.Run();
        firstRun.join();
        EXPECT_TRUE(firstSucceeded && secondSucceeded) << first.Errors() << second.Errors();
        // All of the files of the one that ended last, and none of the other's.
        const QStringList files = first.Folder.Files();
        const QByteArray writer = files.size() == kFirstRows ? "first" : "second";
        mixed += (files.size() != kFirstRows && files.size() != kSecondRows) ||
                 !std::ranges::all_of(files, [&](const QString& name) { return first.Read(name).startsWith(writer); });
    }
    EXPECT_EQ(mixed, 0) << "of " << kPairs << " pairs";
}

TEST(BlobFiles, OnlyAPictureIsTakenOutOfAnOleObject) {
    const QByteArray bitmap = "BM" + Number(5018) + Number(0) + Number(54) + Number(40) + QByteArray(5000, 'p');
    const QByteArray jpeg = QByteArray::fromHex("FFD8FFE0 0102 FFD9");
    const QByteArray document = OleObject("Word.Document.8", "text" + Counted(jpeg));
    const std::pair<QByteArray, QByteArray> cases[] = {
        {OleObject("PBrush", bitmap + "padding"), bitmap},
        {Package(jpeg), jpeg},
        {Package(bitmap), bitmap},
        {Package("BMW, a text file"), Package("BMW, a text file")},
        {document, document},
        {"EXIF" + jpeg, "EXIF" + jpeg},
        {Package(jpeg).left(50), Package(jpeg).left(50)},
    };
    const TTempFolder folder;
    const auto exported = [&](const QByteArray& content, bool extract) {
        TFileRegister files;
        TBlob2FileDataWriter writer;
        writer.SetFileRegister(files);
        writer.Properties().OutputFolder = folder.Path();
        writer.Properties().DeleteExistingFiles = true;
        writer.Properties().ExtractPicturesFromOleObjects = extract;
        TSmallPieces pieces;
        pieces.Content = content;
        writer.Open({{"PIC", TColumnType::LongBinary}});
        writer.WriteRecord({{{.Kind = TValueKind::Bytes, .LargeObject = &pieces}}});
        writer.Close();
        return ReadFile(folder / "PIC1.dat");
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(exported(content, true), expected);
    EXPECT_EQ(exported(Package(jpeg), false), Package(jpeg));
}

TEST(BlobFiles, AStopEndsTheSearchOfTheFolderForFilesFromBefore) {
    const TTempFolder folder;
    WriteFile(folder / "PIC2.dat", "before");
    TFileRegister files;
    TBlob2FileDataWriter writer;
    writer.SetFileRegister(files);
    writer.Properties().OutputFolder = folder.Path();
    writer.Properties().DeleteExistingFiles = true;
    std::stop_source stop;
    writer.Stop = stop.get_token();
    TSmallPieces pieces;
    pieces.Content = "now";
    writer.Open({{"PIC", TColumnType::LongBinary}});
    writer.WriteRecord({{{.Kind = TValueKind::Bytes, .LargeObject = &pieces}}});
    stop.request_stop();
    EXPECT_THROW(writer.Close(), EAbort);
    writer.Rollback();
    EXPECT_EQ(folder.Files(), QStringList{"PIC2.dat"});
}

// The folders that an object made for its files go with them where it fails, and where it is killed, with the next run,
// each only while it is still the folder made and empty: a folder from before stays, and so does one that holds
// something else by then.
TEST(BlobFiles, TheFoldersThatAFailedOrKilledObjectMadeGoWithItsFiles) {
    TTestExport blob(TExportType::Blob,
                     "create table N as with recursive n(i) as (select 1 union all select i + 1 from n where i < 10)"
                     " select i, cast('v' || i as blob) as DATA from n");
    blob.Project.BlobFileTemplate = "{row_index}/{field_name}.dat";
    blob.AddTable("N");
    ASSERT_TRUE(QDir().mkpath(blob.Folder / "3"));
    WriteFile(blob.Folder / "3/mine", "mine");
    WriteFile(blob.Folder / "6", "in the way of the sixth row's folder");
    const auto entries = [&] {
        QStringList names;
        QDirIterator each(blob.Folder.Path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (each.hasNext())
            names << QDir(blob.Folder.Path()).relativeFilePath(each.next());
        names.sort();
        return names;
    };
    const QStringList before = entries();

    EXPECT_FALSE(blob.Run());
    EXPECT_THAT(blob.Errors(), HasText(blob.Folder / "6"));
    EXPECT_EQ(entries(), before);

    for (const int step : {2, 5}) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        ASSERT_TRUE(KilledAt(step, [&] { blob.Run(); }));
        EXPECT_GT(entries().size(), before.size());
        // A folder that the killed run made and that holds another file now is no longer the run's alone.
        WriteFile(blob.Folder / "1/theirs", "theirs");
        EXPECT_EQ(RecoverFolders({blob.Folder.Path()}), QStringList());
        QStringList left = QStringList(before) << "1"
                                               << "1/theirs";
        left.sort();
        EXPECT_EQ(entries(), left);
        ASSERT_TRUE(QDir(blob.Folder / "1").removeRecursively());
    }

    // Nor does a failed object whose run cannot write a line of its record leave the next runs anything to warn of, or
    // anything in the state folder.
    const QString runs = state_folder::Path() + "/runs";
    for (int step = 1;; ++step) {
        SCOPED_TRACE("the record's step " + std::to_string(step) + " failed");
        if (!FailedAtRecordStep(step, [&] { blob.Run(); }))
            break;
        for (int run = 0; run < 2; ++run) {
            EXPECT_FALSE(blob.Run());
            EXPECT_EQ(blob.Warnings, QStringList());
        }
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(QDir(runs).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Every entry below the folder, hidden ones too, by relative name and sorted: folders as well as files.
QStringList Entries(const TTempFolder& folder) {
    QStringList names;
    QDirIterator each(folder.Path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (each.hasNext())
        names << QDir(folder.Path()).relativeFilePath(each.next());
    names.sort();
    return names;
}

// A folder that the run made belongs to the run, not to the object that made it: it goes once no object of the run
// uses it any more, also where every object that used it failed. Here two objects share the rows' folders at two
// threads, and each is stopped at one row by a folder under its file's name.
TEST(BlobFiles, TheFoldersThatTheRunMadeGoOnceNoObjectUsesThemAlsoWhereEachOneFailed) {
    TTestExport blob(TExportType::Blob,
                     "create table N as with recursive n(i) as (select 1 union all select i + 1 from n where i < 300)"
                     " select i, cast('v' || i as blob) as DATA from n");
    blob.Project.BlobFileTemplate = "r{row_index}/{field_name}.dat";
    blob.AddQuery("A", "select DATA as A from N order by i");
    blob.AddQuery("B", "select DATA as B from N order by i");
    blob.Project.PerformanceOptions.UseMultipleThreads = true;
    blob.Project.PerformanceOptions.ThreadCount = 2;
    ASSERT_TRUE(QDir().mkpath(blob.Folder / "r250/A.dat"));
    ASSERT_TRUE(QDir().mkpath(blob.Folder / "r200/B.dat"));
    const QStringList before = Entries(blob.Folder);
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_FALSE(blob.Run());
        EXPECT_THAT(blob.Errors(),
                    testing::AllOf(HasText(blob.Folder / "r250/A.dat"), HasText(blob.Folder / "r200/B.dat")));
        EXPECT_EQ(Entries(blob.Folder), before);
    }
}

// A run that ends well with a folder that it made left to its record says so, naming the record: here each call that
// makes, changes or identifies a file fails in turn, the removals of the rows' folders, which hold the files, among
// them, and of those inside a folder of a column. The next run leaves only the files and their folders.
TEST(BlobFiles, ARunThatLeavesAFolderThatItMadeToItsRecordNamesTheRecord) {
    for (const char* pattern : {"r{row_index}/{field_name}.dat", "{field_name}/r{row_index}/v.dat"}) {
        SCOPED_TRACE(pattern);
        TTestExport blob(TExportType::Blob, "create table N as select 1 as I, x'01' as DATA union all select 2, x'02'");
        blob.Project.BlobFileTemplate = pattern;
        blob.AddTable("N");
        ASSERT_TRUE(blob.Run()) << blob.Errors();
        const QStringList written = Entries(blob.Folder);
        int leaving = 0;
        for (int call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " failed");
            QDir(blob.Folder.Path()).removeRecursively();
            QDir().mkpath(blob.Folder.Path());
            const std::optional<QStringList> said = SaidFailingCallAt(call, [&] {
                bool succeeded = false;
                const QString error = ErrorOf([&] { succeeded = blob.Run(); });
                QStringList text = QStringList{succeeded ? "succeeded" : "failed", error, blob.Summary}
                                   << blob.EndWarnings;
                for (const TProgressMessage& message : blob.Messages)
                    text << message.Text;
                return text;
            });
            if (!said)
                break;
            const QString text = said->join(u'\n');
            // A journal that is left is named, or else the record that names it, also by a run that failed.
            for (const QString& left : FilesOfOtherRuns()) {
                ++leaving;
                const QString runs = state_folder::Path() + "/runs/";
                EXPECT_TRUE(text.contains(runs + left) || text.contains(runs + left.left(13) + ".run"))
                    << left << " is left without a word: " << text;
            }
            EXPECT_EQ(RecoverFolders({}), QStringList()) << text;
            EXPECT_EQ(FilesOfOtherRuns(), QStringList());
            if (said->front() == "succeeded") {
                EXPECT_EQ(Entries(blob.Folder), written) << text;
            }
        }
        EXPECT_GT(leaving, 0);
    }
}

// An object that has entered a folder that the run made keeps it, however the object that made it ends meanwhile. Here
// the one deletes its files and folders as the other is about to make its own folder in one that the first made.
TEST(BlobFiles, NoObjectFailsForAFolderThatAnotherObjectOfTheRunDeleted) {
    const TTempFolder folder;
    TFileRegister files;
    TBlob2FileDataWriter first;
    TBlob2FileDataWriter second;
    for (const auto& [writer, pattern] :
         {std::pair{&first, "d/a{row_index}/{field_name}.dat"}, {&second, "d/b{row_index}/{field_name}.dat"}}) {
        writer->SetFileRegister(files);
        writer->Properties().OutputFolder = folder.Path();
        writer->Properties().DeleteExistingFiles = true;
        writer->Properties().FileNameTemplate = pattern;
    }
    TSmallPieces value;
    value.Content = "value";
    const std::vector<TValue> row{{.Kind = TValueKind::Bytes, .LargeObject = &value}};
    first.Open({{"A", TColumnType::LongBinary}});
    first.WriteRecord(row);
    ASSERT_EQ(Entries(folder).filter(QRegularExpression("^d/a1/")).size(), 1);

    // As the second, having entered the folder that the first made, identifies it to note the folder that it is about
    // to make there, the first ends; it may wait for the second to be through.
    std::atomic<bool> armed = true;
    std::thread ending;
    std::atomic<bool> ended = false;
    SetIdentityFaultInjector([&] {
        if (armed.exchange(false)) {
            ending = std::thread([&] {
                first.Rollback();
                ended = true;
            });
            for (int wait = 0; wait < 50 && !ended; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    });
    const auto reset = qScopeGuard([] { SetIdentityFaultInjector({}); });
    second.Open({{"B", TColumnType::LongBinary}});
    EXPECT_EQ(ErrorOf([&] { second.WriteRecord(row); }), "");
    EXPECT_FALSE(armed);
    if (ending.joinable())
        ending.join();
    EXPECT_EQ(ErrorOf([&] { second.Close(); }), "");
    EXPECT_EQ(Entries(folder), (QStringList{"d", "d/b1", "d/b1/B.dat"}));
    EXPECT_EQ(ContentOf(folder), (std::map<QString, QByteArray>{{"d/b1/B.dat", "value"}}));
}

TEST(BlobFiles, AFailingWriteLeavesEveryOldFileAsItWas) {
    TTestExport blob(TExportType::Blob, kTwoRows);
    blob.AddTable("T");
    WriteFile(blob.Folder / "NOTE1.dat", "first");
    WriteFile(blob.Folder / "PIC1.dat", "last");
    blob.ExpectEveryFailingWriteToLeaveNoTrace();
    EXPECT_EQ(blob.Folder.Files(), (QStringList{"NOTE1.dat", "NOTE2.dat", "PIC1.dat"}));
}

// What an earlier export left under an object's names is looked at before it goes: an object that cannot look at one
// of those files, or cannot tell where a folder of its files lies, fails naming what it looked at, and leaves them as
// they were; one that ends well leaves none of them. Here each look at a file or at where a folder lies fails in turn,
// for the parts of a split file and for the files of the rows, three before and two now.
TEST(EarlierFiles, AnObjectThatCannotLookAtWhatAnEarlierExportLeftFailsNamingItOrLeavesNoneOfIt) {
    const struct {
        const char* Name;
        TExportType Type;
        std::function<void(TTestExport&, TExportedObjectInfo&)> Prepare;
    } cases[] = {
        {"parts", TExportType::CSV,
         [](TTestExport&, TExportedObjectInfo& object) {
             object.UseMultipleFiles = true;
             object.RecordsPerFile = 1;
         }},
        {"rows", TExportType::Blob,
         [](TTestExport& run, TExportedObjectInfo&) {
             run.Project.BlobFileTemplate = "r{row_index}/{field_name}.dat";
         }},
    };
    const QString earlier = "select i as I, cast('v' || i as blob) as DATA from N where i <= 3";
    const QString now = "select i as I, cast('w' || i as blob) as DATA from N where i <= 2";
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestExport run(test.Type, "create table N as select 1 as i union all select 2 union all select 3");
        TExportedObjectInfo& object = run.AddQuery("E", earlier);
        test.Prepare(run, object);
        ASSERT_TRUE(run.Run()) << run.Errors();
        const std::map<QString, QByteArray> before = ContentOf(run.Folder);
        object.SetQueryText(now);
        ASSERT_TRUE(run.Run()) << run.Errors();
        const std::map<QString, QByteArray> written = ContentOf(run.Folder);
        ASSERT_GT(before.size(), written.size());
        for (int call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " failed");
            object.SetQueryText(earlier);
            ASSERT_TRUE(run.Run()) << run.Errors();
            object.SetQueryText(now);
            const std::optional<QStringList> said = SaidFailingCallAt(
                call,
                [&] {
                    bool succeeded = false;
                    const QString error = ErrorOf([&] { succeeded = run.Run(); });
                    return QStringList{succeeded ? "succeeded" : "failed", error, run.Errors()} << run.EndWarnings;
                },
                kLookCalls);
            if (!said)
                break;
            const QString text = said->join(u'\n');
            if (said->front() == "failed") {
                EXPECT_THAT(text, testing::AnyOf(HasText(run.Folder.Path()), HasText(state_folder::Path())))
                    << "names nothing that it looked at";
                EXPECT_FALSE(text.contains("''")) << text;
            }
            EXPECT_EQ(RecoverFolders({}), QStringList()) << text;
            EXPECT_EQ(FilesOfOtherRuns(), QStringList()) << text;
            EXPECT_EQ(ContentOf(run.Folder), said->front() == "succeeded" ? written : before) << text;
        }
    }
}

}  // namespace
