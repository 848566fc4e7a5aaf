/*
 * Checks that export projects survive saving and loading, that bad values in them are kept,
 * replaced or refused with the right words, and that the run_project program acts on them. The
 * tree helpers feed the round-trip test: one turns the options of a saved project to other values,
 * another lists what differs after a load. Most of the later tests save a project into a temporary
 * folder, start the program as a process of its own and judge it by exit code, output and the
 * files it leaves. Several pass the Oracle client's place through environment variables, which are
 * set before the start and unset again by a scope guard. Where signals or closed outputs matter,
 * the tests drive pipes and processes by hand, and there the order of closing, reading and waiting
 * counts.
 */
#include <csignal>
#include <map>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ExportFunx.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "tests/support/TestExport.h"
#include "writers/flat/TextFileWriterProperties.h"
#include "writers/flat/mdb/AccessWriterProperties.h"
#include "xbase/DBFWriterProperties.h"

namespace {

// The values of a tree, which are its elements that hold no others, by their paths from the root.
std::vector<std::pair<QString, TStorageNode*>> ValuesOf(TStorageNode& node, const QString& path = {}) {
    // The pointers lead into the given tree, so the tree must outlive the result and its lists of
    // children must not change while it is in use. The root's own name is left out: a root that
    // holds ExportOptions, which holds Font, which holds Size, gives the path
    // ExportOptions/Font/Size.
    std::vector<std::pair<QString, TStorageNode*>> values;
    for (TStorageNode& child : node.Children) {
        const QString childPath = path.isEmpty() ? child.Name : path + u'/' + child.Name;
        // An element without children counts as a value even where it stands for an empty section
        // or list; its text is then compared like that of the others.
        if (child.Children.empty())
            values.emplace_back(childPath, &child);
        else
            std::ranges::move(ValuesOf(child, childPath), std::back_inserter(values));
    }
    return values;
}

// What a load said of each element, by its path.
QMap<QString, QString> WarningsByPath(const QStringList& warnings) {
    // The pattern holds only for warnings that begin with the element's name in quotation marks.
    // Another warning yields no capture and lands under the empty path.
    static const QRegularExpression kPath(R"-(\AThe element "([^"]+)")-");
    QMap<QString, QString> byPath;
    // A second warning about the same path takes the place of the first, so the map tells which
    // elements were warned of, not how often.
    for (const QString& warning : warnings)
        byPath[kPath.match(warning).captured(1)] = warning;
    return byPath;
}

// Each line names a value that differs, with what each tree holds there.
QStringList Differences(TStorageNode saved, TStorageNode loaded) {
    // Both trees are taken by value because the listing hands out pointers through which a tree
    // can be changed; the copies live until the function returns, and so do the pointers.
    QMap<QString, QString> savedValues;
    for (const auto& [path, node] : ValuesOf(saved))
        savedValues[path] = node->Text;
    QStringList differences;
    for (const auto& [path, node] : ValuesOf(loaded)) {
        // The lookup gives an empty text for a path that was not saved, which would equal an empty
        // loaded value. The second test reports such a value as well.
        if (savedValues.value(path) != node->Text || !savedValues.contains(path))
            differences << Format(R"(%s: "%s" saved, "%s" loaded)", path, savedValues.value(path), node->Text);
        // What has been compared is taken out, so that the rest are the values which the load
        // lost. A path that is loaded twice is reported at its second time, since its saved value
        // is gone by then.
        savedValues.remove(path);
    }
    for (const auto& [path, text] : savedValues.asKeyValueRange())
        differences << Format(R"(%s: "%s" saved, nothing loaded)", path, text);
    return differences;
}

// The project's tree with every value of its export options turned to another that the load takes. Values of one kind
// differ from each other where the kind has enough of them, so that one read into the place of another shows. The kind
// of a value shows in what the load says of two marks in its place, which only a text takes: a switch is flipped, a
// whole number moved within its range, an enumeration given another of its names, a character another one and a text
// lengthened. So whatever a settings class publishes is turned, without a word of it here.
TStorageNode WithEveryOptionTurned(TProjectInfo& project) {
    // Lists the values below the export options alone, under paths that start with ExportOptions,
    // as the load's warnings name them; the two are matched by that path later. A tree without the
    // section throws, as otherwise nothing would be turned and the round trip would prove nothing
    // about the options.
    const auto optionsOf = [](TStorageNode& root) {
        const auto options = std::ranges::find(root.Children, "ExportOptions", &TStorageNode::Name);
        if (options == root.Children.end())
            throw Exception("The project saved no export options.");
        return ValuesOf(*options, "ExportOptions");
    };
    // A fresh project takes the tree each time, so no value or warning of an earlier load can mix
    // in. The result holds the elements that the load objected to, by path.
    const auto load = [](const TStorageNode& root) {
        TProjectInfo loaded;
        loaded.Load(root);
        return WarningsByPath(loaded.LoadWarnings());
    };
    TStorageNode tree = project.Save();
    TStorageNode probe = tree;
    // It takes two marks: a single one would pass as a character, and that kind could no longer be
    // told from a text. The copy is spoiled as a whole and loaded once, and the original tree
    // keeps its values for the turning.
    for (auto& [path, node] : optionsOf(probe))
        node->Text = "??";
    const QMap<QString, QString> kinds = load(probe);

    // Takes the names out of the load's own warning, up to the semicolon: of "which is none of A,
    // B; ..." it captures "A, B", which is split into the two choices below.
    static const QRegularExpression kNames(R"(, which is none of ([^;]*);)");
    constexpr QStringView kCharacters = u";|#~^*$%&@+=_!";
    // What the second pass needs to move a number the other way: the place of the value in the
    // tree, the number it held before and the distance it was moved.
    struct TNumber {
        TStorageNode* Node;
        int Held;
        int Turn;
    };
    std::map<QString, TNumber> numbers;
    // The turn starts at 1, since 0 would leave a number as it is, and grows with each value. Two
    // numbers that both hold 10 at turns 3 and 4 become 13 and 14, so a mix-up of the two shows
    // after the load.
    for (int turn = 1; const auto& [path, node] : optionsOf(tree)) {
        const QString kind = kinds.value(path);
        const QString text = node->Text;
        // Picks by the turn and steps on by one where the pick is what the value holds already. Of
        // three names A, B and C, turn 4 picks B, as 4 % 3 is 1; a value that holds B gets C
        // instead. It needs at least two choices to give another value. The comparison ignores
        // case.
        const auto other = [&](const auto& choices) {
            const auto choice = choices[turn % choices.size()];
            return SameText(QString(choice), text) ? QString(choices[(turn + 1) % choices.size()]) : QString(choice);
        };
        // The kinds are told by the wording of the load's warnings. Whoever rewords one of them
        // must change the text here too, or the value ends in the exception below.
        if (kind.contains("which is neither True nor False")) {
            node->Text = text == "True" ? "False" : "True";
        } else if (kind.contains("which is not a whole number")) {
            // The number is noted before it is moved, as the text of the node no longer tells what
            // it held.
            numbers[path] = {node, text.toInt(), turn};
            node->Text = QString::number(text.toInt() + turn);
        } else if (const QRegularExpressionMatch names = kNames.match(kind); names.hasMatch()) {
            node->Text = other(names.captured(1).split(", "));
        } else if (kind.contains("which is more than one character")) {
            node->Text = other(kCharacters);
        } else if (kind.isEmpty()) {
            // No warning means that the load took the two marks as they were, so the value is free
            // text. The turn at its end makes it differ both from what it held and from other
            // texts: "x" at turn 7 becomes "x7".
            node->Text = text + QString::number(turn);
        } else {
            // A kind that is not known here stops the test, so that a new sort of setting cannot
            // stay at its default unnoticed.
            throw Exception(Format("A value of no known kind: %s", kind));
        }
        ++turn;
    }
    // A number that its range does not take goes the other way.
    for (const QString& path : load(tree).keys()) {
        // A number that held 255 as its highest value and was moved by 3 to 258 is refused and
        // becomes 252. Where the range is too narrow for both ways, the value stays out of range,
        // and the caller's check for warnings about the options fails.
        if (const auto number = numbers.find(path); number != numbers.end())
            number->second.Node->Text = QString::number(number->second.Held - number->second.Turn);
    }
    return tree;
}

// Every value differs from its default: those of the project and its object as given here, and those of the export
// options of each type as their settings publish them.
TEST(Project, EveryExportTypeLoadsAsItWasSaved) {
    // The path of the data is: project, tree, turned tree, first project, first file, second
    // project, second file. The second project is compared with the turned tree and not with the
    // first project, so a value that gets lost in the first load shows too.
    const TTempFolder folder;
    for (const TExportType type : AllExportTypes()) {
        SCOPED_TRACE(GetExportTypeName(type).toStdString());
        TProjectInfo saved;
        // The values stand in the order in which the type declares its fields. A field that is
        // added in between shifts those after it, so a change there has to be carried over to this
        // list and to the one for the performance options.
        saved.DatabaseConnection = {
            "Oracle", "ORCL", 5,      6,      "scott", EncodeProjectPassword("tiger"), true,  "db", "1522",
            "SYSDBA", true,   "gate", "2222", "me",    EncodeProjectPassword("key"),   "/id", true};
        saved.PerformanceOptions = {true, "Serializable", true, true, 3, true, 7};
        saved.SetExportTypeCode(type);
        // The options belong to the export type, so they are made anew after the type has been
        // set.
        saved.RecreateExportOptions();
        saved.ExportDir = "/out";
        saved.ExportFile = "all.out";
        saved.DeleteExistingExportFiles = saved.AddDateToFilenames = saved.UseSingleExportFile =
            saved.DropExistingExportTables = true;
        saved.FilenameDateTemplate = "{file_name}_yyyy{file_ext}";
        saved.BlobFileTemplate = "{row_index}.bin";
        saved.ExportTables = {{.ObjType = TExportObjectType::eotQuery,
                               .TableName = "Q",
                               .Fields = {{"A", true, 1, 5}},
                               .FileName = "q.out",
                               .DropExistingFile = true,
                               .DestTableName = "T",
                               .DropExistingDestTable = true,
                               .UseMultipleFiles = true,
                               .RecordsPerFile = 7,
                               .ExportDir = "/blobs",
                               .QuerySQL = {"select 1", "from dual"},
                               .QueryParams = {{TFieldType::ftDate, "P", "Null"}},
                               .FilterSql = "1 = 1",
                               .OrderSql = "1",
                               .TextAllowUserDefinedWidths = true}};
        // The defaults get one object with one field, one line of a query and one parameter, all
        // of them blank. Without these the default tree would have no paths for list items, and
        // the check below would pass over the values given there.
        TProjectInfo defaults;
        defaults.SetExportTypeCode(type);
        defaults.ExportTables = {{.Fields = {{}}, .QuerySQL = {""}, .QueryParams = {{}}}};
        TStorageNode given = saved.Save();
        TStorageNode defaultTree = defaults.Save();
        QMap<QString, QString> defaultValues;
        for (const auto& [path, node] : ValuesOf(defaultTree))
            defaultValues[path] = node->Text;
        // Guards the test itself: a value given above that equals its default would look right
        // even if the load dropped it. A setting added to the project fails here until it is given
        // a value above.
        for (const auto& [path, node] : ValuesOf(given)) {
            const QString section = path.section(u'/', 0, 0);
            // The export type is the same in both projects on purpose, the options still hold
            // their defaults here and are turned afterwards, and the application's own section is
            // not filled by this test.
            const bool asGiven = section != "ApplicationInfo" && section != "ExportType" && section != "ExportOptions";
            EXPECT_FALSE(asGiven && defaultValues.contains(path) && defaultValues[path] == node->Text)
                << path << " holds its default";
        }

        const TStorageNode turned = WithEveryOptionTurned(saved);
        TProjectInfo first;
        first.Load(turned);
        // A turned value that the load refuses would be replaced by a kept one. Warnings about
        // other parts of the project are let through here.
        EXPECT_THAT(first.LoadWarnings().join("\n"), testing::Not(HasText("ExportOptions")));
        first.SaveToFile(folder / "first.xml");
        TProjectInfo loaded;
        loaded.LoadFromFile(folder / "first.xml");
        EXPECT_EQ(Differences(turned, loaded.Save()), QStringList());
        loaded.SaveToFile(folder / "second.xml");
        // The bytes are compared as well, because a change in the layout or order of the file
        // would not show as a difference of values.
        EXPECT_EQ(ReadFile(folder / "second.xml"), ReadFile(folder / "first.xml"));
        EXPECT_EQ(ReadFile(folder / "first.xml").contains("<DataFormats>"), UsesDataFormats(type));
    }
}

// The options stand before the type in the text, so the load cannot settle their class while it
// simply reads from top to bottom. The second load names no type, and the options of the first
// must not stay behind in the project.
TEST(Project, TheExportTypeDecidesTheClassOfItsOptions) {
    TProjectInfo project;
    project.LoadFromXML(
        "<Root><ExportOptions><DBFCharset>fccOem</DBFCharset></ExportOptions>"
        "<ExportType>dbf</ExportType></Root>");
    EXPECT_EQ(project.ExportOptionsAs<TDBFWriterProperties>().DBFCharset, TDBFFileCharSet::fccOem);
    project.LoadFromXML("<Root><ExportOptions><DBFCharset>fccOem</DBFCharset></ExportOptions></Root>");
    EXPECT_FALSE(project.ExportOptions);
}

// A spacing, a margin or a size below 0, a page or a font of no size and a number that is no colour mean nothing: the
// value is kept, with a warning. Every colour of the system, none and the default are colours.
TEST(Project, AValueThatCannotMeanAnythingIsKeptWithAWarning) {
    // Builds the warning that is expected when a value is kept; the last argument is what the
    // setting holds in a new project.
    const auto holds = [](const char* element, const char* text, const char* range, const char* kept) {
        return Format(R"(The element "ExportOptions/%s" holds "%s", which is %s; "%s" is kept.)", element, text, range,
                      kept);
    };
    constexpr const char* kZeroOn = "not a whole number from 0 to 2147483647";
    constexpr const char* kOneOn = "not a whole number from 1 to 2147483647";
    constexpr const char* kNoColour = "neither a colour from 0 to 16777215 nor one of the system's";
    // The colours are tried on both sides of their limits: 16777215 is taken and 16777216 is not,
    // -16777216 is taken and -16777217 is not. A size of 0 is refused where a font or page needs
    // at least 1, while a margin or spacing of 0 passes without a warning.
    const struct {
        const char* Type;
        const char* Options;
        QStringList Warnings;
    } cases[] = {
        {"Text", "<ColumnSpacing>-5</ColumnSpacing>", {holds("ColumnSpacing", "-5", kZeroOn, "1")}},
        {"Text", "<ColumnSpacing>0</ColumnSpacing>", {}},
        {"MS Excel",
         "<Font><FontSize>0</FontSize></Font><CaptionFont><FontSize>-3</FontSize></CaptionFont>",
         {holds("Font/FontSize", "0", kOneOn, "10"), holds("CaptionFont/FontSize", "-3", kOneOn, "10")}},
        {"MS Word 2007",
         "<DataStyle><BackgroundColor>-1</BackgroundColor></DataStyle>"
         "<CaptionStyle><BackgroundColor>16777216</BackgroundColor></CaptionStyle>",
         {holds("CaptionStyle/BackgroundColor", "16777216", kNoColour, "8421504"),
          holds("DataStyle/BackgroundColor", "-1", kNoColour, "16777215")}},
        {"OpenDocument Spreadsheet",
         "<DataStyle><BackgroundColor>-16777201</BackgroundColor><Font><Color>536870912</Color><Size>0</Size></Font>"
         "</DataStyle><CaptionStyle><BackgroundColor>536870911</BackgroundColor></CaptionStyle>",
         {holds("DataStyle/Font/Size", "0", kOneOn, "12")}},
        {"Rich Text Format (RTF)",
         "<BgColor>-16777217</BgColor><PageProp><LeftMargin>-99999</LeftMargin><TopMargin>0</TopMargin>"
         "<PageWidth>0</PageWidth></PageProp>",
         {holds("BgColor", "-16777217", kNoColour, "16777215"), holds("PageProp/LeftMargin", "-99999", kZeroOn, "30"),
          holds("PageProp/PageWidth", "0", kOneOn, "210")}},
        {"HTML", "<Font><Color>-16777216</Color></Font><BgCaptionColor>16777215</BgCaptionColor>", {}},
        // A kept quotation mark is shown between the other kind.
        {"CSV",
         "<TextProp><QuoteChar>ab</QuoteChar></TextProp>",
         {R"(The element "ExportOptions/TextProp/QuoteChar" holds "ab", which is more than one character; '"' is )"
          "kept."}},
    };
    for (const auto& [type, options, warnings] : cases) {
        SCOPED_TRACE(options);
        TProjectInfo project;
        project.LoadFromXML(
            Format("<Root><ExportOptions>%s</ExportOptions><ExportType>%s</ExportType></Root>", options, type)
                .toUtf8());
        // The lists are compared in order. Warnings come in the order in which the settings are
        // read, not in that of the file: in the Word case the caption's colour is named first
        // although the data's colour is written first.
        EXPECT_EQ(project.LoadWarnings(), warnings);
    }
    TProjectInfo text;
    text.LoadFromXML(
        "<Root><ExportOptions><ColumnSpacing>-5</ColumnSpacing></ExportOptions><ExportType>Text"
        "</ExportType></Root>");
    // The warning alone does not show what the settings hold, so the kept value is looked up in
    // the options themselves.
    EXPECT_EQ(text.ExportOptionsAs<TTextFileWriterProperties>().ColumnSpacing, 1);
}

TEST(Project, ACountOutOfItsRangeIsAnErrorWhereItIsUsedOrWhereTheEngineHasAFallbackAWarning) {
    TProjectInfo project;
    // The same project is loaded over and over, so each load must also clear the values and
    // warnings of the one before. The last argument decides how a bad count of records is met: as
    // an error if the object is split into files, otherwise as a warning.
    const auto load = [&](const QString& threads, const QString& recordsPerFile, const QString& split = "False") {
        project.LoadFromXML(Format("<Root><ExportTables><item0><UseMultipleFiles>%s</UseMultipleFiles>"
                                   "<RecordsPerFile>%s</RecordsPerFile></item0></ExportTables>"
                                   "<PerformanceOptions><ThreadCount>%s</ThreadCount></PerformanceOptions></Root>",
                                   split, recordsPerFile, threads)
                                .toUtf8());
    };
    // However far out of the range a number is, and whichever way, it is worded by the range.
    for (const char* threads : {"-5", "99999999999999999999", "-99999999999999999999"}) {
        // The two long numbers do not fit into 64 bits. They must be told as out of range and not
        // as something that is no number. The count of records is 1 here, the lowest that is
        // taken, and gives no warning.
        load(threads, "1");
        EXPECT_EQ(project.PerformanceOptions.ThreadCount, 1);
        EXPECT_EQ(project.ExportTables.at(0).RecordsPerFile, 1);
        EXPECT_EQ(project.LoadWarnings(),
                  QStringList{Format(R"(The element "PerformanceOptions/ThreadCount" holds "%s", which is not a whole )"
                                     "number from 0 to 2147483647; \"1\" is taken instead.",
                                     threads)});
    }
    project.LoadFromXML(
        "<Root><PerformanceOptions><ExportTimeout>2147483648</ExportTimeout></PerformanceOptions></Root>");
    // 2147483648 is one more than the range allows. The time-out keeps its 60, while a thread
    // count out of range is replaced by 1; the warnings word the two differently.
    EXPECT_EQ(project.PerformanceOptions.ExportTimeout, 60);
    EXPECT_EQ(project.LoadWarnings(),
              QStringList{R"(The element "PerformanceOptions/ExportTimeout" holds "2147483648", which is not a whole )"
                          R"(number from 0 to 2147483647; "60" is kept.)"});
    // A thread count of 0 is in the range and is kept as 0 without a warning.
    load("0", "10000", "True");
    EXPECT_EQ(project.PerformanceOptions.ThreadCount, 0);
    EXPECT_TRUE(project.LoadWarnings().isEmpty());
    for (const char* count : {"0", "-1", "1e30"}) {
        // The text ends before the reason, because a number below the range and one written as
        // 1e30 need not be worded alike.
        const QString element = Format(R"(The element "ExportTables/item0/RecordsPerFile" holds "%s", which )", count);
        EXPECT_THAT(ErrorOf([&] { load("2", count, "True"); }), HasText(element));
        // The load before ended in an exception, so the project is loaded again before its values
        // are looked at. Without the split the bad count is not used, and 10000 stays.
        load("2", count);
        EXPECT_EQ(project.ExportTables.at(0).RecordsPerFile, 10000);
        EXPECT_THAT(project.LoadWarnings().join("\n"), HasText(element)) << count;
    }
}

TEST(Project, ReadsConnectionTypesByWholeNameIgnoringCase) {
    TDatabaseConnectionInfo connection;
    const std::pair<const char*, TConnectionType> cases[] = {
        {"odbcfiledsn", TConnectionType::ODBCFileDSN},
        {"OleDB", TConnectionType::OleDB},
        {"ORACLE", TConnectionType::Oracle},
        {"Oracle ", TConnectionType::OleDB},
        {"", TConnectionType::OleDB},
    };
    // Case does not matter but a blank does: "Oracle " with one at its end is not the name. What
    // is not recognised, the empty name included, counts as OleDB.
    for (const auto& [name, type] : cases) {
        connection.ConnectionType = name;
        EXPECT_EQ(connection.GetConnectionTypeCode(), type) << name;
    }
    connection.SetConnectionTypeCode(TConnectionType::OleDB);
    EXPECT_EQ(connection.ConnectionType, "OLEDB");
    // The number 7 stands outside the types used here, and the name must still be one that can be
    // read back.
    connection.SetConnectionTypeCode(static_cast<TConnectionType>(7));
    EXPECT_EQ(connection.ConnectionType, "OLEDB");
}

TEST(Names, AreMadeLegalAndUnique) {
    TUsedNames used;
    used.Add("ORDER_IT");
    // The letters that are left, in capitals and cut to eight, give ORDER_IT, which is taken. To
    // stay within eight characters the name is cut to ORDER_ before _1 is added.
    EXPECT_EQ(MakeDbfFileName("9_order_items", used), "ORDER__1");
    // Nothing of this name can be kept, so a stock name with a number takes its place; for Access
    // the caller gives the stock name itself.
    EXPECT_EQ(MakeDbfFileName("表", used), "FILE2");
    // The point, the blank, the brackets and the exclamation mark go, and order_it is left. It
    // collides with ORDER_IT, as the used names are compared without regard to case and are shared
    // by both kinds of names. Here there is room for the whole name before the number.
    EXPECT_EQ(MakeAccessIdentifier(". [order_it]!", used, "Table"), "order_it_1");
    EXPECT_EQ(MakeAccessIdentifier("'.'", used, "Table"), "Table2");
}

TEST(Names, TakeTheDateFromATemplate) {
    const QDateTime moment({2024, 3, 5}, {14, 7, 9});
    // The folder has a point in its name, which must not be taken for the start of the extension.
    // The placeholders are found in capitals too, and the folder stays in front of the result.
    EXPECT_EQ(ApplyFileNameDateTemplate("{file_name} yyyy-MM-dd hhmmss.{FILE_EXT}", "/my.data/EMP.csv", moment),
              "/my.data/EMP 2024-03-05 140709.csv");
    // A file without an extension leaves the placeholder empty, and the point that the template
    // itself writes remains.
    EXPECT_EQ(ApplyFileNameDateTemplate("{file_name}.{file_ext}", "/my.data/EMP", moment), "/my.data/EMP.");
    // A date makes no folders, whatever the locale separates its parts with.
    const TFormatSettings american(QLocale("en_US"));
    // The American short date has slashes, and so does the template's own m/d; both come out as
    // hyphens, since a slash would name a folder.
    EXPECT_EQ(ApplyFileNameDateTemplate("{file_name} ddddd m/d.{file_ext}", "/out/EMP.csv", moment, american),
              "/out/EMP 3-5-2024 3-5.csv");
}

TEST(Summary, SpellsDurations) {
    // Milliseconds are shown if there are some or if the whole duration is 0. From a minute on the
    // seconds are written even when they are 0. Hours do not turn into days: 219600000 ms are 61
    // hours.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0msec"}, {5300, "5s 300msec"}, {12000, "12s"}, {60000, "1m 0s"}, {219'600'000, "61h 0m 0s"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(FormatDuration(ms), text);
}

TEST(RecentList, KeepsTenWithTheNewestFirst) {
    QStringList list = QString("a b c d e f g h i j").split(u' ');
    // The list is full with ten entries. " c " is trimmed and moves c to the front without making
    // the list longer; k makes it eleven, so j at the end drops out; the blank entry changes
    // nothing.
    UpdateMruList(" c ", list);
    UpdateMruList("k", list);
    UpdateMruList(" ", list);
    EXPECT_EQ(list.join(u' '), "k c a b d e f g h i");
}

TEST(RecentList, KeepsFoldersThatDifferInCaseApart) {
    QStringList list{"/data/out", "/srv/files"};
    UpdateMruList("/data/Out", list);
    EXPECT_EQ(list, (QStringList{"/data/Out", "/data/out", "/srv/files"}));
    // An entry that is in the list in exactly this spelling moves to the front and is not added a
    // second time.
    UpdateMruList("/data/out", list);
    EXPECT_EQ(list, (QStringList{"/data/out", "/data/Out", "/srv/files"}));
}

TEST(RunProject, ExportsTheSampleAndFailsOnABrokenProject) {
    const TTempFolder folder;
    TProjectInfo sample;
    sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
    sample.ExportDir = folder / "out";
    // Each call starts the program on the same path, so the test only has to write the file anew
    // between the runs.
    const auto run = [&] { return RunProgram(ProgramPath("run_project"), {folder / "project.xml"}); };

    sample.SaveToFile(folder / "project.xml");
    EXPECT_EQ(run().ExitCode, 0);
    // One file for each object, and the project file, which lies in the same temporary folder.
    EXPECT_EQ(folder.Files().size(), sample.ExportTables.size() + 1);

    // A single failed object is enough for exit code 1, and the line of that object gives the
    // reason.
    sample.ExportTables.front().TableName = "SHOP.GONE";
    sample.SaveToFile(folder / "project.xml");
    const TProgramResult missingTable = run();
    EXPECT_EQ(missingTable.ExitCode, 1);
    EXPECT_THAT(missingTable.Output, HasText("SHOP.GONE: Failed: Can't find table or view"));

    // The text breaks off in its second line, inside an open element, and the message has to name
    // that line.
    WriteFile(folder / "project.xml", "<Root>\n<ExportType>");
    const TProgramResult malformed = run();
    EXPECT_EQ(malformed.ExitCode, 1);
    EXPECT_THAT(malformed.Errors, HasText("Invalid XML in line 2"));
}

// Scripts and timers start exports side by side: runs of one user that start and end at the same moment look at each
// other's records in the one state folder as they come and go, and none fails for that. A round of them at once, three
// times, where about one in a hundred failed.
TEST(RunProject, RunsOfOneUserAtOnceFailNoneOfEachOther) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const int kRuns = 20;  // each run takes several times the memory and time
#else
    const int kRuns = 200;
#endif
    // One deadline serves all three rounds: each wait gets what is left of the two minutes, so a
    // run that hangs cannot stretch the test by a time-out of its own for every program.
    const QDeadlineTimer deadline(120000);
    const TTempFolder folder;
    TProjectInfo sample;
    sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
    sample.ExportTables.resize(1);
    // Each run has its own project file and export folder, so that the runs have nothing of this
    // test's folder to compete for. One object per project keeps them short, which makes many of
    // them start and end close together.
    for (int i = 0; i < kRuns; ++i) {
        sample.ExportDir = folder / QString("out%1").arg(i);
        sample.SaveToFile(folder / QString("%1.xml").arg(i));
    }
    // With that of this process, which saved the projects.
    const auto records = [] { return QDir(state_folder::Path() + "/runs").entryList(QDir::Files | QDir::Hidden); };
    // Hidden files are listed too, so that a leftover under a hidden name also shows. The same
    // list is expected at the end, which means that the runs have removed what they added.
    const QStringList before = records();
    QStringList failed;
    for (int round = 0; round < 3; ++round) {
        // The whole round is started before the first program is waited for. Waiting inside the
        // first loop would run them one after the other and test nothing.
        std::vector<std::unique_ptr<TChildProgram>> programs;
        for (int i = 0; i < kRuns; ++i)
            programs.push_back(std::make_unique<TChildProgram>(ProgramPath("run_project"),
                                                               QStringList{folder / QString("%1.xml").arg(i)}));
        for (const auto& program : programs) {
            ASSERT_TRUE(program->Finish(int(deadline.remainingTime())));
            // Failures are gathered with what the programs printed and compared with an empty list
            // at the end, so the test's message shows them all and not just the first.
            if (program->Result.ExitCode != 0)
                failed << QString::fromUtf8(program->Result.Output + program->Result.Errors);
        }
    }
    EXPECT_EQ(failed, QStringList());
    EXPECT_EQ(records(), before);
}

// As under "run_project P.xml | head -1": both outputs are pipes that nobody reads any more, so every line fails.
TEST(RunProject, AClosedOutputEndsThePrintingAndNotTheRun) {
    for (const bool withFailure : {false, true}) {
        SCOPED_TRACE(withFailure ? "with a failing object" : "all exported");
        const TTempFolder folder;
        TProjectInfo sample;
        sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
        sample.ExportDir = folder / "out";
        if (withFailure)
            sample.ExportTables[2].TableName = "SHOP.GONE";
        sample.SaveToFile(folder / "project.xml");

        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // The reading end is closed before the fork, so neither process holds it and a write into
        // the pipe fails from the first line on.
        close(ends[0]);
        // The arguments are made before the fork, so that the child has nothing to do but a few
        // system calls until it becomes the program.
        const QByteArray program = QFile::encodeName(ProgramPath("run_project"));
        const QByteArray project = QFile::encodeName(folder / "project.xml");
        const pid_t child = fork();
        if (child == 0) {
            // As a shell starts it.
            signal(SIGPIPE, SIG_DFL);
            dup2(ends[1], STDOUT_FILENO);
            dup2(ends[1], STDERR_FILENO);
            execl(program.constData(), program.constData(), project.constData(), nullptr);
            // Reached only when the program could not be started. It ends the child at once,
            // without running the exit work of the test process it was copied from, and 127 is
            // told apart from the 0 and 1 that are expected.
            _exit(127);
        }
        close(ends[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // This is what a broken pipe would spoil: with the signal's default action a write would
        // kill the program, and it would not count as exited.
        ASSERT_TRUE(WIFEXITED(status)) << strsignal(WTERMSIG(status));
        EXPECT_EQ(WEXITSTATUS(status), withFailure ? 1 : 0);
        // The objects are still exported although no line about them could be printed; the one
        // without a table leaves no file.
        EXPECT_EQ(QDir(folder / "out").entryList(QDir::Files).size(),
                  sample.ExportTables.size() - (withFailure ? 1 : 0));
    }
}

// With its output in a pipe, as under a scheduler or a service manager, which end it with one of these signals.
TEST(RunProject, ASignalStopsTheRunAsStopDoesAndWhatWasPrintedIsThere) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TTestExport run(TExportType::CSV,
                        "create table T (A); insert into T values (1), (2);"
                        "create table N as with recursive n(i) as"
                        " (select 1 union all select i + 1 from n where i < 1000) select i from n");
        run.AddTable("T");
        // Its rows are counted at once and take seconds to make.
        run.AddQuery("LONG", "select a.i, length(hex(zeroblob(2000 + a.i % 2))) from N a, N b");
        // An object that has not begun when the signal comes, for the third kind of outcome. It
        // reads the same table as the first and needs a file name of its own.
        run.AddTable("T").FileName = "LAST.csv";
        const TTempFolder projectFolder;
        run.Project.SaveToFile(projectFolder / "project.xml");

        TChildProgram program(ProgramPath("run_project"), {projectFolder / "project.xml"});
        // Two files with T.csv among them mean that the first object is done and the second has
        // begun to write its own. The signal has to fall into that time.
        const auto writesLong = [&] {
            const QStringList files = run.Folder.Files();
            return files.size() == 2 && files.contains("T.csv");
        };
        const auto printedFirstAndWritesLong = [&] { return !program.Result.Output.isEmpty() && writesLong(); };
        // The condition does the work: reading takes in what the program prints, waits between the
        // looks at the folder and ends the loop when it reports false. 500 rounds bound the wait.
        for (int i = 0; i < 500 && !printedFirstAndWritesLong() && program.Read(20); ++i) {
        }
        ASSERT_TRUE(printedFirstAndWritesLong()) << program.Result.Errors.data();
        kill(program.Pid(), signal);
        ASSERT_TRUE(program.Finish(20000));

        // The value by which shells report an end through a signal: SIGTERM is 15 and gives 143,
        // SIGINT gives 130 and SIGHUP 129.
        EXPECT_EQ(program.Result.ExitCode, 128 + signal);
        const QStringList lines = QString::fromUtf8(program.Result.Output).split(u'\n');
        // One object of each outcome, then the summary that counts them. The empty text at the end
        // comes from the line break after the last line.
        EXPECT_THAT(lines, testing::ElementsAre("SHOP.T: Completed, 2 record(s) in " + run.Folder / "T.csv",
                                                "LONG: Aborted", "SHOP.T: Not run", "Interrupted by user!",
                                                "1 of 3 object(s) has been exported successfully.",
                                                "1 object(s) has been aborted.", "1 object(s) has not been run.",
                                                HasText("Export time: "), ""));
        // What the stopped object had written is gone, and the file of the completed one stays.
        EXPECT_EQ(run.Folder.Files(), QStringList{"T.csv"});
    }
}

// A signal that comes once every object has been completed, while the run still ends, stops nothing. The output is a
// pipe with room for the objects' lines alone, so that the run waits to print its summary when the signal comes.
TEST(RunProject, ASignalOnceEveryObjectHasCompletedEndsTheRunAsItWouldHaveEnded) {
    TTestExport run(TExportType::CSV, "create table T (A); insert into T values (1), (2)");
    run.Project.PerformanceOptions = {.UseMultipleThreads = true, .ThreadCount = 2};
    QByteArray lines;
    // The names are equally long, and only the length of the lines is used. With two workers the
    // objects may end in another order without changing the sum.
    for (const char* name : {"A.csv", "B.csv", "C.csv", "D.csv"}) {
        run.AddTable("T").FileName = name;
        lines += ("SHOP.T: Completed, 2 record(s) in " + run.Folder / name + "\n").toUtf8();
    }
    const TTempFolder projectFolder;
    run.Project.SaveToFile(projectFolder / "project.xml");

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The kernel may give more room than was asked for, so the size is taken from the answer.
    const int room = fcntl(ends[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, lines.size());
    // Leaves one byte more than the lines need. With 4096 bytes of room and 400 bytes of lines the
    // filler is 3695 long, and once the lines are printed one byte is free: too little for the
    // summary, whose write has to wait.
    const QByteArray filler(room - lines.size() - 1, '.');
    ASSERT_EQ(write(ends[1], filler.constData(), filler.size()), filler.size());
    const QByteArray program = QFile::encodeName(ProgramPath("run_project"));
    const QByteArray project = QFile::encodeName(projectFolder / "project.xml");
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        execl(program.constData(), program.constData(), project.constData(), nullptr);
        _exit(127);
    }
    // This process must not keep a writing end, or the reading loop below would never see the end
    // of the output.
    close(ends[1]);
    int held = 0;
    // Looks at how much lies in the pipe without taking it out, as reading would make room for the
    // summary. It gives the program about ten seconds.
    for (int i = 0; i < 1000 && held < filler.size() + lines.size(); ++i) {
        QThread::msleep(10);
        ASSERT_EQ(ioctl(ends[0], FIONREAD, &held), 0);
    }
    // Filler and lines together show that the objects have been reported, so the signal comes
    // after the work and not during it.
    ASSERT_EQ(held, filler.size() + lines.size());
    kill(child, SIGTERM);
    QThread::msleep(200);  // for the program to take it
    QByteArray output;
    char buffer[4096];
    // Emptying the pipe lets the waiting program print on. The loop ends when the program has
    // closed its output, and only then is it waited for: the other way round, both would wait for
    // each other.
    for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, got);
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << strsignal(WTERMSIG(status));
    // Not 128 and the number of the signal, as nothing was left to be stopped.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The filler and the lines of the objects are cut off by their length, so the summary is left.
    const QStringList printed = QString::fromUtf8(output.mid(filler.size() + lines.size())).split(u'\n');
    EXPECT_THAT(printed,
                testing::ElementsAre("Data export process completed successfully!",
                                     "4 of 4 object(s) has been exported successfully.", HasText("Export time: "), ""));
}

// The objects of a run into one file are completed only once that file is in place; each line names it, and the lines
// come in the order in which the objects ended.
TEST(RunProject, NamesTheOneFileOfARunOnEachLineInTheOrderInWhichTheObjectsEnded) {
    for (const TExportType type : {TExportType::Access, TExportType::XML}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, "create table T (A); insert into T values (1), (2); create table EMPTY (A)");
        run.Project.UseSingleExportFile = true;
        run.AddTable("T");
        run.AddQuery("BAD", "select A from NOWHERE");
        run.AddTable("EMPTY");
        run.AddQuery("Q", "select A from T");
        const TTempFolder projectFolder;
        run.Project.SaveToFile(projectFolder / "project.xml");

        const TProgramResult result = RunProgram(ProgramPath("run_project"), {projectFolder / "project.xml"});
        // The object without rows is completed but names no file, and the failed one between the
        // others keeps its place in the order.
        const QString in = " in " + run.Project.ExportFile;
        EXPECT_THAT(QString::fromUtf8(result.Output).split(u'\n'),
                    testing::ElementsAre("SHOP.T: Completed, 2 record(s)" + in, HasText("BAD: Failed: "),
                                         "SHOP.EMPTY: Completed, 0 record(s)", "Q: Completed, 2 record(s)" + in,
                                         "Data export process completed with error(s)!",
                                         "3 of 4 object(s) has been exported successfully.",
                                         "1 object(s) has been failed.", HasText("Export time: "), ""));
    }
}

