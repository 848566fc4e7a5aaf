/*
 * Checks the InterBase and Firebird dialects, first in what they share and then in what sets them
 * apart. The shared tests are parameterized by dialect name and run once for each, covering
 * echoes, the query model, catalog fields and type lengths. The separate tests pin down syntax
 * that one of them reads differently or refuses. The last one steps Firebird through its server
 * versions.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/dialects/firebird/FirebirdSynProvider.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

using enum TvqFirebirdVersion;

// What the two dialects have in common.
class InterbaseFamily : public testing::TestWithParam<const char*>, protected TDialectBench {
protected:
    // GetParam is the dialect's name, so a fresh bench for that dialect is built for each test.
    InterbaseFamily() : TDialectBench(GetParam()) {}
};

// "First 10 + 1 a" takes only 10 as the count; +1 is then the first column, with alias a. In the
// chained joins the first On closes the inner join, which is why brackets appear around b and c.
// Comments nest here, so the text after the first closing mark is still skipped. Names take no
// schema, hence the error at the dot in o.t.
TEST_P(InterbaseFamily, WritesQueriesBack) {
    ExpectEchoes({
        {"select first 5 skip 10 distinct a from t plan (t natural)",
         "Select First 5 Skip 10 Distinct a From t Plan (t Natural)"},
        {"select transaction tr first 10 + 1 a from p() x, p(1) UNION all select t.* from t order by 1 desc;",
         "Select Transaction tr First 10 +1 a From p x, p(1) UNION All Select t.* From t Order By 1 Desc"},
        {"select * from a left join b join c on x = 1 on y = 2 inner join d on z = 3",
         "Select * From a Left Join (b Join c On x = 1) On y = 2 Inner Join d On z = 3"},
        {"select a from t where a not containing 'x' and b starting with :p or c not starting ? 1 and singular (select "
         "1)",
         "Select a From t Where a Not Containing 'x' And b Starting With :p Or c Not Starting ?1 And Singular(Select "
         "1)"},
        {"select list(distinct a), count(all a), rdb$db_key, ~0x1F /* a /* b */ c */",
         "Select list(Distinct a), Count(a), RDB$DB_Key, ~0x1F"},
        {"select cast(a as national char varying (5)), cast(a as numeric(10, 2)), cast(a as blob), cast(a as dom)",
         "Select Cast(a As National Char Varying(5)), Cast(a As Numeric(10,2)), Cast(a As BLOb), Cast(a As dom)"},
        {"select \"EMP\", \"COUNT\", count, \"TRUE\", \"PLAN\", \"_A\", \"É\", 'a\r\nb'",
         "Select EMP, \"COUNT\", count, \"TRUE\", \"PLAN\", \"_A\", \"É\", 'a\r\nb'"},
        {"select skip 20 * from t", "error at skip"},
        {"select a from t union (select b from u)", "error at ("},
        {"select a from o.t", "error at ."},
        {"select upper(a)", "error at upper"},
        {"select café", "error at é"},
        {"select N'x'", "error at N'x'"},
        {"select a from t /* where b = 1", "error at /* where b = 1"},
    });
    EXPECT_EQ(EchoCriterion("not containing 'x' or starting 'y' or = true"),
              "Not Containing 'x' Or Starting 'y' Or = True");
}

TEST_P(InterbaseFamily, ItsClausesSurviveTheQueryModel) {
    TvqQueryBuilder builder;
    builder.AllowSleepMode = false;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(SyntaxProvider.get());
    const QString text =
        "select transaction tr first 5 skip :n distinct e.a from emp e, d where e.a not containing 'x' and d.b "
        "starting with 'y' plan join (e index (i, j), d natural) order by e.a for update of e.a";
    builder.SetSQL(text);
    // The expected text is the parser's own echo, so this compares the query rebuilt by the model
    // with the one merely parsed. The spelling of the clauses is left to the test above.
    EXPECT_EQ(builder.GetSQL(), Echo(text));
}

TEST_P(InterbaseFamily, LoadsFieldsFromTheCatalog) {
    TCatalogStub catalog("FIELD_NAME, FIELD_TYPE, FIELD_LENGTH, FIELD_NOT_NULL_CONSTRAINT, FIELD_PK",
                         "('ID   ', 'LONG  ', 4, 1, 0), ('Note ', 'VARYING ', 20, null, null)");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
    table->SetName(Context.ParseIdentifier("It's").get());
    SyntaxProvider->LoadObjectFields(Context, *table);

    EXPECT_THAT(Echo(catalog.Queries.back()), HasText("Where r.RDB$RELATION_NAME = 'It''s' Order By"));
    QStringList shown;
    for (const auto& field : table->GetFields())
        shown.append(field->GetNameStr() + " " + field->FieldTypeName + (field->Nullable ? " null" : "") +
                     (field->PrimaryKey ? " key" : ""));
    // Note needs quotes because of its lower-case letters; ID can stand bare.
    EXPECT_EQ(shown.join(", "), "ID LONG key, \"Note\" VARYING null");
}

