#include <QFile>

#include "framework/BaseOptions.h"
#include "framework/ExportedObjects.h"
#include "tests/support/TestSupport.h"

namespace {

struct TSettings : TXMLStorage {
    QString Text = "text";
    QChar Separator = u',';
    bool Flag = true;
    int Count = 7;
    TExportObjectType Kind = TExportObjectType::eotView;
    QStringList Lines{"old"};
    TExportFieldList Fields;

    void Publish(TPropertyList& list) override {
        list("Text", Text);
        list("Separator", Separator);
        list("Flag", Flag);
        list("Count", Count);
        list("Kind", Kind);
        list("Lines", Lines);
        list("Fields", Fields);
    }
};

TEST(Storage, EveryTextSurvivesARoundTripInAFileThatOthersCanParse) {
    const TTempFolder folder;
    const QString fileName = folder / "new/settings.xml";
    TSettings saved;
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
    EXPECT_EQ(RunProgram("xmllint", {"--xpath", "string(/Root/Lines/item4)", fileName}).Output, "\r\n\n");
    EXPECT_FALSE(QFile::permissions(fileName) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Storage, MissingElementsLeaveTheObjectAlone) {
    TSettings settings;
    settings.LoadFromXML("<Root><New>1</New><Lines><item1>b</item1><item0>a</item0></Lines></Root>");
    EXPECT_EQ(settings.Text, "text");
    EXPECT_TRUE(settings.Flag);
    EXPECT_EQ(settings.Lines, (QStringList{"a", "b"}));
}

TEST(Storage, AValueOfAnotherTypeOrAnItemThatIsNotReadIsAnErrorThatNamesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Flag>maybe</Flag>", R"(The element "Flag" holds "maybe", which is neither True nor False.)"},
        {"<Flag>1</Flag>", R"("Flag" holds "1", which is neither)"},
        {"<Count>abc</Count>", R"(The element "Count" holds "abc", which is not a whole number.)"},
        {"<Count>1e23</Count>", R"("Count" holds "1e23", which is not a whole number.)"},
        {"<Count>-2147483649</Count>", "which is not a whole number from -2147483648 to 2147483647."},
        {"<Count></Count>", R"("Count" holds "", which is not a whole number.)"},
        {"<Kind>eotNuke</Kind>", R"("Kind" holds "eotNuke", which is none of eotTable, eotView, eotQuery.)"},
        {"<Separator>ab</Separator>", R"("Separator" holds "ab", which is more than one character.)"},
        {"<Fields><item0><Exported>yes</Exported></item0></Fields>", R"("Fields/item0/Exported" holds "yes")"},
        {"<Lines><item0>a</item0><item1>b</item1><item3>d</item3></Lines>", R"(The element "Lines/item3" is not read)"},
        {"<Lines><item5>f</item5></Lines>", R"("Lines/item5" is not read)"},
        {"<Lines><item0>a</item0><item0>b</item0></Lines>", R"("Lines/item0" is not read)"},
        {"<Lines><line>a</line></Lines>", R"("Lines/line" is not read)"},
    };
    for (const auto& [xml, error] : cases) {
        TSettings settings;
        EXPECT_THAT(ErrorOf([&] { settings.LoadFromXML(QByteArray("<Root><Text>read</Text>") + xml + "</Root>"); }),
                    HasText(error));
        EXPECT_EQ(settings.Text, "read") << xml;
    }
}

TEST(Storage, EveryFaultOfAFileIsNamedAndTheValuesAsTheyAreWrittenAreRead) {
    TSettings settings;
    const QString error = ErrorOf([&] {
        settings.LoadFromXML(
            "<Root><Flag>maybe</Flag><Count> 12 </Count><Kind>eotcar</Kind><Separator> </Separator>"
            "<Lines><item0>a</item0></Lines></Root>");
    });
    EXPECT_EQ(error.split("\r\n").size(), 2) << error;
    EXPECT_THAT(error, testing::AllOf(HasText("\"Flag\""), HasText("\"Kind\"")));
    EXPECT_TRUE(settings.Flag);
    EXPECT_EQ(settings.Count, 12);
    EXPECT_EQ(settings.Separator, u' ');
    EXPECT_EQ(settings.Kind, TExportObjectType::eotView);
    EXPECT_THROW(settings.LoadFromXML("<Root><Flag>maybe</Flag></Root>"), EXMLReaderException);

    settings.LoadFromXML("<Root><Flag>false</Flag><Kind> EOTQUERY </Kind><Separator></Separator></Root>");
    EXPECT_FALSE(settings.Flag);
    EXPECT_EQ(settings.Kind, TExportObjectType::eotQuery);
    EXPECT_TRUE(settings.Separator.isNull());
}

TEST(Storage, AMalformedFileRaisesAndChangesNothing) {
    for (const QByteArray& xml : {QByteArray(),
                                  {"<Root><Text>x</Text>"},
                                  {"<Other><Text>x</Text></Other>"},
                                  {"<Root><Text>x</Text></Root><Root/>"},
                                  {"<!DOCTYPE Root []><Root/>"},
                                  "<Root>" + QByteArray("<a>").repeated(100'000)}) {
        TSettings settings;
        EXPECT_THROW(settings.LoadFromXML(xml), EXMLReaderException) << xml.left(40).constData();
        EXPECT_EQ(settings.Text, "text");
    }
}

TEST(Storage, PasswordsAreEncodedBehindAPrefix) {
    EXPECT_EQ(EncodeProjectPassword("Cat"), "{XX}Eq3o");  // the XX coding's usual example
    for (const QString password : {"", "a", "ab", "{XX}", "pä\"ss 😀"})
        EXPECT_EQ(DecodeProjectPassword(EncodeProjectPassword(password)), password);
    EXPECT_EQ(DecodeProjectPassword("plain"), "plain");
}

TEST(Options, AreKeptInTheUsersConfigurationFolder) {
    TBaseOptions first;
    EXPECT_FALSE(first.Load());
    first.RecentProjects = {"a.xml"};
    first.Save();
    EXPECT_TRUE(TBaseOptions::FileName().startsWith(qEnvironmentVariable("HOME") + "/.config/Quenmoor/"));

    TBaseOptions second;
    EXPECT_TRUE(second.Load());
    EXPECT_EQ(second.RecentProjects, first.RecentProjects);
    QFile::remove(TBaseOptions::FileName());
}

}  // namespace
