/*
 * Checks how the query builder's metadata is named, filed, fetched and saved: names are compared,
 * completed and shortened, and objects, fields and relations come from queries, a database or XML.
 * The fixture joins a dialect, an SQLite database in a temporary folder, the context that points
 * to both, and the container that files objects by the context's rules. Tests add objects or let
 * fetchers add them, then look them up or compare their written form. Counting queries shows what
 * was loaded once or not at all.
 */
#include <sqlite3.h>

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/Mask.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataFetchers.h"
#include "querybuilder/ast/metadata/MetadataFilter.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/metadata/MetadataXML.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/text/SQLBuilder.h"
#include "querybuilder/dialects/oracle/OracleSynProvider.h"
#include "tests/support/TestSupport.h"

namespace {

using enum TvqMetadataKind;
using testing::ElementsAre;

// The base's answers over Oracle's grammar.
struct TTestDialect : TvqBaseSyntaxProvider {
    using TvqBaseSyntaxProvider::RegisterExtender;

    QString GetDescription() const override { return "Test"; }
    const TvqSyntax& GetSyntax() const override { return TvqOracleSyntaxProvider().GetSyntax(); }
    QStringList GetBuiltinFunctionNames() const override { return {"SubStr"}; }
    std::unique_ptr<TastTokenIdentifier> GetPublicSchemaName(TvqBaseSQLContext& context) const override {
        return std::make_unique<TastTokenIdentifier>(context, "PUBLIC", false);
    }
};

// A provider over an SQLite file on disk. Execute() closes the file again, so the tables it makes
// are there for the connections that CreateDataSet() opens later.
struct TTestProvider : TvqBaseMetadataProvider {
    TTestProvider() { Execute(R"(create table EMP (ID integer, "a""b" varchar(20)))"); }

    void Execute(const char* sql) {
        sqlite3* database = nullptr;
        sqlite3_open(qPrintable(Folder / "test.sqlite"), &database);
        sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }

    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override {
        ++Queries;
        return TEmbeddedConnection(Folder / "test.sqlite").CreateDataSet(sql);
    }

    TTempFolder Folder;
    int Queries = 0;
};

// A query that gives these rows.
QString Rows(const QString& columns, const QString& values) {
    return Format("with catalog(%s) as (values %s) select * from catalog", columns, values);
}

QStringList Described(const TvqMetadataFieldsList& fields) {
    QStringList texts;
    for (const auto& field : fields)
        texts << Format("%s %d null=%d ro=%d", field->GetNameStr(), field->Size, field->Nullable, field->ReadOnly);
    return texts;
}

template <typename Names>
QString Joined(const Names& names) {
    QStringList texts;
    for (const auto& name : names)
        texts << name->GetSQL();
    return texts.join(',');
}

// The order of the fields matters: the container is destroyed first, then the context, and the
// dialect and database only after the context that points to them.
class MetadataTest : public testing::Test {
protected:
    MetadataTest() {
        Context.SetSyntaxProvider(&Dialect);
        Context.SetMetadataProvider(&Database);
        Context.SetMetadataContainer(&Container);
    }

    // Splits the text before the first @ at each dot and takes the rest as the link: "db.hr.emp"
    // has three parts, "emp@remote" one part and a link. Dots within quotes would split too.
    std::unique_ptr<TSQLQualifiedName> Name(const QString& dotted) {
        auto name = std::make_unique<TSQLQualifiedName>(Context);
        for (const QString& part : dotted.section('@', 0, 0).split('.'))
            name->AppendPartText(part);
        name->LinkPart = Context.ParseIdentifier(dotted.section('@', 1));
        return name;
    }

    // The object enters the container unnamed and gets its parts afterwards, so finding it relies
    // on the container following later changes. The returned reference must outlive further
    // additions, as several tests keep one.
    TvqMetadataObject& Add(const QString& dotted, TvqMetadataKind kind = Table) {
        const auto name = Name(dotted);
        TvqMetadataObject& object = Container.AddObject(CreateMetadataObject(kind, Container));
        object.SetDatabase(Context.GetDatabasePart(*name).get());
        object.SetSchema(Context.GetSchemaPart(*name).get());
        object.SetName(Context.GetNamePart(*name).get());
        return object;
    }

