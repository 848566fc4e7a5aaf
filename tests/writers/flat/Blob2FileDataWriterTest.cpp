#include <thread>

#include <QRegularExpression>
#include <QtEndian>

#include "platform/system/NamedLock.h"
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

TEST(BlobFiles, TheFilesFromBeforeOfTheRowsPastTheLastOneGoWithTheObjectsFiles) {
    TTestExport blob(TExportType::Blob, kTwoRows);
    blob.AddQuery("Q", Values(5, "before"));
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    blob.Project.ExportTables.clear();
    blob.AddQuery("Q", Values(3, "after"));
    ASSERT_TRUE(blob.Run()) << blob.Errors();
    EXPECT_EQ(blob.Folder.Files(), (QStringList{"B1.dat", "B2.dat", "B3.dat"}));
    EXPECT_EQ(blob.Read("B3.dat"), "after3");

    // Where files may not be deleted, one from before past the last row fails the object.
    WriteFile(blob.Folder / "B4.dat", "before4");
    for (const QString name : {"B1.dat", "B2.dat", "B3.dat"})
        QFile::remove(blob.Folder / name);
    blob.Project.DeleteExistingExportFiles = false;
    EXPECT_FALSE(blob.Run());
    EXPECT_THAT(blob.Errors(), HasText("The file '" + blob.Folder / "B4.dat" + "' already exists."));
    EXPECT_EQ(blob.Folder.Files(), QStringList{"B4.dat"});
}

TEST(BlobFiles, TwoExportsIntoOneFolderTakeTurnsAndWaitForTheLockOfEachFile) {
    TTestExport first(TExportType::Blob, kTwoRows);
    TTestExport second(TExportType::Blob, kTwoRows);
    second.Project.ExportDir = first.Folder.Path();
    first.AddQuery("Q", Values(3, "first"));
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
    EXPECT_EQ(first.Folder.Files(), (QStringList{"B1.dat", "B2.dat", "B3.dat"}));
    for (const QString name : {"B1.dat", "B2.dat", "B3.dat"})
        EXPECT_EQ(first.Read(name), "second" + name.mid(1, 1).toUtf8());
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

TEST(BlobFiles, AFailingWriteLeavesEveryOldFileAsItWas) {
    TTestExport blob(TExportType::Blob, kTwoRows);
    blob.AddTable("T");
    WriteFile(blob.Folder / "NOTE1.dat", "first");
    WriteFile(blob.Folder / "PIC1.dat", "last");
    blob.ExpectEveryFailingWriteToLeaveNoTrace();
    EXPECT_EQ(blob.Folder.Files(), (QStringList{"NOTE1.dat", "NOTE2.dat", "PIC1.dat"}));
}

}  // namespace