// A CSV export of the query Q from the net service ORCL into "out", saved as the folder's "project.xml".
void SaveOneQueryProject(const TTempFolder& folder, const QString& login = {}, const QString& password = {}) {
    // Login and password may be left out; an empty password is not encoded, and the field stays as
    // a new project has it.
    TProjectInfo project;
    project.SetExportTypeCode(TExportType::CSV);
    project.RecreateExportOptions();
    project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
    project.DatabaseConnection.DBName = "ORCL";
    project.DatabaseConnection.Login = login;
    if (!password.isEmpty())
        project.DatabaseConnection.Password = EncodeProjectPassword(password);
    project.ExportDir = folder / "out";
    project.ExportTables = {{.ObjType = TExportObjectType::eotQuery, .TableName = "Q", .QuerySQL = {"select 1"}}};
    project.SaveToFile(folder / "project.xml");
}

TEST(RunProject, TellsOfAWarningAtTheLogOn) {
    const TTempFolder folder;
    SaveOneQueryProject(folder, "scott", "tiger");

    // The environment is set in this process because the started program inherits it. The guard
    // takes it back however the test ends, so that later tests do not find this client.
    qputenv("ORACLE_HOME", STAND_IN_HOME);
    qputenv("STAND_IN_LOGON_WARNING", "ORA-28002: the password will expire within 7 days");
    const auto unset = qScopeGuard([] {
        qunsetenv("STAND_IN_LOGON_WARNING");
        qunsetenv("ORACLE_HOME");
    });
    const TProgramResult result = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});
    EXPECT_THAT(result.Errors, HasText("Warning: ORA-28002: the password will expire within 7 days\n"));
    // The failure of the object is expected and shows that the run got past the log-on: the
    // warning was told and did not end it.
    EXPECT_THAT(result.Output, HasText("Q: Failed"));
}

