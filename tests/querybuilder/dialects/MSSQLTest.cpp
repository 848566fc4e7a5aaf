/*
 * Checks the SQL Server dialect by parsing text and comparing it with the SQL written back from
 * the tree, or with an "error at" text that names the token where reading stopped. googletest
 * builds a new fixture for each test, so flags and versions set through provider_ are local to one
 * test. The catalog tests put a stub in place of the database, let the provider load into a
 * metadata container, and then look at the query it sent or at the objects it made from the stub's
 * rows.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/dialects/mssql/MSSQLSynProvider.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

using enum TvqQBServerVersionMSSQL;

class MSSQL : public testing::Test, protected TDialectBench {
protected:
    MSSQL() : TDialectBench("mssql") {}

    // Refers to the same provider the bench parses with, so a flag or version set here changes how
    // the next Echo reads. The TDialectBench base is built before this member, which is why As can
    // be called here.
    TvqMSSQLSyntaxProvider& provider_ = As<TvqMSSQLSyntaxProvider>();
};

TEST_F(MSSQL, WritesQueriesBack) {
    // Each pair is an input and the text expected back. Keywords take the writer's casing, names
    // keep theirs, and go separators after the statement are dropped. Into takes a one-part name,
    // so db..t stops at its first dot.
    ExpectEchoes({
        {"SELECT TOP 5 PERCENT WITH TIES a FROM t GROUP BY ALL a WITH ROLLUP",
         "Select Top 5 Percent With Ties a From t Group By All a With Rollup"},
        {"with c (x, 'y') as (select 1, 2) select distinct (x), 'z' = y into #t from c; go go",
         "With c(x, 'y') As (Select 1, 2) Select Distinct (x), 'z' = y Into #t From c"},
        {"select top 10 -a + b from t", "Select Top 10 -a + b From t"},
        {"select top 2 * 3 a from t", "Select Top 2 * 3 a From t"},
        {"select a from t order by a compute sum(a), stdevp(b) by a, b for xml raw, xmldata, binary base64 "
         "option (hash group, fast 10)",
         "Select a From t Order By a Compute Sum(a), StDevP(b) By a, b For XML Raw, XMLData, Binary Base64 "
         "Option (Hash Group, Fast 10)"},
        {"select a from t for browse", "Select a From t For Browse"},
        {"select a from t for xml path", "error at path"},
        {"select a into db..t from s", "error at ."},
    });
    // Set after the echoes above because they need the into clause. With the flag on, reading
    // stops at the word into itself.
    provider_.DenyIntoClause = true;
    EXPECT_EQ(Echo("select a into b from t"), "error at into");
}

TEST_F(MSSQL, WritesSourcesBack) {
    // A join hint counts only after a join type. In "t loop join u" the word loop becomes the
    // alias of t and keeps its typed casing; in "t x loop join u" the alias is already x, so loop
    // is an error. A derived table must have an alias, hence the error at EOF.
    ExpectEchoes({
        {"select * from srv...t as x with (nolock, index(ix, 2)), .u with (index = ix)",
         "Select * From srv...t As x With(NoLock, Index(ix, 2)), .u With(Index=ix)"},
        {"select * from t inner loop join u on a = b left outer hash join v on c = d join w on e = f",
         "Select * From t Inner Loop Join u On a = b Left Outer Hash Join v On c = d Join w On e = f"},
        {"select * from t loop join u on a = b", "Select * From t loop Join u On a = b"},
        {"select * from t x loop join u on a = b", "error at loop"},
        {"select * from containstable(docs, *, 'w', 10) k, freetexttable(docs, body, N'w')",
         "Select * From ContainsTable(docs,*,'w',10) k, FreeTextTable(docs,body,N'w')"},
        {"select * from openquery(srv, 'q') q, @@f() g, (select a from t) d (x)",
         "Select * From OpenQuery(srv, 'q') q, @@f() g, (Select a From t) d(x)"},
        {"select * from (select a from t)", "error at EOF"},
        {"select * from a.b.c.d.e", "error at ."},
    });
}

TEST_F(MSSQL, WritesExpressionsBack) {
    ExpectEchoes({
        {"select @my_var, @[a b], ?, db..t.c, t.rowguidcol, f_version, ~ 1",
         "Select @my_var, @[a b], ?, db..t.c, t.RowGUIDCol, f_version, ~ 1"},
        {"select [a], [a]]b], \"order\", [Table], table, [#t]", "Select a, [a]]b], [order], [Table], table, #t"},
        {"select cast(a as double precision), cast(a as national character varying(20)), convert(decimal(9, 2), d, 1)",
         "Select Cast(a As Double Precision), Cast(a As National Character Varying(20)), Convert(decimal(9,2),d,1)"},
        {"select datediff(day, a, b), left(a, 1), count_big(distinct a), row_number() over (partition by a order by b)",
         "Select DateDiff(day, a, b), Left(a, 1), Count_Big(Distinct a), Row_Number() Over (Partition By a Order By "
         "b)"},
        {"select (a + b) collate x, a + b collate y where contains(t.body, 'w') or not freetext(*, 'w')",
         "Select (a + b) Collate x, a + b Collate y Where Contains(t.body,'w') Or Not FreeText(*,'w')"},
        {"select a || b", "error at |"},
        {"select @@version", "error at @@"},
    });
    // The & binds tighter than the |, so the root is the | and its right operand is all of "b &
    // c". With equal ranks read from the left it would be just c.
    EXPECT_EQ(NodeCast<TSQLExpressionOperatorBinary>(Context.ParseExpression("a | b & c"))->Right->GetSQL(), "b & c");
    EXPECT_EQ(EchoCriterion("= true", true), "= True");
    EXPECT_EQ(EchoCriterion("= true", false), "= true");
}

// A name that the grammar does not take as it stands keeps its brackets.
TEST_F(MSSQL, ReadsNamesOnTheirOwn) {
    // The text is the name itself and not SQL, so the space in "a b" belongs to the name.
    for (const auto& [text, expected] :
         std::initializer_list<std::pair<const char*, const char*>>{{"#tmp", "#tmp"},
                                                                    {"count", "count"},
                                                                    {"loop", "loop"},
                                                                    {"order", "[order]"},
                                                                    {"percent", "[percent]"},
                                                                    {"f_version", "[f_version]"},
                                                                    {"datepart", "[datepart]"},
                                                                    {"table", "[table]"},
                                                                    {"a b", "[a b]"}})
        EXPECT_EQ(Context.ParseIdentifier(text)->GetSQL(), expected) << text;
    EXPECT_FALSE(Context.ParseIdentifierText("a.b"));

    for (const char* text : {"srv.db.dbo.t", "db..t", "srv...t", ".t"})
        EXPECT_EQ(Context.ParseObjectNameText(text)->GetSQL(), text);
    // Four parts are the limit, and inner parts may be empty, but the last part may not.
    for (const char* text : {"a.b.c.d.e", "db."})
        EXPECT_FALSE(Context.ParseObjectNameText(text)) << text;

    EXPECT_EQ(Context.ParseFromObject("srv.db.dbo.t as x with (tablock)")->GetSQL(), "srv.db.dbo.t As x With(TabLock)");
    // Both calls take exactly one item. ParseFromObject throws on a second one, while
    // ParseSelectItem returns an empty result.
    EXPECT_THROW(Context.ParseFromObject("t, u"), EvqSQLError);
    EXPECT_EQ(Context.ParseSelectItem("total = a + 1")->GetSQL(), "total = a + 1");
    EXPECT_FALSE(Context.ParseSelectItem("*, a"));
}

TEST_F(MSSQL, OffersStarJoinsOnlyWhereItReadsThem) {
    for (const auto version : {svMSSQLAuto, svMSSQL7, svMSSQL2000, svMSSQL2005, svMSSQL2008}) {
        TvqMSSQLSyntaxProvider other;
        other.SetServerVersion(version);
        // The version arrives through Assign, so each pass also proves that a provider already in
        // use changes its grammar when another is assigned to it.
        provider_.Assign(other);
        // svMSSQLAuto is not old: it refuses star joins and reads except, as 2005 and 2008 do.
        const bool old = version == svMSSQL7 || version == svMSSQL2000;
        EXPECT_EQ(provider_.SupportsStarOuterJoin(), old);
        // Where star joins are not read, the * counts as multiplication and the = after it is the
        // error. "= *" with a space is still one operator and is written as =*.
        EXPECT_EQ(Echo("select where a *= b and c = * d"), old ? "Select Where a *= b And c =* d" : "error at =");
        EXPECT_EQ(Echo("select except select"), old ? "error at except" : "Select Except Select");
        EXPECT_EQ(Echo("select where a is unknown"), old ? "error at unknown" : "Select Where a Is Unknown");
    }
}

TEST_F(MSSQL, SettlesItsVersionWhenItLoadsObjects) {
    // The row holds a version number as well as a table, so one stub can answer both kinds of
    // query. Major version 8 is SQL Server 2000.
    TCatalogStub catalog("VersionMajor, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE", "(8, 'dbo', 't', 'BASE TABLE')");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    provider_.LoadMetadataObjects(Context, container, nullptr, nullptr);
    EXPECT_EQ(provider_.ServerVersion(), svMSSQL2000);
}

TEST_F(MSSQL, LoadsFieldsFromTheCatalogOfTheObjectsDatabase) {
    TCatalogStub catalog("Name, InPrimaryKey, Nullable, Computed, SystemType, Length, NumericPrecision, Description",
                         "('id', 1, 0, 1, 'int', 4, 10, 'key')");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    // The version decides where schemas are looked up, sysusers or sys.schemas. Both are prefixed
    // with the object's own database, bracketed for its space.
    const std::pair<TvqQBServerVersionMSSQL, const char*> cases[] = {{svMSSQL2000, "[my db].dbo.sysusers As stbl"},
                                                                     {svMSSQL2005, "[my db].sys.schemas As stbl"}};
    for (const auto& [version, schemas] : cases) {
        provider_.SetServerVersion(version);
        // A new table for each version, so field 0 cannot be left over from the previous pass.
        const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
        table->SetDatabase(Context.ParseObjectName("my db").get());
        table->SetSchema(Context.ParseIdentifier("hr").get());
        table->SetName(Context.ParseIdentifier("It's").get());
        provider_.LoadObjectFields(Context, *table);

        // Echoing the query proves that the dialect can parse what it sends, and makes the
        // comparison independent of the query's own layout.
        EXPECT_THAT(Echo(catalog.Queries.back()), HasText(schemas));
        EXPECT_THAT(Echo(catalog.Queries.back()), HasText("tbl.name = N'It''s' And stbl.name = N'hr'"));
        const TvqMetadataField& field = table->GetFields().GetField(0);
        EXPECT_EQ(std::tuple(field.GetNameStr(), field.PrimaryKey, field.Nullable, field.ReadOnly, field.FieldTypeName,
                             field.Size, field.Precision, field.LongDescription),
                  std::tuple("id", true, false, true, "int", 4, 10, "key"));
    }
}

TEST_F(MSSQL, LoadsEachCustomAggregateOnce) {
    TCatalogStub catalog("SCHEMA_NAME, OBJECT_NAME", "('dbo', 'join all'), ('dbo', 'join all')");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    provider_.LoadCustomAggregates(Context, container, Context.ParseObjectName("db").get());
    EXPECT_THAT(catalog.Queries.back(), HasText("FROM db.sys.objects"));
    // Two equal rows must give one aggregate. The assertion ends the test here if there is none,
    // before item 0 is read.
    ASSERT_EQ(container.CustomAggregates.GetCount(), 1);
    EXPECT_EQ(container.CustomAggregates.GetItem(0).GetSQL(), "db.dbo.[join all]");
}

}  // namespace