    // The target is only a name and need not exist yet, which lets two synonyms point at each
    // other.
    TvqMetadataObject& AddSynonym(const QString& name, const QString& target) {
        auto& synonym = static_cast<TvqMetadataSynonym&>(Add(name, Synonym));
        synonym.SetRefName(Context.ParseIdentifier(target).get());
        return synonym;
    }

    void SetDefaults() {
        Container.SetDefaultDatabase(Name("db").get());
        Container.DefaultSchemas().AddText("scott");
        Container.DefaultSchemas().AddText("hr");
    }

    QString Found(const QString& dotted) {
        const TvqMetadataObject* object = Container.FindObjectByName(*Name(dotted));
        return object ? object->GetQualifiedNameStr() : "none";
    }

    QStringList ObjectNames() const {
        QStringList names;
        for (const auto& object : Container)
            names << object->FullName().GetUnquotedSQL() + (object->System ? " system" : "");
        return names;
    }

    TTestDialect Dialect;
    TTestProvider Database;
    TvqBaseSQLContext Context;
    TvqMetadataContainer Container{nullptr, Context};
};

TEST(EventTest, HandlersMayComeAndGoWhileItFires) {
    TvqNotificationEvent event;
    QString calls;
    TvqSubscription first, second, third, late;
    first = event.AddHandler([&] {
        // The first handler removes itself while it runs, so its captures must live until it
        // returns. It also removes the second before its turn, hence no 2, and adds L, which still
        // runs in this round: 13L, then 3L.
        first.Remove();
        second.Remove();
        late = event.AddHandler([&] { calls += 'L'; });
        calls += '1';
    });
    second = event.AddHandler([&] { calls += '2'; });
    third = event.AddHandler([&] { calls += '3'; });
    event.Notify();
    for (int i = 0; i < 100; ++i)
        event.AddHandler([&] { calls += 'x'; }).Remove();
    event.Notify();
    EXPECT_EQ(calls, "13L3L");
}

TEST(MaskTest, MatchesWholeTexts) {
    // % takes any run of characters and _ exactly one, yet "%_" matches even the empty text.
    // Brackets and double quotes make wildcards plain: "[%]" matches % but not x, and a quoted a_
    // does not fit the start of abc. An unclosed bracket is no error.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"%", "", true},
        {"", "", true},
        {"", "a", false},
        {"a_", "a", false},
        {"a_", "ab", true},
        {"%_", "", true},
        {"[%]", "%", true},
        {"[%]", "x", false},
        {"\"a_\"%", "a_c", true},
        {"\"a_\"%", "abc", false},
        {"%ab%c", "aabxabc", true},
        {"%ab", "abx", false},
        {"ab%", "ABC", false},
        {"[a%", "a%", true},
    };
    for (const auto& [mask, text, matches] : cases)
        EXPECT_EQ(TMask(mask).Matches(QString(text), true), matches) << mask << " on " << text;
    EXPECT_TRUE(TMask("ab%").Matches(u"ABC", false));
    EXPECT_EQ(ErrorOf([] { TMask(QString("%a").repeated(31)); }), "Invalid Mask");
}

TEST_F(MetadataTest, IdentifiersCompareByTheDialectsFolding) {
    using enum TvqIdentCaseSensitivity;
    // Unquoted names are folded first and quoted ones are not: with upper case folding abc equals
    // "ABC", but "abc" does not. Without sensitivity case is ignored even in quotes and beyond
    // ASCII. A schema is no link, so s.t differs from t@s.
    const std::tuple<TvqIdentCaseSensitivity, const char*, const char*, bool> cases[] = {
        {icsSensitiveUpperCase, "abc", "\"ABC\"", true}, {icsSensitiveUpperCase, "\"abc\"", "\"ABC\"", false},
        {icsSensitiveLowerCase, "ABC", "\"abc\"", true}, {icsSensitiveLowerCase, "abc", "\"ABC\"", false},
        {icsNonSensitive, "\"äbc\"", "\"ÄBC\"", true},   {icsNonSensitive, "s.t", "t@s", false},
    };
    for (const auto& [folding, a, b, same] : cases) {
        Dialect.SetIdentCaseSens(folding);
        EXPECT_EQ(Context.SameQualifiedName(*Name(a), *Name(b)), same) << a << " and " << b;
    }
    // The number of parts decides before their text, so two parts come before three although z
    // follows a.
    EXPECT_LT(Context.CompareQualifiedNames(*Name("z.z"), *Name("a.a.a")), 0);
}