// A client that is too old, found first, does not hide one that serves, which is looked for on; when none serves, each
// that was refused is named.
TEST(RunProject, LooksOnPastAClientThatIsTooOld) {
    const TTempFolder folder;
    SaveOneQueryProject(folder);
    // The absolute path is needed, as the error message is compared with it word for word.
    const QString old = QFileInfo(STAND_IN_11_LIBRARY).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(folder / "old-home/lib") && QFile::copy(old, folder / "old-home/lib/libclntsh.so.11.1"));

    qputenv("LD_LIBRARY_PATH", QFileInfo(old).path().toUtf8());
    const auto unset = qScopeGuard([] {
        qunsetenv("LD_LIBRARY_PATH");
        qunsetenv("ORACLE_HOME");
    });
    // The old client is reached through the library path and the one that serves through the
    // Oracle home. That the object fails by name shows that a client was loaded, and nothing is
    // said of the one passed over.
    qputenv("ORACLE_HOME", STAND_IN_HOME);
    const TProgramResult served = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});
    EXPECT_THAT(served.Output, HasText("Q: Failed")) << served.Errors.constData();
    EXPECT_THAT(served.Errors, testing::Not(HasText("has no function")));

    // Now both places hold the old client. The error names the one of the library path first and
    // then the one of the home, which is the order of the search.
    qputenv("ORACLE_HOME", (folder / "old-home").toUtf8());
    const TProgramResult refused = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_THAT(QString::fromUtf8(refused.Errors),
                HasText(Format("The Oracle client library '%s' has no function OCIDefineByPos2, and the library '%s' "
                               "has no function OCIDefineByPos2. The clients of release 12.1",
                               old, folder / "old-home/lib/libclntsh.so.11.1")));

    // Each folder of the library path is a place of its own, where the loader would look for a name only in the first
    // that holds it.
    for (const char* copy : {"old/libclntsh.so", "old2/libclntsh.so"})
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder / copy).path()) && QFile::copy(old, folder / copy));
    ASSERT_TRUE(QDir().mkpath(folder / "new") && QFile::copy(STAND_IN_LIBRARY, folder / "new/libclntsh.so"));
    // Without a home the library path is the only place set here, so the client in its second
    // folder must be found after the first was refused.
    qunsetenv("ORACLE_HOME");
    // The slash binds before the plus, so this gives the full path of the folder old, a colon and
    // the full path of the folder new.
    qputenv("LD_LIBRARY_PATH", (folder / "old:" + folder / "new").toUtf8());
    const TProgramResult later = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});
    EXPECT_THAT(later.Output, HasText("Q: Failed")) << later.Errors.constData();
    EXPECT_THAT(later.Errors, testing::Not(HasText("has no function")));

    // Three old clients in three places: the message has to list the two folders of the path in
    // their order and the home last.
    qputenv("LD_LIBRARY_PATH", (folder / "old:" + folder / "old2").toUtf8());
    qputenv("ORACLE_HOME", (folder / "old-home").toUtf8());
    const TProgramResult none = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_THAT(QString::fromUtf8(none.Errors),
                HasText(Format("The Oracle client library '%s' has no function OCIDefineByPos2, and the library '%s' "
                               "has no function OCIDefineByPos2, and the library '%s' has no function "
                               "OCIDefineByPos2. The clients of release 12.1",
                               folder / "old/libclntsh.so", folder / "old2/libclntsh.so",
                               folder / "old-home/lib/libclntsh.so.11.1")));
}

