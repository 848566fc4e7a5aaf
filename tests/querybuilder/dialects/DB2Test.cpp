/*
 * Checks the DB2 dialect at three levels: text parsed and written back, queries taken through the
 * query builder's model, and fields loaded from a stubbed catalog. The echo cases also pin down
 * where parsing stops, as "error at" and the token. The model test guards clause order, which a
 * rebuild from parts could lose.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

class DB2 : public testing::Test, protected TDialectBench {
protected:
    DB2() : TDialectBench("db2") {}

    // Each case is a select list.
    void ExpectLists(std::initializer_list<TEchoCase> cases) {
        // Wraps the list in a query and strips the frame again. remove() takes out every
        // occurrence, so a list must not itself contain "Select " or " From t". Error texts
        // contain neither and pass through unchanged.
        for (const TEchoCase& each : cases)
            EXPECT_EQ(Echo(QString("select %1 from t").arg(each.Text)).remove("Select ").remove(" From t"),
                      QString(each.Expected));
    }
};

// Row or Rows follows the count: "first 5 row" becomes 5 Rows, while 1 or no count gives Row. The
// count 99999999999 exceeds 32 bits and must survive. Unlike some dialects, a query needs a From
// clause and a derived table needs an alias, hence the errors at EOF. An unclosed comment is
// reported from its start to the end of the text.
TEST_F(DB2, WritesQueriesBack) {
    ExpectEchoes({
        {"select a from t fetch first 5 row only for read only with rs",
         "Select a From t Fetch First 5 Rows Only For Read Only With RS"},
        {"select a from t order by a desc nulls last fetch first rows only for update of s.t.a, b optimize for 1 rows "
         "with rr use and keep exclusive locks;",
         "Select a From t Order By a Desc Nulls Last Fetch First Row Only For Update Of s.t.a, b Optimize For 1 Row "
         "With RR Use And Keep Exclusive Locks"},
        {"with c(x) as (select a from t) select x from c except all select b from u fetch first 99999999999 rows only "
         "for fetch only",
         "With c(x) As (Select a From t) Select x From c except All Select b From u Fetch First 99999999999 Rows Only "
         "For Fetch Only"},
        {"select distinct a from t left join u on t.k = u.k", "Select Distinct a From t Left Join u On t.k = u.k"},
        {"select all a from only (s.t) x, outer(u), table(s.f(1)) as r, (values (1, 2), 3) v (a, b)",
         "Select All a From Only(s.t) x, Outer(u), TABLE(s.f(1)) As r, (Values (1, 2), 3) v(a, b)"},
        {"select * from t x tablesample bernoulli(10) repeatable (7), u tablesample system (1)",
         "Select * From t x TableSample Bernoulli (10) Repeatable(7), u TableSample System(1)"},
        {"select * from lateral return data until federated sqlstate value '01' sqlcode 1, 2, federated sqlstate '02' "
         "within (select a from t) q (x), table (select b from u) r",
         "Select * From Lateral Return Data Until Federated SQLState Value '01' SQLCode 1, 2, Federated SQLState '02' "
         "Within (Select a From t) q(x), Table (Select b From u) r"},
        {"select from", "Select From"},
        {"select 1", "error at EOF"},
        {"select * from (select a from t)", "error at EOF"},
        {"(select a from t order by a) union select b from u", "error at )"},
        {"select a from t optimize for 1 row for read only", "error at for"},
        {"select a from t /* where b = 1", "error at /* where b = 1"},
    });
}

// Many cases sit on token borders. "end-execute" splits into end-exec and the alias ute, "end -1"
// is a subtraction, and "end-1" fails. "current x" is no known register, so it is a column current
// with alias x. Quotes fall away only where the name stays the same without them: "EMP" loses
// them, while "USER" and "AGE" keep them.
TEST_F(DB2, WritesExpressionsBack) {
    ExpectLists({
        {"current date, 1 + current time, current user u, current x, current lock timeout, client acctng",
         "Current Date, 1 + Current Time, Current User u, current x, Current Lock Timeout, Client Acctng"},
        {"x = d + 3 months - (a + 1) day, a concat b || c, ~a, a~b, days(d)",
         "x = d + 3 Months - (a + 1) Day, a Concat b || c, ~a, a~b, Days(d)"},
        {"count_big(*), stddev(distinct a), f(distinct a), rank() over (partition by a, b order by c)",
         "count_big(*), StdDev(Distinct a), f(Distinct a), rank() Over (Partition By a, b Order By c)"},
        {"cast(a as decimal(10, 2)), cast(a as s.money), cast(a as interval day(2) to second)",
         "Cast(a As Decimal(10,2)), Cast(a As s.money), Cast(a As Interval Day(2) To Second)"},
        {"?, ? 3, :p, N'x', 0x1F, {d '2001-01-01'}, #a@b, end-exec /* /* */",
         "?, ?3, :p, N'x', 0x1F, {d '2001-01-01'}, #a@b, end-exec"},
        {"user, value, t.order, \"USER\", \"FROM\", \"AGE\", \"EMP\"",
         "User, value, t.order, \"USER\", \"FROM\", \"AGE\", EMP"},
        {"end-execute, end -1, 1., .5, 1.e2, 1.5e-3, {ts'2001-01-01 10:00:00'}, {t n'10:00'}",
         "end-exec ute, end - 1, 1., .5, 1.e2, 1.5e-3, {ts'2001-01-01 10:00:00'}, {t n'10:00'}"},
        {"age", "error at age"},
        {"first", "error at first"},
        {"hours(d)", "error at hours"},
        {"x'1F'", "error at x'1F'"},
        {"end-1", "error at end-"},
        {"0xg", "error at 0x"},
        {"1e+ 5", "error at 1e+"},
        {"{d  '2001-01-01'}", "error at {d "},
        {"a ! b", "error at !"},
    });
    // The text "~a" would look the same if the tilde were part of the name, so the node type is
    // checked.
    EXPECT_TRUE(NodeAs<TSQLExpressionOperatorPrefix>(Context.ParseExpression("~a")));
    EXPECT_EQ(EchoCriterion("not in (1, 2) or = true"), "Not In (1, 2) Or = True");
}