TEST_F(MetadataTest, TextThatIsNoNameBecomesAQuotedOne) {
    // In the last text a dot stands between two quotes; it must still stay one name with its
    // characters unchanged.
    for (const QString text : {"two words", "a\"b", "x\".\"y z"}) {
        EXPECT_FALSE(Context.IsPlainIdentifier(text));
        EXPECT_EQ(Context.ParseIdentifier(text)->Text, text);
        EXPECT_EQ(Context.ParseObjectName(text)->GetItem(0).Text, text);
    }
    EXPECT_THAT(ErrorOf([&] { Context.ParseSelectStatement("select a from t u v"); }),
                HasText("Invalid SELECT statement.\r\n Unexpected token \"v\""));
    EXPECT_FALSE(Context.ParseCondition("> 5"));
    EXPECT_TRUE(Context.ParseCondition("> 5", false));
}

TEST_F(MetadataTest, KnowsTheDialectsAndTheConnectionsFunctions) {
    SetDefaults();
    // Short names are completed here too: total becomes db.hr.total because hr is a default
    // schema, while scott.total names another one.
    Container.CustomAggregates.Add(*Name("db.hr.total"));
    EXPECT_TRUE(Context.IsCustomAggregate(*Name("total")));
    EXPECT_FALSE(Context.IsCustomAggregate(*Name("scott.total")));
    EXPECT_TRUE(Context.IsAggregateFunction(*Name("SUM")));
    EXPECT_FALSE(Context.IsAggregateFunction(*Name("hr.sum")));
    // An unquoted name takes the dialect's spelling; a quoted one is exact and stays as typed.
    for (const auto& [text, written] : {std::pair{"SUBSTR", "SubStr"}, {"\"substr\"", "\"substr\""}}) {
        const auto name = Name(text);
        Context.NormalizeFunctionName(*name);
        EXPECT_EQ(name->GetSQL(), written);
    }
}

TEST_F(MetadataTest, ContextFollowsItsProviders) {
    int changes = 0;
    const TvqSubscription subscription = Context.NodesEvent.AddHandler([&] { ++changes; });
    Context.SetSyntaxProvider(&Dialect);
    Dialect.SetIdentCaseSens(Dialect.GetIdentCaseSens());
    EXPECT_EQ(changes, 0);
    {
        // Both providers are destroyed at the end of this block while they are still set, so the
        // context has to drop them by itself: afterwards parsing reports a missing provider and no
        // object is accessible.
        TTestDialect other;
        TTestProvider database;
        Context.SetSyntaxProvider(&other);
        Context.SetMetadataProvider(&database);
        Dialect.NotifyChanged();
        other.NotifyChanged();
        EXPECT_EQ(changes, 2);
    }
    EXPECT_EQ(ErrorOf([&] { Context.ParseExpression("1"); }), "Syntax provider is not specified");
    EXPECT_FALSE(Context.IsObjectAccessible("EMP"));
}

TEST_F(MetadataTest, TheNearestAncestorsExtenderIsFound) {
    // TastExtender and TastToken serve only as two classes to tell apart. TSQLFromSource is nearer
    // to TSQLFromObject than TastNode, so its entry wins; with false no ancestor is searched and
    // nothing is found.
    Dialect.RegisterExtender(TastNode::Class, TastExtender::Class);
    Dialect.RegisterExtender(TSQLFromSource::Class, TastToken::Class);
    EXPECT_EQ(Dialect.FindExtender(TSQLFromObject::Class), &TastToken::Class);
    EXPECT_EQ(Dialect.FindExtender(TSQLFromObject::Class, false), nullptr);
    EXPECT_EQ(ErrorOf([&] { Dialect.RegisterExtender<TastNode, TastExtender>(); }),
              "Extender for \"TastNode\" already registered!");
}

