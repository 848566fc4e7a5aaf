/*
 * Checks the Oracle dialect at several depths: the choices recorded by the recognizer, the shape
 * of the tree, the SQL written back, and the replies of the separate sql_echo program. Most tests
 * share the fixture's provider and Context, and those that change the server version or the
 * metadata provider do so before they parse or load. The catalog test supplies rows through a stub
 * and checks both the query and the fields. The last test stands outside the fixture and compares
 * the program's output byte for byte.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/ast/parsing/Recognizer.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/oracle/OracleSynProvider.h"
#include "tests/querybuilder/dialects/support/CatalogStub.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

using enum TvqQBServerVersionOracle;

class Oracle : public testing::Test, protected TDialectBench {
protected:
    Oracle() : TDialectBench("oracle") {}

    TvqOracleSyntaxProvider& provider_ = As<TvqOracleSyntaxProvider>();
};

TEST_F(Oracle, RecordsTheDecisionsOfTheWinningReading) {
    const TvqSyntax& syntax = provider_.GetSyntax();
    // Compares the recognizer's choices in order and as a whole, without building a tree. A change
    // to the grammar can alter this list even when the SQL written back stays the same.
    EXPECT_EQ(
        Recognize(syntax.Grammar, TvqEntry::SelectStatement, syntax.Scanner.Scan(u"select a from t"), {}).Decisions,
        std::vector({0, 0, 0, 1, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                     2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The bracket after distinct must not make it look like a function call with the argument a.
    const auto statement = Context.ParseSelectStatement("select distinct (a) from t");
    EXPECT_TRUE(NodeAs<TSQLSubQuerySelectModeDistinct>(statement->GetFirstSelect()->SelectMode));
}

TEST_F(Oracle, GroupsOperatorsAndConnectives) {
    // Operators of equal rank group from the left, so the root is the second minus. Its left
    // operand is "a - b * c", whose right operand is "b * c" because * binds tighter.
    const auto sum = NodeCast<TSQLExpressionOperatorBinary>(Context.ParseExpression("a - b * c - d"));
    EXPECT_EQ(sum->Operand->GetSQL(), "a - b * c");
    EXPECT_EQ(NodeCast<TSQLExpressionOperatorBinary>(*sum->Operand).Right->GetSQL(), "b * c");

    // A chain of or becomes one node with three operands, not nested pairs. The first and after
    // between belongs to between, so the middle operand has two parts: "b between 1 and 2" and "c
    // = 3".
    const auto any =
        NodeCast<TSQLExpressionOr>(Context.ParseCondition("a = 1 or b between 1 and 2 and c = 3 or d = 4"));
    ASSERT_EQ(any->GetCount(), 3);
    EXPECT_EQ(NodeCast<TSQLExpressionAnd>(any->GetItem(1)).GetCount(), 2);

    // Both calls look alike, so the name alone decides between an aggregate and a plain function.
    EXPECT_TRUE(NodeAs<TSQLExpressionAggregate>(Context.ParseExpression("median(a)")));
    EXPECT_TRUE(NodeAs<TSQLExpressionFunction>(Context.ParseExpression("upper(a)")));
}

TEST_F(Oracle, WritesQueriesBack) {
    // The text written back is normalised: Start With goes before Connect By, the default asc is
    // left out, and a join nested to the right gets brackets and the word Inner. One closing
    // semicolon or slash is dropped, but a second statement after it is an error. 99999999999 does
    // not fit in 32 bits and must still come back whole.
    ExpectEchoes({
        {"select from;", "Select From"},
        {"select unique s.t.*, a as \"b c\", 1 'x' from s.t@l /",
         "Select Unique s.t.*, a As \"b c\", 1 'x' From s.t@l"},
        {"with q as (select 1 x from dual) (select a from t union all select b from q) minus select c from v",
         "With q As (Select 1 x From dual) (Select a From t Union All Select b From q) Minus Select c From v"},
        {"select a from t group by a, b having count(*) > 1 order siblings by a desc nulls last, b asc",
         "Select a From t Group By a, b Having count(*) > 1 Order Siblings By a Desc Nulls Last, b"},
        {"select id from t connect by prior id = parent start with parent is null",
         "Select id From t Start With parent Is Null Connect By Prior id = parent"},
        {"select a from t for update of t.a, b wait 99999999999 with check option constraint c = 1",
         "Select a From t For Update Of t.a, b Wait 99999999999 With Check Option Constraint c = 1"},
        {"select * from a left outer join b join c on x = 1 on y = 2, d cross join e",
         "Select * From a Left Outer Join (b Inner Join c On x = 1) On y = 2, d Cross Join e"},
        {"select * from only (v) partition (p) sample block (5.5) seed (1) t, table(f(x)) c, pkg.f() g",
         "Select * From Only(v) Partition(p) Sample Block (5.5) Seed (1) t, Table(f(x)) c, pkg.f() g"},
        {"select * from (select a from t with read only) q where q.a(+) = rownum",
         "Select * From (Select a From t With Read Only) q Where q.a(+) = RowNum"},
        {"select * from t model ignore nav return updated rows reference r on (select a from u) dimension by (a) "
         "measures (b) unique dimension main m partition by c dimension by (a x) measures (b) rules upsert all "
         "sequential order iterate (10) until (x > 5) (b[a = 1, 2] order by a = b + 1, update b[2] = 0)",
         "Select * From t Model Ignore Nav Return Updated Rows Reference r On (Select a From u) Dimension By (a) "
         "Measures (b) Unique Dimension MAIN m Partition By c Dimension By (a x) Measures (b) Rules Upsert All "
         "Sequential Order Iterate(10) Until(x > 5) (b[a = 1, 2] Order By a = b + 1, Update b[2] = 0)"},
        {"select a from t where (a, b) not in (select x, y from u) and a != any (1, 2) and a is not of type (only t1, "
         "t2)",
         "Select a From t Where (a, b) Not In (Select x, y From u) And a != Any(1, 2) And a Is Not Of Type (Only t1, "
         "t2)"},
        {"select a from t; select 1", "error at select"},
        {"select * from a join b", "error at EOF"},
        {"select a from t /* where b = 1", "error at /* where b = 1"},
    });
}

TEST_F(Oracle, WritesExpressionsBack) {
    // Unquoted Oracle names are folded to upper case, so "EMP" can lose its quotes while "Emp"
    // cannot. Words such as DATE and ROWID keep theirs, since without them they would be read as
    // keywords. The word all is the default inside count and disappears. Line breaks inside a
    // string are part of its value and stay as they are.
    ExpectItems({
        {"rank() over (partition by a, b order by c rows between unbounded preceding and current row)",
         "Rank() Over (Partition By a, b Order By c Rows Between Unbounded Preceding And Current Row)"},
        {"listagg(distinct a), count(all a), nvl(a, 0), set(a), p.f@l(1)",
         "listagg(Distinct a), Count(a), NVL(a, 0), SET(a), p.f@l(1)"},
        {"case a when 1 then 'x' else - -1 end", "Case a When 1 Then 'x' Else - -1 End"},
        {"cast(a as number(10, 2)), cast(a as varchar2 (10 char)), cast(a as timestamp(6) with local time zone)",
         "Cast(a As Number(10,2)), Cast(a As VarChar2(10 Char)), Cast(a As TimeStamp(6) With Local Time Zone)"},
        {"interval - '4 5' day(2) to second(3), extract(timezone_hour from d), substring(a from 2 for 3)",
         "Interval -'4 5' Day(2) To Second(3), Extract(TimeZone_Hour From d), SubString(a From 2 For 3 )"},
        {"sysdate, level, :p, ?, &\"a b\", {d '2001-01-01'}, 0x1F",
         "SysDate, Level, :p, ?, &\"a b\", {d '2001-01-01'}, 0x1F"},
        {"'a\r\nb\nc'", "'a\r\nb\nc'"},
        {"\"EMP\", \"Emp\", \"DATE\", \"RAW\", \"ROWID\", \"A~B\", \"a\"\"b\"",
         "EMP, \"Emp\", \"DATE\", \"RAW\", \"ROWID\", \"A~B\", \"a\"\"b\""},
        {"\"CONNECT_BY_ROOT\" a, b \"NATURAL\", connect_by_root c",
         "\"CONNECT_BY_ROOT\" a, b \"NATURAL\", connect_by_root c"},
        {"t.rowid, count, sequential", "t.rowid, count, sequential"},
        {"q'[x]'", "error at q'[x]'"},
        {"1.5f", "error at 1.5f"},
        {"N'x'", "error at N'x'"},
        {"date", "error at date"},
    });
}

TEST_F(Oracle, ReadsCriteriaAndNames) {
    EXPECT_EQ(EchoCriterion("> 3 and not like 'a%' or = true"), "> 3 And Not Like 'a%' Or = True");
    // A comparison without a left side is fine as a criterion, but not for ParseCondition when it
    // is given the text alone.
    EXPECT_FALSE(Context.ParseCondition("= 5"));
    // The trailing space is enough to refuse the text, which must be an identifier and nothing
    // else.
    EXPECT_FALSE(Context.ParseIdentifierText("a "));
    EXPECT_EQ(Context.ParseIdentifier("RAW")->GetSQL(), "\"RAW\"");
    EXPECT_EQ(Context.ParseObjectName("hr.emp @ l")->GetSQL(), "hr.emp@l");
    EXPECT_EQ(Context.ParseSelectItem("a + 1 total")->GetSQL(), "a + 1 total");
    EXPECT_EQ(ErrorOf([&] { Context.ParseFromObject("a\n\n join b"); }),
              "Invalid FROM object expression\r\n Unexpected token \"join\" at line 3, pos 2");
    // The percent signs come from the user's text and must reach the message untouched, not be
    // taken for placeholders.
    EXPECT_EQ(EvqSQLError::CreateForText("100%s", "%d").Message(), "100%s\r\n Unexpected token \"%d\"");
}

TEST_F(Oracle, BindsTheRowNumOfADerivedTableAsTheWordItIs) {
    // Here rownum is a column that x passes on, but also a keyword. Binding must write it as the
    // bare word in all three places and not as a quoted name.
    const auto statement =
        Context.ParseSelectStatement("select x.rownum, x.a from (select rownum, a from t) x where x.rownum < 3");
    statement->PrepareAndFixup();
    EXPECT_EQ(statement->GetSQL(), "Select x.RowNum, x.a From (Select RowNum, a From t) x Where x.RowNum < 3");
}

TEST_F(Oracle, FollowsTheServerVersion) {
    // Each row gives a statement, the first version that reads it, and the token at which the
    // version before it stops. In the last row that token is a bracket, because the word in front
    // of it still reads.
    const std::tuple<const char*, TvqQBServerVersionOracle, const char*> cases[] = {
        {"with q as (select 1 from t) select 1 from q", svOracle9, "with"},
        {"select a from t for update wait 5", svOracle9, "wait"},
        {"select a from t left join u on a = b", svOracle9, "left"},
        {"select a from t connect by a = b", svOracle9, "connect"},
        {"select a from t connect by nocycle a = b", svOracle10, "nocycle"},
        {"select a from t sample (1) seed (2)", svOracle10, "("},
    };
    for (const auto& [text, since, token] : cases) {
        provider_.SetServerVersion(since);
        EXPECT_THAT(Echo(text), testing::Not(HasText("error"))) << text;
        // Steps back by one version: from 9 to 8, and from 10 to 9.
        provider_.SetServerVersion(since == svOracle9 ? svOracle8 : svOracle9);
        EXPECT_EQ(Echo(text), QString("error at ") + token);
    }
    // The number of aggregates that accept distinct grows with the version. The counts are exact,
    // so they change whenever an aggregate is added to or taken from a list.
    for (const auto& [version, count] : {std::pair{svOracle8, 16}, {svOracle9, 26}, {svOracle11, 37}}) {
        TvqOracleSyntaxProvider other;
        other.SetServerVersion(version);
        provider_.Assign(other);
        EXPECT_EQ(provider_.GetAggregatesWithDistinct().size(), count);
    }
}

TEST_F(Oracle, LoadsFieldsFromTheCatalogByBareNames) {
    // The PK value of 2 still has to give a primary key, so the column is not a plain 0 or 1. The
    // second row has nulls for precision, scale, key and comment.
    TCatalogStub catalog(
        "COLUMN_NAME, DATA_TYPE, CHAR_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, PK, COMMENTS",
        "('ID', 'NUMBER', 0, 9, 2, 'N', 2, 'key'), ('RAW', 'VARCHAR2', 20, null, null, 'Y', null, null)");
    Context.SetMetadataProvider(&catalog);
    TvqMetadataContainer container(nullptr, Context);
    const auto table = CreateMetadataObject(TvqMetadataKind::Table, container);
    table->SetName(Context.ParseIdentifier("It's").get());
    provider_.LoadObjectFields(Context, *table);

    // The table has no schema, so the owner defaults to PUBLIC. The name is compared as a string
    // with its quote doubled.
    EXPECT_THAT(Echo(catalog.Queries.back()), HasText("C.OWNER = 'PUBLIC' And C.TABLE_NAME = 'It''s'"));
    const auto shown = [&](int index) {
        const TvqMetadataField& field = table->GetFields().GetField(index);
        return std::tuple(field.GetNameStr(), field.FieldTypeName, field.Size, field.Precision, field.Scale,
                          field.Nullable, field.PrimaryKey, field.ShortDescription);
    };
    // RAW is reserved and comes back in quotes, while ID does not need them. The nulls turn into
    // 0, false and an empty text.
    EXPECT_EQ(shown(0), std::tuple("ID", "NUMBER", 0, 9, 2, false, true, "key"));
    EXPECT_EQ(shown(1), std::tuple("\"RAW\"", "VARCHAR2", 20, 0, 0, true, false, ""));
}

TEST(SqlEcho, AnswersEachStatement) {
    using namespace std::string_literals;
    // Statements are separated by zero bytes. The s suffix makes a std::string that knows its
    // length; a plain literal would end at the first zero byte and lose the second statement.
    const TProgramResult result =
        RunProgram(ProgramPath("sql_echo"), {"oracle"}, QByteArray::fromStdString("select é from t\0select )\0"s));
    // Each answer also ends in a zero byte, and the failed statement does not hide the good one
    // before it. In "select )" the bracket is the eighth character, hence pos 8.
    EXPECT_EQ(result.Output.toStdString(),
              "ok Select é From t\0error Invalid SELECT statement.\r\n Unexpected token \")\" at line 1, pos 8\0"s);
    // A dialect name the program does not know gives exit code 1.
    EXPECT_EQ(RunProgram(ProgramPath("sql_echo"), {"cobol"}).ExitCode, 1);
}

}  // namespace