TEST_F(DB2, TheQueryModelKeepsWhatDependsOnOrder) {
    TvqQueryBuilder builder;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(SyntaxProvider.get());
    // These texts are already in the form that is written, so each serves as both input and
    // expected result. The first two differ in whether Order By or Fetch First comes first, and
    // that order has to be kept.
    for (const char* text : {
             "Select a From t Order By a Fetch First 3 Rows Only Optimize For 3 Rows",
             "Select a From t Fetch First 3 Rows Only Order By a",
             "Select a From t Union Select b From u Order By 1 Fetch First 3 Rows Only With UR",
             "Select 1 From a, b, Lateral (Select b.x From c) q Where a.x = q.x",
         }) {
        builder.SetSQL(text);
        EXPECT_EQ(builder.GetSQL(), text);
    }
    builder.SetSQL("Select a From t Union Select b From u Order By 1 Fetch First 3 Rows Only");
    // Moving the first SELECT right swaps it with its neighbour. Order By and Fetch First belong
    // to the whole union, so they stay at the end instead of travelling with a SELECT.
    builder.Query().UnionSubQueries().front()->MoveRight();
    EXPECT_EQ(builder.GetSQL(), "Select b From u Union Select a From t Order By 1 Fetch First 3 Rows Only");
}

TEST_F(DB2, LoadsFieldsFromTheCatalogByBareNames) {
    // The stub is given the column names and then the rows, so values must stand in the order of
    // the names.
    TCatalogStub catalog("NAME, COLTYPE, LENGTH, SCALE, NULLS, KEYSEQ, GENERATED, REMARKS",
                         "('ID', 'DECIMAL', 9, 2, 'N', 1, 'A', 'key'), ('USER', 'CHAR', 20, 0, 'Y', null, ' ', null)");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
    table->SetSchema(Context.ParseIdentifier("sales").get());
    table->SetName(Context.ParseIdentifier("It's").get());
    SyntaxProvider->LoadObjectFields(Context, *table);

    // The unquoted sales is looked up in upper case, while It's keeps its case and has its quote
    // doubled inside the literal.
    EXPECT_THAT(Echo(catalog.Queries.back()), HasText("tbcreator = 'SALES' And tbname = 'It''s'"));
    const auto shown = [&](int index) {
        const TvqMetadataField& field = table->GetFields().GetField(index);
        return std::tuple(field.GetNameStr(), field.FieldTypeName, field.Size, field.Scale, field.Nullable,
                          field.PrimaryKey, field.ReadOnly, field.LongDescription);
    };
    // For ID, NULLS 'N' gives not nullable, KEYSEQ 1 gives a key and GENERATED 'A' gives
    // read-only. In the next row a null KEYSEQ means no key, a blank GENERATED means writable, and
    // null REMARKS become an empty text. USER is a keyword, so its name is shown in quotes.
    EXPECT_EQ(shown(0), std::tuple("ID", "DECIMAL", 9, 2, false, true, true, "key"));
    EXPECT_EQ(shown(1), std::tuple("\"USER\"", "CHAR", 20, 0, true, false, false, ""));
    // The condition 0<>0 is never true, so the query yields the function's columns without any
    // rows.
    EXPECT_EQ(SyntaxProvider->GetProcedureFieldsQuery({}, "s.f", "null"),
              "select * from TABLE(s.f(null)) a where 0<>0 fetch first row only");
}

}  // namespace
