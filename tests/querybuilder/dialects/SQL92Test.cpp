#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/ast/parsing/Recognizer.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/sql92/SQL92SynProvider.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

class SQL92 : public testing::Test, protected TDialectBench {
protected:
    SQL92() : TDialectBench("sql92") {}
};

TEST_F(SQL92, ChoosesAmongReadings) {
    const TvqSyntax& syntax = SyntaxProvider->GetSyntax();
    EXPECT_EQ(
        Recognize(syntax.Grammar, TvqEntry::SelectStatement, syntax.Scanner.Scan(u"select a from t"), {}).Decisions,
        std::vector({0, 0, 1, 3, 1, 2, 0, 0, 0, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(NodeAs<TSQLExpressionBrackets>(Context.ParseExpression("((select a from t))")));
    EXPECT_TRUE(NodeAs<TSQLExpressionInSubQuery>(Context.ParseCondition("x in ((select a from t))")));
}

TEST_F(SQL92, WritesQueriesBack) {
    ExpectEchoes({
        {"(select total = a % 2, c.s.o.t.* union all select 2) EXCEPT select 3 order by 1;",
         "(Select total = a % 2, c.s.o.t.* union All Select 2) EXCEPT Select 3 Order By 1"},
        {"select * from (a join b on x = 1) cross join s.f() g, (select 1) as d",
         "Select * From (a Inner Join b On x = 1) Cross Join s.f() g, (Select 1) As d"},
        {"select UPPER(a), substring(s, 2), extract(day from d), current_timestamp, current_timestamp(), f(distinct a)",
         "Select Upper(a), SubString(s, 2), Extract(Day From d), Current_TimeStamp, Current_Timestamp(), f(Distinct "
         "a)"},
        {"select cast(a as interval day(2) to second(3)), cast(a as timestamp (3) with time zone), cast(a as bigint)",
         "Select Cast(a As Interval Day(2) To Second(3)), Cast(a As TimeStamp(3) With Time Zone), Cast(a As bigint)"},
        {"select ~ a, ~a, _b$, {d '2001-01-01'}, ?1, :p /* a /* b */", "Select ~ a, ~a, _b$, {d '2001-01-01'}, ?1, :p"},
        {"select \"Total\", \"Count\", count, \"user\"", "Select Total, \"Count\", count, \"user\""},
        {"select * from a natural join b", "error at natural"},
        {"select * from d.c.s.o.t", "error at ."},
        {"select position('a' in s)", "error at in"},
        {"select case when a = 1 then 2 end-1", "error at end-"},
        {"select N'x'", "error at N'x'"},
        {"select a 'b', 'c' as d, 'e'\n'f'", "error at 'f'"},
    });
}

// A server on which no other database can be reached, once that is switched on.
class TInformationSchema : public TCatalogStub {
public:
    TInformationSchema()
        : TCatalogStub("COLUMN_NAME, IS_NULLABLE, PRIMARY_KEY", "('false', 'NO', 'false'), ('b', 'YES', null)") {}

    bool RefusesPrefix = false;

protected:
    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override {
        if (RefusesPrefix && sql.contains(".INFORMATION_SCHEMA"))
            throw Exception("No such database");
        return TCatalogStub::CreateDataSet(sql);
    }
};

TEST_F(SQL92, LoadsFieldsFromTheInformationSchemaWhenAskedTo) {
    TInformationSchema server;
    Context.SetMetadataProvider(&server);
    TvqMetadataContainer container(nullptr, Context);
    const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
    table->SetDatabase(Context.ParseObjectName("\"Jo's db\"").get());
    table->SetSchema(Context.ParseIdentifier("s").get());
    table->SetName(Context.ParseIdentifier("It's").get());
    SyntaxProvider->LoadObjectFields(Context, *table);
    EXPECT_TRUE(server.Queries.isEmpty());

    TvqSQL92SyntaxProvider settings;
    settings.UseInformationSchema = true;
    SyntaxProvider->Assign(settings);
    SyntaxProvider->LoadObjectFields(Context, *table);
    EXPECT_THAT(Echo(server.Queries.back()), HasText("From \"Jo's db\".INFORMATION_SCHEMA.COLUMNS c"));
    EXPECT_THAT(Echo(server.Queries.back()),
                HasText("Where c.TABLE_CATALOG = 'Jo''s db' And c.TABLE_SCHEMA = 's' And c.TABLE_NAME = 'It''s'"));
    const TvqMetadataFieldsList& fields = table->GetFields();
    EXPECT_TRUE(!fields.GetField(0).Nullable && fields.GetField(0).PrimaryKey);
    EXPECT_TRUE(fields.GetField(1).Nullable && !fields.GetField(1).PrimaryKey);

    server.RefusesPrefix = true;
    SyntaxProvider->LoadObjectFields(Context, *table);
    EXPECT_THAT(Echo(server.Queries.back()), HasText("Where c.TABLE_SCHEMA = 's'"));
}

}  // namespace
