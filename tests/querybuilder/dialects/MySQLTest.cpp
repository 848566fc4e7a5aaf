/*
 * Checks how MySQL text is read and written back, and how the dialect behaves underneath
 * TvqQueryBuilder. The plain tests use the bench's echo helpers and the parse calls of Context.
 * The builder tests give the fixture's syntax provider to a builder, set SQL, change the model by
 * moving or removing union members or by typing a criterion, and compare the SQL generated
 * afterwards. The rest vary the server version, or replace the database with a stub or an offline
 * provider before metadata is loaded.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/mysql/MYSQLSynProvider.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

class MySQL : public testing::Test, protected TDialectBench {
protected:
    MySQL() : TDialectBench("mysql") {}

    TvqMYSQLSyntaxProvider& provider_ = As<TvqMYSQLSyntaxProvider>();
};

TEST_F(MySQL, WritesQueriesBack) {
    ExpectEchoes({
        {"SELECT SQL_NO_CACHE HIGH_PRIORITY a FROM t LIMIT 5,10",
         "Select High_Priority SQL_No_Cache a From t Limit 5, 10"},
        {"select distinctrow sql_calc_found_rows sql_cache sql_buffer_result sql_big_result sql_small_result "
         "straight_join a",
         "Select DistinctRow Straight_Join SQL_Small_Result SQL_Big_Result SQL_Buffer_Result SQL_Cache "
         "SQL_Calc_Found_Rows a"},
        {"select a into outfile 'f' fields terminated by ',' optionally enclosed by '~' escaped by '' lines starting "
         "by '>' terminated by ';' from t",
         "Select a Into Outfile 'f' Fields Terminated By ',' Optionally Enclosed By '~' Escaped By '' Lines Starting "
         "By '>' Terminated By ';' From t"},
        {"select a from t group by a with rollup order by a desc limit 1 offset 2 procedure analyse() for update;",
         "Select a From t Group By a With Rollup Order By a Desc Limit 1 Offset 2 Procedure analyse() For Update"},
        {"(select a from .t limit 1) UNION ALL select b from d.u join v on 1 limit 5, 18446744073709551615",
         "(Select a From .t Limit 1) UNION All Select b From d.u Join v On 1 Limit 5, 18446744073709551615"},
        {"select a /* x /* y */ from t where b=1 # z", "Select a From t Where b = 1"},
        {"select 5--1 -- z", "Select 5 - -1"},
        {"select 1 'a', 'b' as 'c', 'd' \"e\"\n'f' /* g */ 'h' i", "Select 1 'a', 'b' As 'c', 'd' \"e\" 'f' 'h' i"},
        {"select _utf8'a' 'b'", "error at 'b'"},
        {"(select a from t) order by a", "error at order"},
        {"select a from t into outfile 'f'", "error at into"},
        {"select a from t /* where b = 1", "error at /* where b = 1"},
        {"select a /*! + 1 */ from t /* x */", "error at /*! + 1 */"},
        {"select a /*M!100100 + 1 */ /*m! x */ from t", "error at /*M!100100 + 1 */"},
    });
    provider_.DenyIntoClause = true;
    EXPECT_EQ(Echo("select a into dumpfile 'f'"), "error at into");
}

