/*
 * Checks the Access dialect by parsing queries and comparing the text written back, or the token
 * at which parsing fails. The cases cover whole queries, then expressions and criteria, and last
 * the provider settings that switch syntax off.
 */
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/dialects/access/AccessSynProvider.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

class Access : public testing::Test, protected TDialectBench {
protected:
    Access() : TDialectBench("access") {}
};

// A bare join comes back as Inner Join. With nothing selected after it, distinct is read as a
// column and gets brackets.
TEST_F(Access, WritesQueriesBack) {
    ExpectEchoes({
        {"SELECT DISTINCTROW TOP 10 PERCENT a INTO [New Table] FROM t",
         "Select DistinctRow Top 10 Percent a Into [New Table] From t"},
        {"select top 5 * from t union all select top 10 -a + b from u order by 1;",
         "Select Top 5 * From t union All Select Top 10 -a + b From u Order By 1"},
        {"select * from t left join u on a = b join v on c", "Select * From t Left Join u On a = b Inner Join v On c"},
        {"select distinct from t", "Select [distinct] From t"},
        {"select a b from t", "error at b"},
        {"select * from t natural join u", "error at natural"},
        {"select * from a!b", "error at !"},
    });
}

// Comments do not nest here: the first closing mark ends the comment, so "+ d" is still part of
// the sum.
TEST_F(Access, WritesExpressionsBack) {
    ExpectEchoes({
        {"select forms!f!c, t.value, from, order_id, [date], date, [a]]b] as 'x'",
         "Select forms.f.c, t.[value], [from], [order_id], [date], date, [a]]b] As 'x'"},
        {"select #1/1/2000#, \"a\"\"b\", 1.e5, yes, no, ?[My Param], :p_1",
         "Select #1/1/2000#, \"a\"\"b\", 1.e5, Yes, No, ?[My Param], :p_1"},
        {"select a \\ b mod c ^ d & e, iif(a > 1, date(), left(s, 1)), count(distinct a)",
         "Select a \\ b mod c ^ d & e, iif(a > 1, Date(), Left(s, 1)), Count(Distinct a)"},
        {"select a /* b /* c */ + d", "Select a + d"},
        {"select t.order", "error at order"},
        {"select a != b", "error at ="},
        {"select 1.", "error at 1."},
        {"select N'x'", "error at N'x'"},
    });
    // Comparisons group to the right, as a = (b = c). The echoed text would not show this, so the
    // node is examined.
    EXPECT_EQ(NodeCast<TSQLExpressionOperatorBinary>(Context.ParseExpression("a = b = c"))->Right->GetSQL(), "b = c");
    EXPECT_EQ(EchoCriterion("not like 'a*' or between 1 and 2 or is null"),
              "Not Like 'a*' Or Between 1 And 2 Or Is Null");
    // A criterion may leave out its left operand; a condition may not.
    EXPECT_FALSE(Context.ParseCondition("> 5"));
}

TEST_F(Access, FollowsItsSettings) {
    EXPECT_EQ(Echo("select * from (select a from t) x"), "Select * From (Select a From t) x");
    TvqMSAccessSyntaxProvider other;
    other.SetServerVersion(other.svMSJET3);
    other.DenyIntoClause = true;
    // Assign carries the settings over to the provider already in use, so the derived table that
    // parsed above is now refused.
    SyntaxProvider->Assign(other);
    EXPECT_FALSE(SyntaxProvider->SupportsDerivedTables());
    ExpectEchoes({{"select * from (select a from t) x", "error at select"}, {"select a into b", "error at into"}});
}

}  // namespace