TEST_F(MetadataTest, ShortNamesAreCompletedWithTheDefaults) {
    SetDefaults();
    for (const char* name : {"db.hr.emp", "db.scott.emp", "db.hr.jobs", "far.hr.jobs"})
        Add(name);
    // EMP is found in scott because that schema comes first, and jobs in hr because scott has
    // none. A link is part of the name, so emp@remote matches no local object, and quoted "emp"
    // misses the names that were added unquoted.
    for (const auto& [name, found] : {std::pair{"EMP", "db.scott.emp"},
                                      {"hr.emp", "db.hr.emp"},
                                      {"jobs", "db.hr.jobs"},
                                      {"far.hr.jobs", "far.hr.jobs"},
                                      {"emp@remote", "none"},
                                      {"\"emp\"", "none"}})
        EXPECT_EQ(Found(name), found) << name;
    EXPECT_FALSE(Container.FindView(*Name("emp")));
    // The result counts the parts of the object's name before the column: 1 for emp.c, 3 for
    // db.hr.emp.c, and -1 where no prefix stands or it names something else.
    for (const auto& [column, count] :
         {std::pair{"emp.c", 1}, {"hr.emp.c", 2}, {"db.hr.emp.c", 3}, {"c", -1}, {"x.c", -1}})
        EXPECT_EQ(Dialect.MatchObjectPrefix(*Name(column), *Name("db.hr.emp")), count) << column;
}

TEST_F(MetadataTest, APrefixIsSkippedOnlyWhenTheNameKeepsItsMeaning) {
    using enum TvqObjectPrefixSkipping;
    SetDefaults();
    const auto written = [](const TvqMetadataObject& object, TvqObjectPrefixSkipping skipping) {
        return object.BuildQualifiedName(true, true, true, skipping)->GetSQL();
    };
    TvqMetadataObject& first = Add("db.scott.emp");
    // emp alone is enough, as the defaults lead back to db.scott.emp. For db.hr.emp it would find
    // the scott table, so hr stays, and far is not the default database, so far.hr.jobs stays
    // whole.
    EXPECT_EQ(written(first, opsSkipAll), "emp");
    EXPECT_EQ(written(first, opsSkipDatabase), "scott.emp");
    EXPECT_EQ(written(first, opsSkipNone), "db.scott.emp");
    EXPECT_EQ(written(Add("db.hr.emp"), opsSkipAll), "hr.emp");
    EXPECT_EQ(written(Add("far.hr.jobs"), opsSkipAll), "far.hr.jobs");
    first.SetLink(Context.ParseIdentifier("remote").get());
    EXPECT_EQ(written(first, opsSkipAll), "db.scott.emp@remote");
}

TEST_F(MetadataTest, RenamingRefilesAnObjectAndTellsSubscribersOnce) {
    TvqMetadataObject& object = Add("before");
    std::vector<bool> notifications;
    // Recording Modified() at each notice shows both how many came and the state at each one.
    // Three changes follow, two of them bundled by Update(), and two notices are expected in all.
    const auto subscription = Container.AddUpdateHandler([&] { notifications.push_back(Container.Modified()); });
    Container.Update([&] {
        object.SetName(Context.ParseIdentifier("later").get());
        object.SetAltName("Nice Name");
    });
    object.GetFields().AddFieldByText("id");
    EXPECT_THAT(notifications, ElementsAre(true, false));
    EXPECT_EQ(Found("before"), "none");
    EXPECT_EQ(Found("later"), "later");
    EXPECT_EQ(Container.FindObjectByAltName("NICE name"), &object);
}

TEST_F(MetadataTest, FieldsAreLoadedOnceAndSharedBySynonyms) {
    TvqMetadataObject& table = Add("emp");
    AddSynonym("staff", "emp");
    TvqMetadataObject& synonym = AddSynonym("people", "staff");
    // The chain people, staff, emp leads to the table, so loading through the synonym fills the
    // table's own fields and the next call needs no query.
    synonym.LoadMetadata();
    table.LoadMetadata();
    EXPECT_EQ(Database.Queries, 1);
    ASSERT_EQ(table.GetFields().GetCount(), 2);
    const TvqMetadataField& field = synonym.GetFields().GetField(1);
    EXPECT_EQ(field.GetNameStr(), R"("a""b")");
    EXPECT_EQ(field.FieldType, TFieldType::ftString);
    EXPECT_EQ(field.Size, 20);

    TvqMetadataObject& missing = Add("missing");
    missing.LoadMetadata();
    // A failed load is not thrown but leaves the list marked as not loaded. OpenSQL() called
    // directly does throw, with the statement in its message.
    EXPECT_FALSE(missing.GetFields().Loaded);
    EXPECT_THAT(ErrorOf([&] { Database.OpenSQL("select * from missing"); }),
                HasText("Error executing query:\rselect * from missing\rMessage:\r"));
}