// The catalog names its types as the server stores them, such as VARYING for VARCHAR.
TEST_P(InterbaseFamily, GivesCharacterTypesALength) {
    // Case does not matter, and names of two words count as well.
    for (const char* type : {"VarChar", "character varying", "National Char", "VARYING", "text", "CSTRING"})
        EXPECT_FALSE(SyntaxProvider->IsTypeWithoutLength(type)) << type;
    // A name that is no character type of these servers, such as varchar2, falls among the types
    // without a length.
    for (const char* type : {"integer", "LONG", "BLOB", "varchar2"})
        EXPECT_TRUE(SyntaxProvider->IsTypeWithoutLength(type)) << type;
}

// The dialect's name becomes the suffix of the test name. GoogleTest accepts only letters, digits
// and underscores there, so a new dialect name has to keep to them.
INSTANTIATE_TEST_SUITE_P(Dialects, InterbaseFamily, testing::Values("interbase", "firebird"),
                         [](const auto& each) { return each.param; });

// Words that Firebird reserves can be plain names here: case is a column, and in "a cross join b
// rows" cross and rows are aliases, leaving an ordinary join with an On. Sort must come before
// Merge in a plan, and a derived table is refused at its select.
TEST(Interbase, HasItsOwnPlansAndFewerKeywords) {
    TDialectBench("interbase")
        .ExpectEchoes({
            {"select a from t plan sort merge (sort (a natural), b index (i, j), merge (c order k)) for update of a, "
             "t.b",
             "Select a From t Plan Sort Merge (Sort (a Natural), b Index (i, j), Merge (c Order k)) FOR UPDATE OF a, "
             "t.b"},
            {"select case from a cross join b rows on x = 1", "Select case From a cross Join b rows On x = 1"},
            {"select a from t plan merge sort (a natural)", "error at sort"},
            {"select * from (select a from t) d", "error at select"},
            {"select x'41'", "error at x'41'"},
            {"select @p", "error at @"},
        });
}

// Here cross is no longer accepted as an alias, so the same join fails at that word. Quotes are
// kept on "LEFT" and "TRIM" but dropped from "ABS", and lower-case "left" keeps them as a
// different name. Without arguments iif is an ordinary column. A plan with several items needs a
// word such as Join before the bracket, hence the error at the comma.
TEST(Firebird, AddsToInterbase) {
    TDialectBench("firebird")
        .ExpectEchoes({
            {"with recursive r (a, 'b') as (select 1, 2) select * from r order by a desc nulls last for update of a, b",
             "With Recursive r(a, 'b') As (Select 1, 2) Select * From r Order By a Desc Nulls Last For Update Of a, b"},
            {"select a from t plan join (a natural, b order i1 index (i2, i3) c natural)",
             "Select a From t Plan Join (a Natural, b Order i1 Index (i2, i3) c Natural)"},
            {"select a from t plan sort merge ((sort (a natural), sort (b natural)))",
             "Select a From t Plan Sort Merge ((Sort (a Natural), Sort (b Natural)))"},
            {"select IIF(a is not distinct from b, X'41', @p), iif(a, b, c), abs(a), date '2001-01-01', "
             "current_timestamp",
             "Select iif(a Is Not Distinct From b, X'41', @p), iif(a, b, c), Abs(a), Date '2001-01-01', "
             "Current_Timestamp"},
            {"select extract(year from d), substring(s from 2)", "Select Extract(Year From d), SubString(s From 2)"},
            {"select \"LEFT\"(a, 2), \"TRIM\"(b), \"left\"(c), \"ABS\"(d)",
             "Select \"LEFT\"(a, 2), \"TRIM\"(b), \"left\"(c), Abs(d)"},
            {"select \"IIF\", \"IIF\"(a, b, c), iif", "Select \"IIF\", \"IIF\"(a, b, c), iif"},
            {"select a from t plan (a natural, b natural)", "error at ,"},
            {"select * from a cross join b", "error at cross"},
            {"select * from (select a from t)", "error at EOF"},
        });
}

TEST(Firebird, FollowsTheServerVersion) {
    TDialectBench bench("firebird");
    auto& provider = bench.As<TvqFirebirdSyntaxProvider>();
    EXPECT_EQ(provider.ServerVersion(), svFirebird2);
    // Pairs a text with the first version that accepts it. The texts are in lower case and spaced
    // as they are written back, because the loop compares them with the echo in lower case.
    const std::pair<const char*, TvqFirebirdVersion> cases[] = {
        {"select case when a = 1 then 2 end", svFirebird1_5},
        {"select * from (select a from t) d", svFirebird2},
        {"select a from t where a not similar to 'x' escape '!'", svFirebird2_5},
    };
    for (const TvqFirebirdVersion version : {svFirebird1, svFirebird1_5, svFirebird2, svFirebird2_5}) {
        TvqFirebirdSyntaxProvider other;
        other.SetServerVersion(version);
        provider.Assign(other);
        for (const auto& [text, since] : cases)
            EXPECT_EQ(bench.Echo(text).toLower() == text, version >= since) << text;
        EXPECT_EQ(provider.SupportsDerivedTablesInSubQueries(), version >= svFirebird2);
    }
}

}  // namespace
