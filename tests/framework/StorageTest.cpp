/*
 * Checks how objects are saved to XML and loaded again, first with a small settings object and
 * then with the program's own options file. A load has two ways to complain: a value that can be
 * done without leaves a warning and keeps the old value, while a fault that matters is collected
 * and raised after the rest has been read. Malformed XML raises before any value is changed. The
 * options tests share one real file under HOME, so each of them removes it at its end, and the
 * last one checks that a file which could not be read is not written over.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringEncoder>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/BaseOptions.h"
#include "framework/ExportedObjects.h"
#include "platform/system/StringFunx.h"
#include "tests/support/TestSupport.h"

namespace {

// One member for each sort of value that the storage handles, with defaults that differ from what
// the tests load. A default found after a load therefore shows that the member was left alone.
struct TSettings : TXMLStorage {
    QString Text = "text";
    QChar Separator = u',';
    bool Flag = true;
    int Count = 7;
    TExportObjectType Kind = TExportObjectType::eotView;
    QStringList Lines{"old"};
    TExportFieldList Fields;

    // The same list serves saving and loading: each call ties an element name to the member that
    // is written or read.
    void Publish(TPropertyList& list) override {
        list("Text", Text);
        list("Separator", Separator);
        list("Flag", Flag);
        list("Count", Count);
        // Refused turns an unreadable value into an error, where the other members get a warning
        // and keep what they hold.
        list("Kind", Kind, TUnreadable::Refused);
        list("Lines", Lines);
        list("Fields", Fields);
    }
};

TEST(Storage, EveryTextSurvivesARoundTripInAFileThatOthersCanParse) {
    const TTempFolder folder;
    // The folder "new" does not exist yet, so saving has to create it.
    const QString fileName = folder / "new/settings.xml";
    TSettings saved;
    // Each item is a text that XML tends to change or cannot hold: bare white space, carriage
    // returns, markup, a control character and a null character. "%41" must come back as these
    // three characters and not as "A".
    saved.Lines = {"", " ", "\t", "\r", "\r\n", " a  b ", "<&>]]>\"'", "ä😀", "\x01 100%41", QString(QChar())};
    saved.Separator = QChar();
    saved.Kind = TExportObjectType::eotQuery;
    saved.Flag = false;
    saved.SaveToFile(fileName);

    TSettings loaded;
    loaded.LoadFromFile(fileName);
    EXPECT_EQ(loaded.Lines, saved.Lines);
    EXPECT_TRUE(loaded.Separator.isNull());
    EXPECT_THAT(ReadFile(fileName), testing::AllOf(HasText("<Kind>eotQuery</Kind>"), HasText("<Flag>False</Flag>")));
    // An independent parser reads the item "\r\n"; the last "\n" is the one xmllint adds to its
    // output. A parser turns a plain carriage return and line feed into one line feed, so the
    // return must have been written in an escaped form.
    EXPECT_EQ(RunProgram("xmllint", {"--xpath", "string(/Root/Lines/item4)", fileName}).Output, "\r\n\n");
    EXPECT_FALSE(QFile::permissions(fileName) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Storage, MissingElementsLeaveTheObjectAlone) {
    TSettings settings;
    // The numbers in the item names decide the order, not their place in the file: item1 stands
    // first here, yet "a" is read before "b". The unknown element New is ignored.
    settings.LoadFromXML("<Root><New>1</New><Lines><item1>b</item1><item0>a</item0></Lines></Root>");
    EXPECT_EQ(settings.Text, "text");
    EXPECT_TRUE(settings.Flag);
    EXPECT_EQ(settings.Lines, (QStringList{"a", "b"}));
}

TEST(Storage, AValueThatCannotBeReadIsKeptWithAWarningThatNamesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Flag>maybe</Flag>", R"(The element "Flag" holds "maybe", which is neither True nor False; "True" is kept.)"},
        {"<Flag>1</Flag>", R"("Flag" holds "1", which is neither)"},
        {"<Flag/>", R"("Flag" holds "", which is neither True nor False; "True" is kept.)"},
        {"<Count>abc</Count>", R"(The element "Count" holds "abc", which is not a whole number; "7" is kept.)"},
        {"<Count>1e23</Count>", R"("Count" holds "1e23", which is not a whole number;)"},
        {"<Count>-2147483649</Count>", "which is not a whole number from -2147483648 to 2147483647;"},
        {"<Count>99999999999999999999</Count>", "which is not a whole number from -2147483648 to 2147483647;"},
        {"<Count></Count>", R"("Count" holds "", which is not a whole number; "7" is kept.)"},
        {"<Separator>ab</Separator>", R"("Separator" holds "ab", which is more than one character; "," is kept.)"},
        {"<Flag><b>False</b></Flag>",
         R"(The element "Flag" holds elements, where a value is expected; "True" is kept.)"},
        {"<Count>8<n>9</n></Count>", R"("Count" holds elements, where a value is expected; "7" is kept.)"},
        {"<Fields><item0><Exported>yes</Exported></item0></Fields>", R"("Fields/item0/Exported" holds "yes")"},
        {"<Lines>select 1\n  from dual</Lines>",
         R"("Lines" holds "select 1)"
         "\n"
         R"(  from dual", a text where a list of elements item0, item1, ... is expected; the text is not read.)"},
        {"<Fields>name</Fields>", R"("Fields" holds "name", a text where a list of elements item0, item1, ...)"},
    };
    // Each case is put behind a readable Text element, to show that the bad value does not stop
    // the others from being read. The expected text may be just a part of the warning.
    for (const auto& [xml, warning] : cases) {
        TSettings settings;
        settings.LoadFromXML(QByteArray("<Root><Text>read</Text>") + xml + "</Root>");
        EXPECT_EQ(settings.Text, "read") << xml;
        EXPECT_THAT(settings.LoadWarnings().join("\n"), HasText(warning)) << xml;
        // None of the cases may change a default, not even the ones whose value starts well, such
        // as 8 before a nested element.
        EXPECT_TRUE(settings.Flag && settings.Count == 7 && settings.Separator == u',' &&
                    settings.Lines == QStringList{"old"})
            << xml;
    }
}

TEST(Storage, AValueThatDecidesWhatIsExportedAndAnItemThatIsNotReadAreErrorsThatNameThem) {
    // Items are read from item0 upwards until a number is missing. With item0, item1 and item3 the
    // reading ends at item2, and item3 would be lost without a word, so it is an error. The same
    // holds for a second item0 and for item01, which does not count as item1.
    const std::pair<const char*, const char*> cases[] = {
        {"<Kind>eotNuke</Kind>",
         R"(The element "Kind" holds "eotNuke", which is none of eotTable, eotView, eotQuery.)"},
        {"<Kind/>", R"("Kind" holds "", which is none of)"},
        {"<Kind><x>eotView</x></Kind>", R"(The element "Kind" holds elements, where a value is expected.)"},
        {"<Lines><item0>a</item0><item1>b</item1><item3>d</item3></Lines>", R"(The element "Lines/item3" is not read)"},
        {"<Lines><item5>f</item5></Lines>", R"("Lines/item5" is not read)"},
        {"<Lines><item0>a</item0><item0>b</item0></Lines>", R"("Lines/item0" is not read)"},
        {"<Lines><Count>2</Count><item0>a</item0><item01>b</item01></Lines>", R"("Lines/item01" is not read)"},
    };
    for (const auto& [xml, error] : cases) {
        TSettings settings;
        EXPECT_THAT(ErrorOf([&] { settings.LoadFromXML(QByteArray("<Root><Text>read</Text>") + xml + "</Root>"); }),
                    HasText(error));
        // The error is raised after the readable values have been taken, so a caller that catches
        // it holds a partly loaded object.
        EXPECT_EQ(settings.Text, "read") << xml;
    }
}

TEST(Storage, OfAnElementWrittenMoreThanOnceTheFirstIsReadWithAWarning) {
    TSettings settings;
    settings.LoadFromXML(
        "<Root><Count>8</Count><Text>a</Text><Count>9</Count><Lines><item0>x</item0></Lines><Count>10</Count>"
        "<Fields><item0><FieldName>A</FieldName><FieldName>B</FieldName></item0></Fields>"
        "<Lines><item0>y</item0></Lines></Root>");
    EXPECT_EQ(settings.Count, 8);
    EXPECT_EQ(settings.Lines, QStringList{"x"});
    EXPECT_EQ(settings.Fields.at(0).FieldName, "A");
    // One warning covers all the repeats of an element, with their number. The value taken is
    // quoted for a plain value, but not for a list, which has no single text to show.
    EXPECT_EQ(settings.LoadWarnings(),
              QStringList({R"(The element "Count" is written 3 times; the first, "8", is taken.)",
                           R"(The element "Lines" is written 2 times; the first is taken.)",
                           R"(The element "Fields/item0/FieldName" is written 2 times; the first, "A", is taken.)"}));
}

TEST(Storage, ElementsOtherThanItemsInAListArePassedOver) {
    TSettings settings;
    // Count and line are not named like items, so they neither break the run from item0 to item1
    // nor raise a warning.
    settings.LoadFromXML("<Root><Lines><Count>2</Count><item0>a</item0><line>x</line><item1>b</item1></Lines></Root>");
    EXPECT_EQ(settings.Lines, (QStringList{"a", "b"}));
    EXPECT_TRUE(settings.LoadWarnings().isEmpty());
}

TEST(Storage, EveryFaultOfAFileIsNamedAndTheValuesAsTheyAreWrittenAreRead) {
    TSettings settings;
    const QString error = ErrorOf([&] {
        settings.LoadFromXML(
            "<Root><Flag>maybe</Flag><Count> 12 </Count><Kind>eotcar</Kind><Separator> </Separator>"
            "<Lines><item0>a</item0><item2>c</item2></Lines><Text>x</Text></Root>");
    });
    // Both errors come in one exception, a line for each, while the bad Flag stays out of it and
    // is found among the warnings.
    EXPECT_EQ(error.split("\r\n").size(), 2) << error;
    EXPECT_THAT(error, testing::AllOf(HasText("\"Kind\""), HasText("\"Lines/item2\"")));
    EXPECT_THAT(settings.LoadWarnings(), testing::ElementsAre(HasText("\"Flag\"")));
    EXPECT_TRUE(settings.Flag);
    // White space around a number is dropped, but the separator below keeps its blank, since there
    // the blank is the value.
    EXPECT_EQ(settings.Count, 12);
    EXPECT_EQ(settings.Separator, u' ');
    EXPECT_EQ(settings.Kind, TExportObjectType::eotView);
    EXPECT_EQ(settings.Text, "x");

    // Loads into the same object again: the warning about Flag from the load before must be gone,
    // and Kind and Flag are read in any letter case. An empty Separator is a value, the null
    // character, unlike an empty Flag or Count.
    settings.LoadFromXML("<Root><Flag>false</Flag><Kind> EOTQUERY </Kind><Separator></Separator></Root>");
    EXPECT_FALSE(settings.Flag);
    EXPECT_EQ(settings.Kind, TExportObjectType::eotQuery);
    EXPECT_TRUE(settings.Separator.isNull());
    EXPECT_TRUE(settings.LoadWarnings().isEmpty());
}

TEST(Storage, AMalformedFileRaisesAndChangesNothing) {
    // Nothing at all, a missing end tag, another root name, a second root, a document type, and
    // elements nested 100,000 deep, which must end in an exception and not in an overflow of the
    // stack.
    for (const QByteArray& xml : {QByteArray(),
                                  {"<Root><Text>x</Text>"},
                                  {"<Other><Text>x</Text></Other>"},
                                  {"<Root><Text>x</Text></Root><Root/>"},
                                  {"<!DOCTYPE Root []><Root/>"},
                                  "<Root>" + QByteArray("<a>").repeated(100'000)}) {
        TSettings settings;
        EXPECT_THROW(settings.LoadFromXML(xml), EXMLReaderException) << xml.left(40).constData();
        // Text stands before the fault in several cases, so the whole file must have been parsed
        // before the first member is set.
        EXPECT_EQ(settings.Text, "text");
    }
}

TEST(Storage, ABytePastUtf8IsPlacedWhereItIs) {
    // Positions count characters from 1, not bytes. In the first case the two tags take 12 places
    // and "a" the 13th, so the bad byte is at 14; in the second, "ä" is two bytes but one place,
    // which puts the fault at 2.
    const std::pair<QByteArray, const char*> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><Text>a\xff</Text></Root>", "line 2, position 14:"},
        // an overlong form, after characters of two and four bytes
        {"<Root>\n<Text>\xc3\xa4\xf0\x9f\x98\x80\n\xc3\xa4\xe0\x80\x80</Text></Root>", "line 3, position 2:"},
        {"<Root><Text>\xc3</Text></Root>", "line 1, position 13:"},
    };
    for (const auto& [xml, place] : cases) {
        TSettings settings;
        EXPECT_THAT(ErrorOf([&] { settings.LoadFromXML(xml); }), HasText(place)) << xml.constData();
    }
}

// Each fault of a file is said in the program's own words, as a sentence.
TEST(Storage, AFileThatCannotBeReadIsSaidWhy) {
    const TTempFolder folder;
    // In the encoding that it declares, without a mark, in either byte order.
    const QString wide = "<?xml version=\"1.0\" encoding=\"utf-16\"?><Root><Text>ä</Text></Root>";
    // The encoder writes no byte-order mark unless it is told to, so the reader has to find the
    // byte order from the content.
    const auto inOrder = [&](QStringConverter::Encoding order) { return QByteArray(QStringEncoder(order)(wide)); };
    // Content and the whole error expected. Empty content stands for a folder in the file's place,
    // and an empty error for a file that must load. The position 58 below is the end of the wrong
    // tag: 39 characters of declaration, 12 of start tags, one letter and the 6 of "</Txt>".
    const std::pair<QByteArray, QString> cases[] = {
        {"", Format("Cannot open the file '%s'. It is a folder.", folder / "project.xml")},
        {inOrder(QStringConverter::Utf16LE), ""},
        {inOrder(QStringConverter::Utf16BE), ""},
        {QStringEncoder(QStringConverter::Utf16BE)(QString(wide).replace("</Text>", "</Txt>")),
         "Invalid XML in line 1, position 58: Opening and ending tag mismatch."},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root/>",
         R"(Invalid XML in line 1, position 1: The file begins with the byte-order mark of UTF-8, and declares the )"
         R"(encoding "ISO-8859-1".)"},
        {"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Root><Text>\xc3\xa4</Text></Root>",
         R"(Invalid XML in line 1, position 1: The file is written in single bytes, as UTF-8 is, and declares the )"
         R"(encoding "utf-16", which has characters of more than one byte.)"},
        // UTF-16 that declares the other byte order, or single bytes, with a mark or without one.
        {"\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE)(QString(wide).replace("utf-16", "utf-16be")),
         R"(Invalid XML in line 1, position 1: The file is written in UTF-16 in little-endian byte order, and )"
         R"(declares the encoding "utf-16be".)"},
        {QStringEncoder(QStringConverter::Utf16BE)(QString(wide).replace("utf-16", "UTF-16LE")),
         R"(Invalid XML in line 1, position 1: The file is written in UTF-16 in big-endian byte order, and )"
         R"(declares the encoding "UTF-16LE".)"},
        {QStringEncoder(QStringConverter::Utf16LE)(QString(wide).replace("utf-16", "utf-8")),
         R"(Invalid XML in line 1, position 1: The file is written in UTF-16 in little-endian byte order, and )"
         R"(declares the encoding "utf-8".)"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding='UTF-8'?><Root><Text>\xc3\xa4</Text></Root>", ""},
        {"\xEF\xBB\xBF<Root><Text>\xc3\xa4</Text></Root>", ""},
    };
    for (const auto& [content, error] : cases) {
        SCOPED_TRACE(content.toStdString());
        // Clears the file of the pass before. A folder is not removed by this call, which is why
        // the loop ends with rmdir; on a file that rmdir does nothing.
        QFile::remove(folder / "project.xml");
        if (content.isEmpty())
            ASSERT_TRUE(QDir().mkpath(folder / "project.xml"));
        else
            WriteFile(folder / "project.xml", content);
        TSettings settings;
        EXPECT_EQ(ErrorOf([&] { settings.LoadFromFile(folder / "project.xml"); }), error);
        // A file that is refused must leave the default in place.
        EXPECT_EQ(settings.Text, error.isEmpty() ? "ä" : "text");
        QDir().rmdir(folder / "project.xml");
    }
}

TEST(Storage, PasswordsAreEncodedBehindAPrefix) {
    EXPECT_EQ(EncodeProjectPassword("Cat"), "{XX}Eq3o");  // the XX coding's usual example
    // Includes the empty password and one that looks like the prefix itself, which has to be
    // encoded like any other text to come back unchanged.
    for (const QString password : {"", "a", "ab", "{XX}", "pä\"ss 😀"})
        EXPECT_EQ(DecodeProjectPassword(EncodeProjectPassword(password)), password);
    // A text without the prefix is taken as it stands.
    EXPECT_EQ(DecodeProjectPassword("plain"), "plain");
}

TEST(Options, AreKeptInTheUsersConfigurationFolder) {
    TBaseOptions first;
    // False means that there was no file to load, which is not an error. It holds as long as no
    // earlier test leaves its settings file behind.
    EXPECT_FALSE(first.Load());
    first.RecentProjects = {"a.xml"};
    first.Save();
    EXPECT_TRUE(TBaseOptions::FileName().startsWith(qEnvironmentVariable("HOME") + "/.config/Quenmoor/"));

    TBaseOptions second;
    EXPECT_TRUE(second.Load());
    EXPECT_EQ(second.RecentProjects, first.RecentProjects);
    QFile::remove(TBaseOptions::FileName());
}

TEST(Options, NameTheirFileInEachFault) {
    const QString fileName = TBaseOptions::FileName();
    // Removes the file however the test ends, since the other options tests use the same path.
    const auto remove = qScopeGuard([&] { QFile::remove(fileName); });
    WriteFile(fileName, "<Root><ConfirmExit>yes</ConfirmExit><ProjectCounter/></Root>");
    TBaseOptions options;
    EXPECT_TRUE(options.Load());
    EXPECT_TRUE(options.ConfirmExit);
    // The file is named once, on a line of its own, and the warnings follow it line by line.
    EXPECT_THAT(options.LoadWarningText(), testing::AllOf(HasText(Format("In the settings file '%s':\r\n", fileName)),
                                                          HasText(R"(The element "ConfirmExit" holds "yes")"),
                                                          HasText("\r\nThe element \"ProjectCounter\"")));

    WriteFile(fileName, "<Root>");
    EXPECT_THAT(ErrorOf([&] { options.Load(); }),
                HasText(Format("In the settings file '%s':\r\nInvalid XML", fileName)));
}

// Loads and saves the options as the user nobody, to whom the settings file and its folder then belong; what the two
// raised.
QString LoadAndSaveAsNobody(const QString& fileName) {
    constexpr uid_t kNobody = 65534;
    const QString folder = QFileInfo(fileName).path();
    // Lets other users pass through each folder from the one above the settings folder up to HOME,
    // without listing it. Otherwise the load would fail on the way to the file, not at the file.
    for (QString above = QFileInfo(folder).path(); above.startsWith(qEnvironmentVariable("HOME"));
         above = QFileInfo(above).path()) {
        chmod(QFile::encodeName(above), 0711);
    }
    // As the owner of both, nobody could replace the file, so a save that is held back is held
    // back by the program and not by missing rights. A failure here returns a text that the
    // caller's match will not accept.
    for (const QString& path : {folder, fileName}) {
        if (chown(QFile::encodeName(path), kNobody, kNobody) != 0)
            return "chown failed";
    }
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "pipe failed";
    // Giving up root cannot be undone, so a child process does it and the test itself stays root.
    // The pipe brings the child's result back.
    const pid_t child = fork();
    if (child == 0) {
        close(pipe[0]);
        QByteArray said = "setuid failed";
        // The group goes first, because after setuid the process may no longer change it.
        if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
            TBaseOptions options;
            const QString loading = ErrorOf([&] { options.Load(); });
            // Both errors are joined into one text; a save that quietly does nothing adds an empty
            // one.
            said = (loading + ErrorOf([&] { options.Save(); })).toUtf8();
        }
        // Ends the child at once, without the destructors and exit handlers copied from the
        // parent, so the test runner does not finish twice and the parent's files stay.
        _exit(write(pipe[1], said.constData(), said.size()) == said.size() ? 0 : 1);
    }
    // While the parent held its own copy of the writing end open, readAll would not see the end of
    // the data.
    close(pipe[1]);
    QFile reader;
    reader.open(pipe[0], QIODevice::ReadOnly, QFile::AutoCloseHandle);
    const QString said = QString::fromUtf8(reader.readAll());
    // Waits after reading, so that the child cannot be stuck on a full pipe while the parent waits
    // for it to end.
    waitpid(child, nullptr, 0);
    return said;
}

TEST(Options, ThatCannotBeReadAreNamedAndNeverSavedOver) {
    const QString fileName = TBaseOptions::FileName();
    // The path is a folder in the first half of the test and a file in the second, so both kinds
    // are removed.
    const auto remove = qScopeGuard([&] {
        QFile::remove(fileName);
        QDir(fileName).removeRecursively();
    });
    const QString inFile = Format("In the settings file '%s':\r\nCannot open the file '%s'. ", fileName, fileName);
    const QByteArray content = "<Root><WorkDirectory>/mine</WorkDirectory></Root>";

    ASSERT_TRUE(QDir().mkpath(fileName));
    TBaseOptions options;
    EXPECT_THAT(ErrorOf([&] { options.Load(); }), HasText(inFile));
    // After a failed load, saving does nothing and raises nothing, so an exit that saves the
    // options does not fail a second time.
    EXPECT_EQ(ErrorOf([&] { options.Save(); }), "");
    EXPECT_TRUE(QFileInfo(fileName).isDir());
    // Works on an empty folder alone, which also proves that nothing was saved into it.
    ASSERT_TRUE(QDir().rmdir(fileName));

    // Root reads whatever the mode says.
    WriteFile(fileName, content);
    ASSERT_EQ(chmod(QFile::encodeName(fileName), 0), 0);
    // For root, mode 0 would not keep the file from being read, so the check moves to a process
    // without those rights.
    if (geteuid() == 0) {
        EXPECT_THAT(LoadAndSaveAsNobody(fileName), HasText(inFile + "Permission denied"));
    } else {
        TBaseOptions unreadable;
        EXPECT_THAT(ErrorOf([&] { unreadable.Load(); }), HasText(inFile + "Permission denied"));
        unreadable.Save();
    }
    struct stat file {};
    ASSERT_EQ(stat(QFile::encodeName(fileName), &file), 0);
    // A file written anew would most likely have another mode; it is still 0, so the mode must be
    // opened before the content can be compared.
    EXPECT_EQ(file.st_mode & 07777, 0u);
    ASSERT_EQ(chmod(QFile::encodeName(fileName), 0400), 0);
    EXPECT_EQ(ReadFile(fileName), content);
}

}  // namespace