TEST_F(MetadataTest, FieldsOfAQueryTellWhatIsRequiredAndWhatIsComputed) {
    Database.Execute("create table DEPT (NO integer not null, NAME varchar(20), CODE varchar(4) not null)");
    TvqMetadataObject& dept = Add("dept");
    // Settings made by hand win over the database: size 5 and read-only stay although NAME is
    // varchar(20). The field gone, which the table lacks, is kept, and NO and CODE are added
    // behind.
    TvqMetadataField& known = dept.GetFields().AddFieldByText("name");
    known.Size = 5;
    known.Nullable = false;
    known.ReadOnly = true;
    dept.GetFields().AddFieldByText("gone");
    Database.LoadFieldsBySelect(Context, dept);
    EXPECT_THAT(Described(dept.GetFields()),
                ElementsAre("name 5 null=0 ro=1", "gone 0 null=1 ro=0", "NO 0 null=0 ro=0", "CODE 4 null=0 ro=0"));

    TvqMetadataFieldsList fields(nullptr, Context);
    Context.LoadSQLFields("select NO, NAME, NO + 1 as NEXT from DEPT", fields);
    EXPECT_THAT(Described(fields), ElementsAre("NO 0 null=0 ro=0", "NAME 20 null=1 ro=0", "NEXT 0 null=1 ro=1"));
}

TEST_F(MetadataTest, VirtualObjectsTakeTheirSourcesFieldsAndCyclesEnd) {
    Add("emp");
    Add("ids").SetExpression("(select id from emp) e");
    // v and w read from each other, a and b point at each other and c leads into that ring.
    // Loading has to end, with no fields for these five.
    Add("v").SetExpression("(select * from w) x");
    Add("w").SetExpression("(select * from v) y");
    AddSynonym("a", "b");
    AddSynonym("b", "a");
    AddSynonym("c", "a");
    Container.LoadAllObjectMetadata();
    EXPECT_EQ(Container.GetObject(1).GetFields().IndexOfNameStr("id"), 0);
    for (int i = 2; i < Container.GetCount(); ++i)
        EXPECT_EQ(Container.GetObject(i).GetFields().GetCount(), 0);
}

const QString kDocumentStart = R"(<metadata xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
                               R"(xsi:noNamespaceSchemaLocation="metadata.xsd">)";

TEST_F(MetadataTest, ParametersHaveElementsOfTheirOwn) {
    const QString first =
        R"(<parameters><name name="A" case_sens="1"/><alt_name>x</alt_name><type>3</type><size>4</size>)"
        "<param_type>2</param_type><descr>d</descr></parameters>";
    // The type is read by the name Date but saved as a number, so the placeholder is filled
    // differently for the input and the expected output.
    const QString second =
        R"(<parameters><name name="b" case_sens="0"/><type>%1</type><param_type>0</param_type></parameters>)";
    TvqMetadataParametersList parameters(nullptr, Context);
    LoadParametersFromXML(parameters, TvqXMLElement::Parse("<p>" + first + second.arg("Date") + "<parameters/></p>"));
    // The empty element still loads as a third parameter, and removing it returns its index. The
    // move then swaps the other two.
    EXPECT_EQ(parameters.Remove(parameters.GetItem(2)), 2);
    parameters.Move(0, 1);
    TvqXMLElement saved{"p"};
    SaveParametersToXML(parameters, saved);
    EXPECT_EQ(saved.ToXML(), "<p>" + second.arg(9) + first + "</p>");
}

TEST(RunLength, APairStandsForUpTo256Characters) {
    // The first byte of a pair is the count less one: 02 A gives AAA, FF b gives 256 times b. An
    // odd length leaves a count without its character.
    EXPECT_EQ(DecodeRunLengthString("\x02"
                                    "A\xFF"
                                    "b"),
              "AAA" + QByteArray(256, 'b'));
    EXPECT_EQ(ErrorOf([] { DecodeRunLengthString("abc"); }), "Bad encoded string length");
}

