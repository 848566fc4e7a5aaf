/*
 * Checks the PostgreSQL dialect on operators, strings and criteria, where its rules differ most
 * from the other dialects here. Text is parsed and written back through the bench, operator
 * grouping is read from the tree, and criteria are also typed into a TvqQueryBuilder whose
 * generated SQL is then read in again. The catalog test loads fields from a stub and checks the
 * query together with the loaded values.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/postgresql/PGSQLSynProvider.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

class PostgreSQL : public testing::Test, protected TDialectBench {
protected:
    PostgreSQL() : TDialectBench("postgresql") {}

    TvqPGSQLSyntaxProvider& provider_ = As<TvqPGSQLSyntaxProvider>();
};

TEST_F(PostgreSQL, WritesQueriesBack) {
    ExpectEchoes({
        {"SELECT * INTO TEMP x FROM t LIMIT 10 OFFSET 5;", "Select * Into Temporary Table x From t Limit 10 Offset 5"},
        {"select a from d..t except all (select b from u) order by 1 desc nulls last offset 99999999999",
         "Select a From d..t except All (Select b From u) Order By 1 Desc Nulls Last Offset 99999999999"},
        {"select a from f(1) g join t on a in (select b from u order by b limit 3) /* x /* y */ z */",
         "Select a From f(1) g Inner Join t On a In (Select b From u Order By b Limit 3)"},
        {"select 'a\\' as x, ' -- '\n as y, E'b\\'' as z", "Select 'a\\' As x, ' -- ' As y, E'b\\'' As z"},
        {"select 'it\\'s'", "error at s'"},
        {"select a b from t", "error at b"},
        {"select a from t where a < b < c", "error at <"},
        {"select a from t offset 5 limit 10", "error at limit"},
    });
    provider_.DenyIntoClause = true;
    EXPECT_EQ(Echo("select a into x from t"), "error at into");
}

TEST_F(PostgreSQL, WritesExpressionsBack) {
    // Signs that stand together must be split correctly: "a=-1" holds = and -, "a<>-+1" holds
    // three operators, but @- is a single one. A comment start also ends an operator, so "a+-- c"
    // leaves just the +. The space in "$3 .f" matters, because in "$1.f" the dot runs into the
    // number and fails.
    ExpectItems({
        {"a=-1, a<>-+1, a@-b, a+-- c\nb, a||/* c */b", "a = -1, a <> - +1, a @- b, a + b, a || b"},
        {"a operator(pg_catalog.~~) b, |/ 25, - ?, a ! !", "a Operator(pg_catalog.~~) b, |/25, - ?, a ! !"},
        {"a::timestamp(3) with time zone, a::s.t[1:2][1: :p], (r).f, cast(a as numeric(10, 2))",
         "a::TimeStamp(3) With Time Zone, a::s.t[1:2][1: :p], (r).f, Cast(a As Numeric(10,2))"},
        {"a not ilike 'x' escape '!', a similar to b, a isnull notnull, a is not unknown, a >= all (b)",
         "a Not ILike 'x' Escape '!', a Similar To b, a IsNull NotNull, a Is Not Unknown, a >= All(b)"},
        {"(a, b) overlaps (c, d), string_agg(distinct a, ','), bool_or(a), char_length(a), interval '1' day to "
         "second(2)",
         "(a,b) Overlaps (c,d), string_agg(Distinct a, ','), Bool_Or(a), Char_Length(a), Interval '1' Day To "
         "Second(2)"},
        {"$$a$'b$$, $t$x\r\n$$y$t$, 'c:\\', E'a''b', U&'c', b'01', 0x'1F'",
         "$$a$'b$$, $t$x\r\n$$y$t$, 'c:\\', E'a''b', U&'c', b'01', 0x'1F'"},
        {"$1, $1, $1, $1, \"$1\", $ 2, ?3, :p, $3 .f . g, ($4).f",
         "$1, $1, $1, $1, \"$1\", $2, ?3, :p, $3 .f.g, ($4).f"},
        {"$1.f", "error at 1.f"},
        {"\"emp\", \"Emp\", \"user\", user, \"date\", \"name\"", "emp, \"Emp\", \"user\", user, \"date\", name"},
        {R"(E'a\' -- ', U&'b\', :"v", :V)", R"(E'a\' -- ', U&'b\', :"v", :V)"},
        {"'a' 'b'", "error at 'b'"},
        {"b'012'", "error at b'01"},
        {"u&\"a\"", "error at u&"},
        {"a[1]::int", "error at ::"},
    });
}