TEST_F(MySQL, WritesExpressionsBack) {
    ExpectItems({
        {"group_concat(distinct a), group_concat(a, b order by a desc separator ';'), left(a, 2), bit_xor(a)",
         "group_concat(Distinct a), Group_Concat(a, b Order By a Desc Separator ';'), Left(a, 2), Bit_XOr(a)"},
        {"cast(a as national char varying (10)), cast(a as enum('x', 'y')), cast(a as date), convert(a using utf8)",
         "Cast(a As National Char Varying(10)), Cast(a As Enum('x','y')), Cast(a As date), Convert(a Using utf8)"},
        {"d + interval 1 + n day_hour, 7 div '2', a <=> b, current_timestamp(), f_version, @v, \"it's\"",
         "d + Interval 1 + n Day_Hour, 7 div '2', a <=> b, Current_TimeStamp(), f_version, @v, \"it's\""},
        {"`a`, `key`, `true`, true, `rank`, `a``b`, `1a`", "a, `key`, `true`, true, `rank`, `a``b`, `1a`"},
        {R"('it\'s -- ', "a\"b", 'c:\\', `d\`)", R"('it\'s -- ', "a\"b", 'c:\\', `d\`)"},
        {"@@version", "error at @version"},
        {"@'v'", "error at 'v'"},
    });
    EXPECT_EQ(EchoCriterion("<=> 3 and not like 'a%' or = true"), "<=> 3 And Not Like 'a%' Or = True");
}

TEST_F(MySQL, TellsAPrefixedStringFromAColumnWithAnAlias) {
    // Read wrongly, N'abc' would be a column N with the alias 'abc', which also parses without an
    // error. So the test looks for a constant and for the absence of an alias.
    const auto isLiteral = [&](const char* text) {
        const auto item = NodeCast<TSQLSelectItemExpression>(Context.ParseSelectItem(text));
        return !item->Alias && item->Expression->Is<TSQLExpressionConstant>();
    };
    for (const char* text : {"N'abc'", "x'1F'", "_latin1'a' collate latin1_bin", "date '2001-02-03'"})
        EXPECT_TRUE(isLiteral(text)) << text;
    // The space, or the table name in front of the dot, turns n back into a column.
    for (const char* text : {"n 'abc'", "t.n'abc'"})
        EXPECT_FALSE(isLiteral(text)) << text;
    // With all names quoted, a gets backquotes but N must not, since it is part of the string.
    EXPECT_EQ(GetNodeSQL(*Context.ParseExpression("a = N'b'"), Context.QuoteAllBuilder()), "`a` = N'b'");
}

TEST_F(MySQL, TakesDoubleQuotesForNamesInAnsiMode) {
    provider_.AnsiQuotes = true;
    // Names typed in double quotes are still written with backquotes, while the parameter :"p q"
    // keeps the quotes it was typed with.
    EXPECT_EQ(Echo("select \"a b\", :\"p q\" from \"t\""), "Select `a b`, :\"p q\" From t");
    // The backslash is an ordinary character in a double-quoted name, so "a\" is complete. In a
    // single-quoted string it still escapes the quote.
    EXPECT_EQ(Echo(R"(select "a\", 'b\'')"), R"(Select `a\`, 'b\'')");
}

TEST_F(MySQL, FollowsTheServerVersion) {
    EXPECT_EQ(provider_.ServerVersion(), "5.02");
    // Each row gives the version typed, the version shown, and whether unions, derived tables
    // inside sub-queries and derived tables in general are supported. 4.01 and 4.1 differ in the
    // last column, so the leading zero matters. A lone 4 gains a minor part, and the suffix -nt is
    // cut off.
    const std::tuple<const char*, const char*, bool, bool, bool> cases[] = {
        {"3.23.58", "3.23.58", false, false, false}, {"4", "4.0", true, false, false},
        {"4.01", "4.01", true, true, false},         {"4.1", "4.1", true, true, true},
        {"5.0.09-nt", "5.0.09", true, true, true},   {"10.11.2", "10.11.2", true, true, true}};
    for (const auto& [text, shown, unions, innerDerived, derived] : cases) {
        TvqMYSQLSyntaxProvider other;
        other.SetServerVersion(text);
        provider_.Assign(other);
        EXPECT_EQ(std::tuple(provider_.ServerVersion(), provider_.SupportsUnions(),
                             provider_.SupportsDerivedTablesInSubQueries(), provider_.SupportsDerivedTables()),
                  std::tuple(QString(shown), unions, innerDerived, derived));
    }
}

TEST_F(MySQL, KeepsItsVersionWhenNoSQLCanRun) {
    // A provider that declares it cannot run SQL and has no data set to offer, so the version
    // cannot be asked for.
    struct TNoSQL : TvqBaseMetadataProvider {
        bool CanExecSQL() const override { return false; }
        void LoadMetadataObjects(TvqBaseSQLContext&, TvqMetadataContainer&, const TvqMetadataFilter*,
                                 const TSQLQualifiedName*) override {}
        std::unique_ptr<TDataSet> CreateDataSet(const QString&) override { return nullptr; }
    } offline;
    Context.SetMetadataProvider(&offline);
    TvqMetadataContainer container(nullptr, Context);
    provider_.LoadMetadataObjects(Context, container, nullptr, nullptr);
    // 50200 is the number behind the default 5.02, which must survive the load.
    EXPECT_EQ(provider_.ServerVersionNumber(), 50200);
}

TEST_F(MySQL, BindsNeitherAReservedWordNorAnAliasInHavingToAField) {
    // The sum of n is itself named n. The bare n in Having therefore stays the alias, while the n
    // inside max is the field and becomes q.n. Likewise the bare true is the constant, and the
    // quoted one is a column of q.
    const auto statement = Context.ParseSelectStatement(
        "select true, `true`, sum(n) n from (select 0 `true`, 1 n) q having n > 1 and max(n) > 2");
    statement->PrepareAndFixup();
    EXPECT_EQ(statement->GetSQL(),
              "Select true, q.`true`, Sum(q.n) n From (Select 0 `true`, 1 n) q Having n > 1 And Max(q.n) > 2");
}

TEST_F(MySQL, TheQueryModelKeepsWhatClosesAUnionAtItsEnd) {
    TvqQueryBuilder builder;
    builder.SetWorkOffline(true);
    // The builder gets a plain pointer to the provider the fixture holds. Being local to the test
    // body, the builder is gone before the fixture is.
    builder.SetSyntaxProvider(SyntaxProvider.get());
    // Looked up again on each call, because every move or removal can change which member is last.
    const auto last = [&] { return builder.Query().UnionSubQueries().back(); };
    // Order By and Limit belong to the union as a whole, so they must stay at the end whichever
    // member comes last.
    const QString closing = " Order By 1 Desc Limit 2, 5";
    builder.SetSQL("Select a From t Union Select b From u Union All Select c From v" + closing);
    // From a, b, c this gives a, c, b. c takes its Union All along and b keeps its Union.
    last()->MoveLeft();
    EXPECT_EQ(builder.GetSQL(), "Select a From t Union All Select c From v Union Select b From u" + closing);
    // c is now first and has nothing before it to join, so its Union All ends up between c and a.
    builder.Query().UnionSubQueries().front()->MoveRight();
    EXPECT_EQ(builder.GetSQL(), "Select c From v Union All Select a From t Union Select b From u" + closing);
    last()->Remove();
    last()->Remove();
    EXPECT_EQ(builder.GetSQL(), "Select c From v" + closing);
}

TEST_F(MySQL, ACriterionTypedWithoutQuotesKeepsItsBackslashes) {
    TvqQueryBuilder builder;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(SyntaxProvider.get());
    builder.SetSQL("select a from t");
    TvqSelectItem& row = builder.ActiveUnionSubQuery().SelectList().GetItem(0);
    // The typed text is a bare value, so the builder quotes it and doubles each backslash and each
    // quote: x\'y becomes 'x\\''y'. A value with a % turns into a Like, and its backslash is
    // doubled too.
    for (const auto& [typed, written] : std::initializer_list<std::pair<QString, QString>>{
             {R"(C:\temp)", R"(a = 'C:\\temp')"}, {R"(> x\'y)", R"(a > 'x\\''y')"}, {R"(\%)", R"(a Like '\\%')"}}) {
        row.SetCriterionText(0, typed);
        EXPECT_EQ(builder.GetSQL().section("Where ", 1), written) << typed;
    }
}

TEST_F(MySQL, LoadsFieldsFromTheCatalog) {
    TCatalogStub catalog("Field, Type, \"Null\", \"Key\"",
                         "('id', 'int(11)', 'NO', 'PRI'), ('key', 'text', 'YES', 'MUL')");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
    table->SetName(Context.ParseIdentifier("a`b").get());
    provider_.LoadObjectFields(Context, *table);
    table->SetDatabase(Context.ParseObjectName("shop").get());
    provider_.LoadObjectFields(Context, *table);

    // The whole list is compared, so an extra query would fail. The name's own backquote is
    // doubled, and the database appears once it has been set.
    EXPECT_EQ(catalog.Queries, QStringList({"show columns from `a``b`", "show columns from shop.`a``b`"}));
    const auto shown = [&](int index) {
        const TvqMetadataField& field = table->GetFields().GetField(index);
        return std::tuple(field.GetNameStr(), field.FieldTypeName, field.Nullable, field.PrimaryKey);
    };
    // The length is cut from int(11), NO makes the field not nullable, and PRI marks the primary
    // key.
    EXPECT_EQ(shown(0), std::tuple("id", "int", false, true));
    // key is a reserved word, so its name comes back quoted. MUL does not make it a primary key.
    EXPECT_EQ(shown(1), std::tuple("`key`", "text", true, false));
}

}  // namespace