TEST_F(MetadataTest, ADocumentSurvivesLoadingCopyingAndSaving) {
    const auto id = [](const char* element, const char* name) {
        return Format(R"(<%s name="%s" case_sens="1"/>)", element, name);
    };
    // The carriage return in the text and the newline in an attribute are written as references,
    // since an XML parser would otherwise read them as a newline and a space. The single space in
    // long_descr has to survive as well.
    const QString xml =
        kDocumentStart + "<default_database>" + id("item", "DB") + id("item", "SERVER") + "</default_database>" +
        "<default_schemas>" + id("item", "HR") + "</default_schemas><table>" + id("dblink", "FAR") +
        id("schema", "HR") + id("name", "a&quot;&lt;&#10;b") +
        "<alt_name>Staff</alt_name><system>1</system><visible>0</visible><descr>x&#13;\n&amp;</descr>"
        "<long_descr> </long_descr><fields><field><name>" +
        id("item", "ID") + R"(</name><type platform="delphi">3</type></field><field><name>)" + id("item", "PAY") +
        R"(</name><expression>a+b</expression><type_name>NUMBER</type_name><type platform="delphi">8</type>)"
        "<size>22</size><precision>9</precision><scale>-2</scale><primary_key>1</primary_key><nullable>0</nullable>"
        R"(<readonly>1</readonly><alt_name>Pay</alt_name></field></fields><relations><relation type="fk">)"
        "<key_fields><field_name>" +
        id("item", "ID") + "</field_name></key_fields><key_cardinality/>" + id("child_name", "JOBS") +
        "<child_fields><field_name>" + id("item", "EMP_ID") +
        "</field_name></child_fields><child_cardinality>1</child_cardinality></relation></relations></table>"
        "<synonym>" +
        id("name", "S") + "<system>0</system><visible>1</visible>" + id("ref_name", "ELSEWHERE") +
        "</synonym></metadata>";
    Container.SetXML(xml);
    // The second load must replace the first; adding to it would double the table and the synonym.
    Container.SetXML(xml);
    // The parts of a name are stored innermost first, so DB, SERVER reads as SERVER.DB.
    EXPECT_EQ(Container.DefaultDatabase().GetSQL(), "SERVER.DB");
    TvqMetadataContainer copy(nullptr, Context);
    copy.Assign(Container);
    copy.WorkOffline = true;
    EXPECT_EQ(copy.GetXML(), xml);
    EXPECT_EQ(Database.Queries, 0);
}

TEST_F(MetadataTest, ReadsForeignTypesAndRefusesBadDocuments) {
    // Unknown elements are passed over, and FALSE is understood in capitals too. A type may be a
    // name or a number of the given platform; the 3 of platform net comes out as ftUnknown. An
    // empty fields element means not loaded rather than loaded without fields.
    Container.SetXML(R"(<metadata><other/><view><visible>FALSE</visible><fields><field><type>Int64</type></field>)"
                     R"(<field><type platform="Java">93</type></field><field><type platform="net">3</type></field>)"
                     "</fields></view><table><fields/></table></metadata>");
    std::vector<TFieldType> types;
    for (const auto& field : Container.GetObject(0).GetFields())
        types.push_back(field->FieldType);
    EXPECT_THAT(types, ElementsAre(TFieldType::ftLargeint, TFieldType::ftTimeStamp, TFieldType::ftUnknown));
    EXPECT_FALSE(Container.GetObject(0).Visible);
    EXPECT_FALSE(Container.GetObject(1).GetFields().Loaded);

    const std::pair<QString, const char*> cases[] = {
        {"<metadata><table></metadata>", "Error parsing XML: "},
        {"", "Error parsing XML: "},
        {QString("<a>").repeated(100000), "nested too deeply"},
        {"<Metadata/>", "Bad XML file: tag \"metadata\" not found."},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ErrorOf([&] { Container.SetXML(xml); }), HasText(error));
    EXPECT_EQ(Container.GetCount(), 2);
    EXPECT_THAT(ErrorOf([&] { Container.LoadXMLText("<metadata><table><system>maybe</system></table></metadata>"); }),
                HasText("maybe"));
}