TEST_F(PostgreSQL, GroupsOperators) {
    // Each pair gives an expression and the left operand, or the sole one, of its root. = groups
    // from the right, so "a = b = c" has a on its left, while ^ groups from the left. The minus in
    // "-a ^ 2" binds tighter than ^, but the prefix |/ takes in the whole sum after it.
    const std::pair<const char*, const char*> leftOperands[] = {
        {"a = b = c", "a"},       {"a < b = c", "a < b"},
        {"a >= b = c", "a >= b"}, {"2 ^ 3 ^ 4", "2 ^ 3"},
        {"-a ^ 2", "-a"},         {"a + b || c * d", "a + b"},
        {"|/ a + b", "a + b"},    {"a in (1) between 0 and 1", "a In (1)"}};
    for (const auto& [text, left] : leftOperands)
        EXPECT_EQ(NodeCast<TSQLExpressionOperation>(Context.ParseExpression(text))->Operand->GetSQL().trimmed(), left);
}

TEST_F(PostgreSQL, ReadsCriteriaByItsComparisonOperators) {
    // Serves as both input and expected output; simplified() folds runs of spaces before the
    // comparison.
    const char* const criterion = "= 1 Or >= 5 And < 9 Or Not Between 1 And 2 Or Not In (1) Or Is Null Or NotNull";
    EXPECT_EQ(EchoCriterion(criterion).simplified(), criterion);
    // In turn: a comparison without a left side inside a call, a missing right side, an empty list
    // entry, and an or with nothing after it.
    for (const char* text : {"> f(> 1)", "=", "in (1,)", "= 1 or"})
        EXPECT_EQ(EchoCriterion(text), "error") << text;
    EXPECT_FALSE(Context.ParseCondition(">= 5"));

    // As long as @> is not listed as a comparison, it is read as a prefix operator on a. Once it
    // is in ComparisonOperators, the same text is a comparison that lacks its left side, and so a
    // condition.
    EXPECT_TRUE(NodeAs<TSQLExpressionOperatorPrefix>(Context.ParseCondition("@> a", false)));
    TvqPGSQLSyntaxProvider other;
    other.ComparisonOperators.append("@>");
    provider_.Assign(other);
    EXPECT_TRUE(Context.ParseCondition("@> a", false)->IsCondition());
}

TEST_F(PostgreSQL, ACriterionTypedWithBackslashesOrPostfixTestsReadsBackAsTyped) {
    TvqQueryBuilder builder;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(SyntaxProvider.get());
    builder.SetSQL("select a from t");
    TvqSelectItem& row = builder.ActiveUnionSubQuery().SelectList().GetItem(0);
    // A value with a backslash is written as an E string with each backslash doubled, since a
    // plain string would not treat it as an escape. A value without one, such as it's, stays a
    // plain string with the quote doubled.
    const std::pair<QString, QString> kCases[] = {
        {"it's", "a = 'it''s'"}, {R"(C:\)", R"(a = E'C:\\')"}, {R"(> x\'y)", R"(a > E'x\\''y')"},
        {"isnull", "a IsNull"},  {"notnull", "a NotNull"},     {"= any (select 1)", "a = Any(Select 1)"},
    };
    for (const auto& [typed, written] : kCases) {
        row.SetCriterionText(0, typed);
        const QString sql = builder.GetSQL();
        EXPECT_EQ(sql.section("Where ", 1), written) << typed;
        // Feeds the generated SQL back in. It must come out unchanged, which fails if the
        // criterion is written in a form that the parser reads differently.
        builder.SetSQL(sql);
        EXPECT_EQ(builder.GetSQL(), sql) << typed;
    }
}

TEST_F(PostgreSQL, LoadsFieldsFromTheCatalogByBareNames) {
    TCatalogStub catalog("attname, typname, size, numprecision, numscale, attnotnull, ispk, description",
                         "('id', 'numeric', 0, 10, 2, 1, 1, 'key'), ('Name', 'character', 20, 0, 0, 0, 0, null)");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
    table->SetName(Context.ParseIdentifier("It's").get());
    table->SetSchema(Context.ParseIdentifier("Shop").get());
    provider_.LoadObjectFields(Context, *table);

    // Shop could stand without quotes and is folded to lower case, while It's could not and keeps
    // its capital.
    EXPECT_THAT(catalog.Queries.back(), HasText("cl.relname = 'It''s' AND na.nspname = 'shop'"));
    const auto shown = [&](int index) {
        const TvqMetadataField& field = table->GetFields().GetField(index);
        return std::tuple(field.GetNameStr(), field.Size, field.Precision, field.Scale, field.Nullable,
                          field.PrimaryKey, field.LongDescription);
    };
    // attnotnull says the opposite of Nullable, so its 1 gives false.
    EXPECT_EQ(shown(0), std::tuple("id", 0, 10, 2, false, true, "key"));
    // The capital in Name forces quotes, and the null description turns into an empty text.
    EXPECT_EQ(shown(1), std::tuple("\"Name\"", 20, 0, 0, true, false, ""));
}

}  // namespace
