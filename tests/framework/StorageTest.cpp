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

    void Publish(TPropertyList& list) override {
        list("Text", Text);
        list("Separator", Separator);
        list("Flag", Flag);
        list("Count", Count);
        list("Kind", Kind);
        list("Lines", Lines);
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

TEST(Storage, MissingAndUnreadableValuesLeaveTheObjectAlone) {
    TSettings settings;
    settings.LoadFromXML(
        "<Root><Flag>maybe</Flag><Count>1x</Count><Kind>eotCar</Kind><New>1</New>"
        "<Lines><item1>b</item1><item0>a</item0></Lines></Root>");
    EXPECT_EQ(settings.Text, "text");
    EXPECT_TRUE(settings.Flag);
    EXPECT_EQ(settings.Count, 7);
    EXPECT_EQ(settings.Kind, TExportObjectType::eotView);
    EXPECT_EQ(settings.Lines, (QStringList{"a", "b"}));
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