TEST_F(MetadataTest, TheServerHidesNothingThatTheFilterAccepts) {
    // The names hold a quote, a percent sign and a backslash, so a value left unescaped in the
    // built condition would change the result or break the SQL.
    const QString rows = Rows("S, N", R"(('HR','EMP'), ('HR','JOBS'), ('SCOTT','EMP'), ('SCOTT','A%'), ('SCOTT','AB'),
                                         ('PUBLIC','DUAL'), ('O''X','A\B'))");
    const auto fetch = [&](const TvqMetadataFilter& filter, const QString& where) {
        Container.Clear();
        TvqMetadataObjectFetcherFromQuery fetcher(Context);
        fetcher.SQL = rows + where;
        fetcher.SchemaColumn = "S";
        fetcher.NameColumn = "N";
        fetcher.ObjectClass = Table;
        fetcher.FetchObjects(Container, &filter, nullptr);
        return ObjectNames().join(' ');
    };
    // An object is accepted when at least one including mask fits and no excluding one does: the
    // first filter takes EMP and J% and then drops HR.EMP. An empty mask includes everything. DUAL
    // passes the exclusion of P% because PUBLIC is not kept as its schema, and an exclusion for
    // views leaves tables alone.
    const std::pair<TvqMetadataFilter, const char*> cases[] = {
        {{{{.SchemaMask = "HR", .ObjectMask = "EMP", .Exclude = true}, {.ObjectMask = "[EMP]"}, {.ObjectMask = "J%"}}},
         "HR.JOBS SCOTT.EMP"},
        {{{{}, {.ObjectMask = "JOBS"}, {.SchemaMask = "SCOTT", .Exclude = true}}}, R"(HR.EMP HR.JOBS DUAL O'X.A\B)"},
        {{{{.SchemaMask = "SCOTT"}, {.ObjectMask = "A[%]", .Exclude = true}}}, "SCOTT.EMP SCOTT.AB"},
        {{{{.ObjectMask = "A%_B"}}}, R"(SCOTT.AB O'X.A\B)"},
        {{{{.SchemaMask = "o'x", .SchemaMaskCaseSensitive = false, .ObjectMask = R"(A\B)"}}}, R"(O'X.A\B)"},
        {{{{.ObjectMask = "D%"}, {.SchemaMask = "P%", .Exclude = true}}}, "DUAL"},
        {{{{.ObjectMask = "JOBS"}, {.ApplyFor = {TvqMetadataFilterApplyFor::mfViews}, .Exclude = true}}}, "HR.JOBS"},
    };
    for (const auto& [filter, accepted] : cases) {
        // First the filter alone decides, then the query narrows the rows beforehand through the
        // placeholder. Both must agree: the condition may let too much through, as the filter
        // still runs, but must not drop what it accepts.
        EXPECT_EQ(fetch(filter, ""), accepted);
        EXPECT_EQ(fetch(filter, " where " + kTablesFilterPlaceholder), accepted);
    }
    // The bracketed mask becomes plain text, and the exclusion is turned round: not HR or not EMP.
    EXPECT_EQ(cases[0].first.BuildSQLCondition(Context, "S", "N", Table),
              "((N like 'EMP')or(N like 'J%'))and((((S not like 'HR'))or((N not like 'EMP'))))");
}

TEST_F(MetadataTest, FetchesObjectsOfEveryKind) {
    TvqMetadataObjectFetcherFromQuery fetcher(Context);
    fetcher.SQL = Rows("S, N, T, TARGET", R"(('HR ','EMP ','T',null), ('SYS','DUAL','T',null), ('HR','V','SV',null),
        ('PUBLIC','D','S','sys.dual'), ('HR','IX','I',null), ('HR','','T',null))");
    fetcher.TrimValues = true;
    fetcher.SchemaColumn = "s";
    fetcher.NameColumn = "n";
    fetcher.TypeColumn = "t";
    fetcher.SynonymTargetColumn = "target";
    fetcher.TableTypeValue = {"BASE", "T"};
    fetcher.SystemViewTypeValue = {"SV"};
    fetcher.SynonymTypeValue = {"S"};
    fetcher.SystemSchemas = {"sys"};
    Container.GetMetadataObjectVisible = [](TvqMetadataObject& object) { return object.Kind() != View; };
    fetcher.FetchObjects(Container, nullptr, Name("db").get());
    ASSERT_THAT(ObjectNames(), ElementsAre("db.HR.EMP", "db.SYS.DUAL system", "db.HR.V system", "db.D system"));
    EXPECT_FALSE(Container.GetObject(2).Visible);
    // The target sys.dual is completed and folded like other names, so the synonym leads to the
    // object fetched as db.SYS.DUAL.
    EXPECT_EQ(&Container.GetObject(3).Resolved(), &Container.GetObject(1));
}

