#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/component/universal/UniversalGrammar.h"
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

// Each token's text after a sign for its kind: ! invalid, k keyword or symbol, i, r and x numbers, n name, s string.
QString Tokens(const QString& text) {
    QStringList shown;
    for (const TvqToken& token : UniversalSyntax().Scanner.Scan(text)) {
        if (token.Kind != kEndOfText)
            shown.append(QString("-!irxnnnnsssssssssss-k")[std::min<int>(token.Kind, kFirstWordKind)] +
                         (":" + token.Text));
    }
    return shown.join(' ');
}

TEST(UniversalTest, ScannerSplitsTheSymbolsAndWordsOfTheDialect) {
    const std::pair<const char*, const char*> cases[] = {
        {"SeLeCt a_1 t.* t .*", "k:SeLeCt n:a_1 n:t k:.* n:t k:.*"},
        {"$a a$ @a a@ #a ~ ~a ~1", "!:$ n:a n:a$ k:@ n:a n:a@ n:#a k:~ n:~a n:~1"},
        {"1. .5 1e-5 2E3 007 0xaF 0xg 1e 1e+ 1ex", "r:1. r:.5 r:1e-5 r:2E3 i:007 x:0xaF !:0x n:g !:1e !:1e+ !:1e n:x"},
        {"!= <> =< != !> !< ! |", "k:!= k:<> k:= k:< k:!= k:!> k:!< !:! !:|"},
        {"a--b c\nd - e", "n:a n:d k:- n:e"},
        {"{d '1'} { ts '2' } {tn'3'} {  d '4'}", "s:{d '1'} s:{ ts '2' } s:{tn'3'} !:{  n:d s:'4' !:}"},
        {"'it''s' [a]]b] `a``b` \"a\"\"b\" 'open", "s:'it''s' n:[a]]b] n:`a``b` n:\"a\"\"b\" !:'open"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Tokens(text), expected) << text;
}

TEST(UniversalTest, ACriterionMayLackItsLeftOperand) {
    TDialectBench bench("universal");
    EXPECT_EQ(bench.EchoCriterion("> 5 or between 1 and 2 or not in (1, 2) or not like 'a%' or is not null"),
              "> 5 Or Between 1 And 2 Or Not In (1, 2) Or Not Like 'a%' Or Is Not Null");
    EXPECT_EQ(bench.EchoCriterion("= true or not x > 1"), "= True Or Not x > 1");
    EXPECT_EQ(bench.Echo("select 1 where x = true"), "Select 1 Where x = true");
}

}  // namespace