TEST(RunProject, RefusesAProjectWithoutObjectsOrWithAnItemThatIsNotRead) {
    const TTempFolder folder;
    TProjectInfo sample;
    sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
    sample.ExportDir = folder / "out";
    // A count that gives a warning, so that the second part can show that warnings are told even
    // when the project is refused.
    sample.PerformanceOptions.ThreadCount = -5;
    const auto run = [&] { return RunProgram(ProgramPath("run_project"), {folder / "project.xml"}); };

    sample.SaveToFile(folder / "project.xml");
    // The file is edited as text because a saved project numbers its items without a gap. The
    // pattern meets the opening and the closing tag alike, so the file stays well formed and the
    // list jumps from item3 to item7.
    WriteFile(folder / "project.xml", ReadFile(folder / "project.xml").replace("item4>", "item7>"));
    const TProgramResult gap = run();
    EXPECT_EQ(gap.ExitCode, 1);
    EXPECT_THAT(gap.Errors, HasText(R"(The element "ExportTables/item7" is not read)"));
    // The refusal comes before the first object: not even the export folder has been made.
    EXPECT_FALSE(QFileInfo::exists(folder / "out"));

    sample.ExportTables.clear();
    sample.SaveToFile(folder / "project.xml");
    const TProgramResult empty = run();
    EXPECT_EQ(empty.ExitCode, 1);
    EXPECT_THAT(empty.Errors, testing::AllOf(HasText(R"("PerformanceOptions/ThreadCount" holds "-5")"),
                                             HasText("The project has no objects to export.")));
}