TEST_F(MetadataTest, FetchesRelationsInBothLayouts) {
    const TvqMetadataObject& table = Add("EMP");
    const auto fetch = [&](const QString& values, const QString& separator) {
        TvqMetadataRelationsFetcherFromQuery fetcher(Context);
        fetcher.SQL = Rows("K, C, KF, CF, P", values);
        fetcher.KeyNameColumn = "K";
        fetcher.ChildNameColumn = "C";
        fetcher.KeyFieldColumn = "KF";
        fetcher.ChildFieldColumn = "CF";
        fetcher.PositionColumn = "P";
        fetcher.FieldListSeparator = separator;
        fetcher.FetchRelations(Container, nullptr);
        QStringList texts;
        for (const auto& relation : table.GetRelations())
            texts << Format("%s=%s(%s)", Joined(relation->KeyFields), relation->ChildFullName().GetSQL(),
                            Joined(relation->ChildFields));
        return texts;
    };
    // Rows for GONE are skipped, as the container has no such object. One row is one pair of
    // fields here, and position 1 begins a new relation, so the last row does not join A,B.
    EXPECT_THAT(fetch("('GONE','J','A','X',1), ('GONE','J','B','Y',2), ('EMP','J','A','X',1), ('EMP','J','B','Y',2),"
                      "('EMP','J','A','Z',1)",
                      ""),
                ElementsAre("A,B=J(X,Y)", "A=J(Z)"));
    // Now one row lists all fields. Blanks are cut, the empty end is ignored, and C has no partner
    // and falls away. The relation equals one from the first call and is kept once, now last.
    EXPECT_THAT(fetch("('EMP','J','A; B;C;','X;Y;',0)", ";"), ElementsAre("A=J(Z)", "A,B=J(X,Y)"));
}

TEST_F(MetadataTest, FetchedFieldsRefineThoseThatAreKnown) {
    TvqMetadataFieldsList& fields = Add("emp").GetFields();
    // What is set already stays: ours is not replaced by theirs, while gaps are filled.
    fields.AddFieldByText("id").ShortDescription = "ours";
    TvqMetadataFieldsFetcherFromQuery fetcher(Context);
    fetcher.SQL =
        Rows("N, T, L, PK, NN, D", "('ID','number (9)',9,0,1,'theirs'), ('NOTE','text',null,null,null,'new')");
    fetcher.NameColumn = "N";
    fetcher.TypeNameColumn = "T";
    fetcher.SizeColumn = "L";
    fetcher.PrimaryKeyColumn = "PK";
    // Only null now means no key, so the 0 given for ID makes it one.
    fetcher.PrimaryKeyFalseValue = kNullValue;
    fetcher.NotNullColumn = "NN";
    fetcher.DescriptionColumn = "D";
    fetcher.FetchFields(fields);
    QStringList texts;
    for (const auto& field : fields)
        texts << Format("%s %s %d key=%d null=%d %s", field->GetNameStr(), field->FieldTypeName, field->Size,
                        field->PrimaryKey, field->Nullable, field->ShortDescription);
    EXPECT_THAT(texts, ElementsAre("id number 9 key=1 null=0 ours", "NOTE text 0 key=0 null=1 new"));
}

TEST_F(MetadataTest, FetchesNameLists) {
    TvqMetadataSchemasFetcherFromQuery fetcher(Context);
    // The null row gives no schema, and Mixed is quoted because folding would change it.
    fetcher.SQL = Rows("N", "('HR'), (null), ('Mixed')");
    fetcher.NameColumn = "N";
    fetcher.FetchSchemas(Container.DefaultSchemas());
    EXPECT_EQ(Joined(Container.DefaultSchemas()), "HR,\"Mixed\"");
    fetcher.NameColumn = "OTHER";
    EXPECT_EQ(ErrorOf([&] { fetcher.FetchSchemas(Container.DefaultSchemas()); }), "Field 'OTHER' not found");
}

}  // namespace
