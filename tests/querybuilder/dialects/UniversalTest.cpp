#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

// clang-format off
TEST(UniversalTest, StatementsAreWrittenBack) {
    TDialectBench("universal").ExpectEchoes({
        {"select from t;", "Select From t"},
        {"select a b, 'x' e, f = g, i 'j', t.* from t", "Select a As b, 'x' As e, f = g, i As 'j', t.* From t"},
        {"select 1 UNION all select 2 except (select 3)", "Select 1 UNION All Select 2 except (Select 3)"},
        {"select * from a join b join c on x=1 on y=1 left join f(1) g on p=1",
         "Select * From a Inner Join (b Inner Join c On x = 1) On y = 1 Left Outer Join f(1) g On p = 1"},
        {"select stddev(distinct a), sum(all a), iif(a>1, 2, 3), CHAR_LENGTH(s), current_timestamp",
         "Select stddev(Distinct a), Sum(a), iif(a > 1, 2, 3), Char_Length(s), Current_TimeStamp"},
        {"select cast(x as national char varying(10)), cast(x as interval second(3, 2)), cast(x as s.t)",
         "Select Cast(x As National Char Varying(10)), Cast(x As Interval Second(3,2)), Cast(x As s.t)"},
        {"select ?, ? 1, :name, :1, @[a b], ? a", "Select ?, ?1, :name, :1, @[a b], ? As a"},
        {"select {d '2001-01-01'}, 0xAF, 1., ~ a, a % 2 || b", "Select {d '2001-01-01'}, 0xAF, 1., ~ a, a % 2 || b"},
        {"select count, sum from avg", "Select count, sum From avg"},
        {"select 1;;", "error at ;"},
        {"(select a from t order by a)", "error at order"},
        {"select a.b.c.d.e.f from t", "error at from"},
        {"select $a", "error at $"},
    });
}

TEST(UniversalTest, NamesKeepTheQuotesThatAServerMayNeed) {
    TDialectBench("universal").ExpectEchoes({
        {"select \"a\"\"b\", `x`, `a``b`, [a]]b]", "Select [a\"b], x, [a`b], [a]]b]"},
        {R"(select """a""", [`b`])", R"(Select ["a"], [`b`])"},
        {"select [user], user, [true], true, [a#b], #t, [~a], ~a", "Select [user], user, [true], true, [a#b], #t, [~a], ~a"},
    });
}
// clang-format on

}  // namespace