constexpr const char* kCompleted = "Q: Completed, 10 record(s)";

// Each case edits the saved project: the first match of the pattern becomes the text.
struct TProjectCase {
    const char* Name;
    // Patterns are regular expressions, and the edits are made one after the other, each on the
    // result of the one before. The new text is put in as it stands, except that {folder} becomes
    // the path of the temporary folder.
    std::vector<std::pair<const char*, const char*>> Edits;
    // 1 has two meanings here: the project was refused, or it was run and an object failed. The
    // outcome tells the two apart.
    int ExitCode;
    // The error output must have as many lines as there are texts, so an empty list also demands
    // that nothing is said.
    std::vector<const char*> Texts;  // in the error output: the warnings, or the error
    // of the first object, when the project is run; without it the project is refused and nothing is written
    const char* Outcome = kCompleted;
};

TEST(RunProject, LoadsWhatTheFileAsksWithWarningsByNameAndRefusesWhatItCannotExport) {
    // A new case needs patterns that are found in the project saved below. It ends with nullptr if
    // the run is refused, and with the line of an object if that object fails, as with the item
    // given as text.
    const TProjectCase cases[] = {
        {"as saved", {}, 0, {}},
        {"an element that nobody reads", {{"<FileName>", "<Colour>red</Colour><FileName>"}}, 0, {}},
        {"a count that the engine replaces",
         {{"<ThreadCount>2<", "<ThreadCount>-5<"}},
         0,
         {R"(The element "PerformanceOptions/ThreadCount" holds "-5", which is not a whole number from 0 to )"
          R"(2147483647; "1" is taken instead.)"}},
        {"a count that is no number",
         {{"<ThreadCount>2<", "<ThreadCount>x<"}},
         0,
         {R"(The element "PerformanceOptions/ThreadCount" holds "x", which is not a whole number; "1" is taken )"
          "instead."}},
        {"a count of records per file that is not used",
         {{"<RecordsPerFile>10000<", "<RecordsPerFile>0<"}},
         0,
         {R"(The element "ExportTables/item0/RecordsPerFile" holds "0", which is not a whole number from 1 to )"
          R"(2147483647; "10000" is kept.)"}},
        {"a count of records per file that is used",
         {{"<RecordsPerFile>10000<", "<RecordsPerFile>0<"}, {"<UseMultipleFiles>False<", "<UseMultipleFiles>True<"}},
         1,
         {R"(The element "ExportTables/item0/RecordsPerFile" holds "0", which is not a whole number from 1 to )"
          "2147483647."},
         nullptr},
        {"an empty count of records per file that is used",
         {{"<RecordsPerFile>10000<", "<RecordsPerFile><"}, {"<UseMultipleFiles>False<", "<UseMultipleFiles>True<"}},
         0,
         {R"(The element "ExportTables/item0/RecordsPerFile" holds "", which is not a whole number; "10000" is kept.)"}},
        {"elements written twice",
         {{"</DBName>", "</DBName><DBName>other.sqlite</DBName>"},
          {"<FileName>Q.csv</FileName>", "<FileName>Q.csv</FileName><FileName>R.csv</FileName>"},
          {"<ExportType>CSV</ExportType>", "<ExportType>CSV</ExportType><ExportType>XML</ExportType>"}},
         0,
         {R"(The element "DatabaseConnection/DBName" is written 2 times; the first, ")",
          R"(The element "ExportTables/item0/FileName" is written 2 times; the first, "Q.csv", is taken.)",
          R"(The element "ExportType" is written 2 times; the first, "CSV", is taken.)"},
         "Q: Completed, 10 record(s) in "},
        {"an item given as text",
         {{"</ExportTables>", "<item5>SHOP.CUSTOMERS</item5></ExportTables>"}},
         1,
         {R"(The element "ExportTables/item5" holds "SHOP.CUSTOMERS", a text where a section of elements is )"
          "expected; the text is not read."},
         "ExportTables/item5: Failed: Destination file name is empty."},
        {"an element of a list that is no item", {{"<QuerySQL>", "<QuerySQL><Count>2</Count>"}}, 0, {}},
        {"an item after a gap",
         {{"<item1>from", "<item2>from"}, {"CUSTOMERS</item1>", "CUSTOMERS</item2>"}},
         1,
         {R"(The element "ExportTables/item0/QuerySQL/item2" is not read)"},
         nullptr},
        {"empty elements",
         {{"<ExportTimeout>60</ExportTimeout>", "<ExportTimeout/>"}, {"<ForwardCursor>True<", "<ForwardCursor><"}},
         0,
         {R"(The element "PerformanceOptions/ForwardCursor" holds "", which is neither True nor False; "False" is kept.)",
          R"(The element "PerformanceOptions/ExportTimeout" holds "", which is not a whole number; "60" is kept.)"}},
        {"each field type", {{">ftString<", ">ftFixedWideChar<"}, {">ftDate<", ">ftWideMemo<"}}, 0, {}},
        {"a field type that is none",
         {{">ftString<", ">ftText<"}},
         0,
         {R"(The element "ExportTables/item0/QueryParams/item0/DataType" holds "ftText", which is none of ftUnknown, )"}},
        {"a query as plain text",
         {{"(?s)<QuerySQL>.*?</QuerySQL>", "<QuerySQL>select * from SHOP.CUSTOMERS</QuerySQL>"}},
         1,
         {R"(The element "ExportTables/item0/QuerySQL" holds "select * from SHOP.CUSTOMERS", a text where a list )"
          "of elements item0, item1, ... is expected; the text is not read."},
         "Q: Failed: The query has no text."},
        {"a time-out that would end the run at its start",
         {{"<UseExportTimeout>False<", "<UseExportTimeout>True<"}, {"<ExportTimeout>60<", "<ExportTimeout>-1<"}},
         0,
         {R"(The element "PerformanceOptions/ExportTimeout" holds "-1", which is not a whole number from 0 to )"
          R"(2147483647; "60" is kept.)"}},
        {"a spacing of text columns below 0",
         {{"<ExportType>CSV<", "<ExportType>Text<"},
          {"<ExportOptions>", "<ExportOptions><ColumnSpacing>-5</ColumnSpacing>"}},
         0,
         {R"(The element "ExportOptions/ColumnSpacing" holds "-5", which is not a whole number from 0 to 2147483647; )"
          R"("1" is kept.)"}},
        {"files split where the type cannot",
         {{"<ExportType>CSV<", "<ExportType>MS Excel 2007<"}, {"<UseMultipleFiles>False<", "<UseMultipleFiles>True<"}},
         0,
         {R"(The element "ExportTables/item0/UseMultipleFiles" asks to split the rows of the object into several )"
          R"(files, which an export of the type "MS Excel 2007" does not do; it is not used.)"}},
        {"files split where the type shares the settings of one that can",
         {{"<ExportType>CSV<", "<ExportType>MS Word<"},
          {"<UseMultipleFiles>False<", "<UseMultipleFiles>True<"},
          {"<RecordsPerFile>10000<", "<RecordsPerFile>3<"}},
         0,
         {},
         "Q.csv and 3 more"},
        {"files split in a run into one file",
         {{"<ExportType>CSV<", "<ExportType>XML<"},
          {"<UseSingleExportFile>False<", "<UseSingleExportFile>True<"},
          {"<ExportFile></ExportFile>", "<ExportFile>all.xml</ExportFile>"},
          {"<UseMultipleFiles>False<", "<UseMultipleFiles>True<"},
          {"<RecordsPerFile>10000<", "<RecordsPerFile>3<"}},
         0,
         {R"(The element "ExportTables/item0/UseMultipleFiles" asks to split the rows of the object into several )"
          R"(files, which an export into one file for all objects, as the element "UseSingleExportFile" asks, does )"
          "not do; it is not used."},
         kCompleted},
        {"a connection type of another server",
         {{"<ConnectionType>Oracle<", "<ConnectionType>MySQL<"}},
         0,
         {R"(The element "DatabaseConnection/ConnectionType" holds "MySQL", which is not "Oracle", the only )"
          "connection type that can be made. The run opens the database file '"}},
        {"a database file that is a folder",
         {{"<DBName>[^<]*<", "<DBName>{folder}/db.sqlite<"}},
         1,
         {"The database file '{folder}/db.sqlite' is a folder."},
         nullptr},
        {"a connection type that is none",
         {{"<ConnectionType>Oracle<", "<ConnectionType>Oracle <"}},
         0,
         {R"(The element "DatabaseConnection/ConnectionType" holds "Oracle ", which is not "Oracle", the only )"
          "connection type that can be made. The run opens the database file '"}},
        {"no connection type",
         {{"<ConnectionType>Oracle</ConnectionType>", ""}},
         0,
         {R"(The project names no connection type in the element "DatabaseConnection/ConnectionType", and )"
          R"("Oracle" is the only one that can be made. The run opens the database file ')"}},
        {"a mode to connect as that is none",
         {{"<ConnectAs>Normal<", "<ConnectAs>ROOT<"}},
         0,
         {R"(The element "DatabaseConnection/ConnectAs" holds "ROOT", which is none of Normal, SYSDBA, SYSOPER; it )"
          "is taken as Normal."}},
        {"a dump that only another connection allows",
         {{"<ExportType>CSV<", "<ExportType>mysqldump Backup<"},
          {"<ExportOptions>", "<ExportOptions><UtilityLocation>/bin/echo</UtilityLocation>"},
          {"<ExportFile></ExportFile>", "<ExportFile>T.out</ExportFile>"}},
         1,
         {R"(The element "DatabaseConnection/ConnectionType" holds "Oracle", and an export of the type "mysqldump )"
          R"(Backup" needs a connection of the type "MySQL".)"},
         nullptr},
        {"a dump of another server whose connection cannot be made",
         {{"<ConnectionType>Oracle<", "<ConnectionType>MySQL<"},
          {"<ExportType>CSV<", "<ExportType>mysqldump Backup<"},
          {"<ExportOptions>", "<ExportOptions><UtilityLocation>/bin/echo</UtilityLocation>"},
          {"<ExportFile></ExportFile>", "<ExportFile>T.sql</ExportFile>"}},
         1,
         {R"(The element "DatabaseConnection/ConnectionType" holds "MySQL", which an export of the type "mysqldump )"
          R"(Backup" needs, but the run's connection is of the type "Oracle", the only one that can be made.)"},
         nullptr},
        {"an object type that is none",
         {{"<ObjType>eotQuery<", "<ObjType>eotQueries<"}},
         1,
         {R"(The element "ExportTables/item0/ObjType" holds "eotQueries", which is none of eotTable, eotView, )"},
         nullptr},
        {"no export type", {{"<ExportType>CSV</ExportType>", ""}}, 1, {"The project names no export type."}, nullptr},
        {"an export type that is none",
         {{"<ExportType>CSV<", "<ExportType>CSV2<"}},
         1,
         {R"(The element "ExportType" holds "CSV2", which names no export type.)"},
         nullptr},
        {"an export type with a blank",
         {{"<ExportType>CSV<", "<ExportType> CSV<"}},
         1,
         {R"(The element "ExportType" holds " CSV", which names no export type.)"},
         nullptr},
        {"a dump without its utility",
         {{"<ExportType>CSV<", "<ExportType>Oracle Export Utility<"}},
         1,
         {R"(The location of the export utility (exp) is not set. Choose its program file on the "Export type" page )"
          R"(of the wizard, or give its path in the element "ExportOptions/UtilityLocation" of the project.)"},
         nullptr},
        {"a name that is not UTF-8",
         {{"(?s).*<FileName>Q",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><ExportTables><item0><FileName>\xff"}},
         1,
         {"Invalid XML in line 2, position 38: Encountered incorrectly encoded content."},
         nullptr},
    };
    const TTempFolder folder;
    TProjectInfo sample;
    sample.LoadFromFile(ProgramPath("../sample/shop.xml"));
    sample.ExportDir = folder / "out";
    // The first object is a query of two lines with two parameters, so that lists and field types are in the file.
    sample.ExportTables.front() = {
        .ObjType = TExportObjectType::eotQuery,
        .TableName = "Q",
        .FileName = "Q.csv",
        .QuerySQL = {"select *", "from SHOP.CUSTOMERS"},
        .QueryParams = {{TFieldType::ftString, "A", "x"}, {TFieldType::ftDate, "B", "Null"}}};
    sample.SaveToFile(folder / "saved.xml");
    // A folder under the name of a database file, for the case that points the connection at it.
    QDir().mkpath(folder / "db.sqlite");
    const QString saved = QString::fromUtf8(ReadFile(folder / "saved.xml"));

    for (const TProjectCase& projectCase : cases) {
        // The edits work on bytes and not on a text, because one case puts in the byte FF, which
        // is no UTF-8 and would not survive in a QString. Each case starts from the saved project
        // again.
        QByteArray edited = saved.toUtf8();
        for (const auto& [pattern, text] : projectCase.Edits) {
            const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromUtf8(edited));
            // An edit that finds nothing would leave the project as it was, and the case would
            // check something else than its name says.
            ASSERT_TRUE(match.hasMatch()) << projectCase.Name << ": " << pattern;
            // The match counts UTF-16 units while the replacement needs bytes. Where a single é
            // stands before the match, it starts at unit 1 but at byte 2, so the part before it is
            // turned back into UTF-8 and measured.
            const qsizetype start = QString::fromUtf8(edited).first(match.capturedStart()).toUtf8().size();
            edited.replace(start, match.captured().toUtf8().size(),
                           QByteArray(text).replace("{folder}", folder.Path().toUtf8()));
        }
        WriteFile(folder / "project.xml", edited);
        // The files of the case before must go, since a refused project is recognised by the
        // missing folder.
        QDir(folder / "out").removeRecursively();
        const TProgramResult result = RunProgram(ProgramPath("run_project"), {folder / "project.xml"});

        EXPECT_EQ(result.ExitCode, projectCase.ExitCode) << projectCase.Name << "\n" << result.Errors.constData();
        // A run reads its project and must not write it back, whatever it replaced or kept while
        // loading.
        EXPECT_EQ(ReadFile(folder / "project.xml"), edited) << projectCase.Name;
        const QStringList lines = QString::fromUtf8(result.Errors).split(u'\n', Qt::SkipEmptyParts);
        // The count catches a warning too many, which the search for the expected texts alone
        // would not.
        EXPECT_EQ(lines.size(), projectCase.Texts.size()) << projectCase.Name << "\n" << result.Errors.constData();
        for (const char* text : projectCase.Texts)
            EXPECT_THAT(QString::fromUtf8(result.Errors),
                        HasText(folder / "project.xml: " + QString(text).replace("{folder}", folder.Path())))
                << projectCase.Name;
        if (projectCase.Outcome) {
            EXPECT_THAT(result.Output, HasText(projectCase.Outcome)) << projectCase.Name;
        } else {
            // A refused project prints nothing on the standard output and makes no export folder;
            // all that it has to say is in the error output.
            EXPECT_TRUE(result.Output.isEmpty() && !QFileInfo::exists(folder / "out")) << projectCase.Name;
        }
    }
}

}  // namespace
