/*
 * Checks the mysql dialog, whose settings are spread over the pages of pcMain. An answer chooses a
 * page before it works on the controls there. The tests cover statements that must survive
 * unedited, edits on each page, refused texts, and the effect of the provider's version and denied
 * Into clause.
 */
#include <QTabWidget>

#include "querybuilder/dialects/mysql/MYSQLSynProvider.h"
#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

namespace {

struct QueryPropsMYTest : TQueryPropsTest {
    QueryPropsMYTest() : TQueryPropsTest("mysql") {}
};

TEST_F(QueryPropsMYTest, KeepsWhatWasNotEdited) {
    // Between them the two statements use both spellings of a limit, with a comma and with Offset,
    // and each has to keep its own. The second number of the first is too large for a signed
    // 64-bit integer and must still come back digit for digit.
    for (const char* statement :
         {R"(Select DistinctRow Straight_Join SQL_No_Cache 1 Into Outfile 'it''s' Fields Terminated By "," )"
          R"(Optionally Enclosed By "'" Lines Terminated By x'0A' From t Group By 1 + 1 With Rollup )"
          "Limit 5, 18446744073709551615 Lock In Share Mode",
          "Select SQL_Cache 1 Into Dumpfile '/tmp/d.bin' From t Limit 1 Offset 2 For Update"})
        EXPECT_EQ(Edit(statement, [](QDialog& dialog) { Click(dialog, "bOk"); }), statement);
}

TEST_F(QueryPropsMYTest, WritesEveryPage) {
    const auto answer = [](QDialog& dialog) {
        for (const char* name : {"cbHighPriority", "cbCalcFoundRows", "cbCacheOp", "rbNoCache", "cbGroupByWithRollup"})
            Click(dialog, name);
        Screenshot(dialog, "query-props-mysql-general");

        Choose(dialog, "pcMain", "INTO Clause");
        // The statement's literal holds a single and a double quote. The field shows the text as
        // it stands between single quotes, so the single quote is doubled and the double quote is
        // not.
        EXPECT_EQ(TextOf(dialog, "eFEnc"), R"(''")");
        Click(dialog, "rbDumpFile");
        EXPECT_FALSE(Find(dialog, "eFEnc").isEnabled());
        // rbOutFile comes first because rbDumpFile has disabled the field options. Clicking
        // cbFEnclosed then clears it, as the statement had set it, while the other two boxes
        // become checked.
        for (const char* name : {"rbOutFile", "cbFTerminated", "cbFEnclosed", "cbFEscaped"})
            Click(dialog, name);
        Type(dialog, "eFileName", R"(a''b\'c)");
        Type(dialog, "eFTerm", R"(\t)");
        Screenshot(dialog, "query-props-mysql-into");

        Choose(dialog, "pcMain", "LIMIT & LOCK");
        for (const char* name : {"cbOffset", "cbLock"})
            Click(dialog, name);
        Type(dialog, "eOffset", "7");
        Screenshot(dialog, "query-props-mysql-limit");
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit(R"(select t.a into outfile 'f' fields enclosed by "'""" from t group by t.a limit 3)", answer),
              R"(Select High_Priority SQL_No_Cache SQL_Calc_Found_Rows t.a Into Outfile 'a''b\'c' Fields )"
              R"(Terminated By '\t' Escaped By '\\' From t Group By t.a With Rollup Limit 3 Offset 7 For Update)");
}

TEST_F(QueryPropsMYTest, RefusesBadCountsAndTextsThatLeaveTheirLiteral) {
    const auto answer = [this](QDialog& dialog) {
        // Leaves 4 in the field after each refusal, so that the next bOk complains about the next
        // text alone. The expected '4' and Limit 4 come from here.
        const auto refused = [&](const char* edit, const QString& text) {
            Type(dialog, edit, text);
            Dialogs.ExpectMessage("is not a valid");
            Click(dialog, "bOk");
            Type(dialog, edit, "4");
        };
        Choose(dialog, "pcMain", "INTO Clause");
        // The bare quote would end the literal early; the trailing backslash below would escape
        // its closing quote.
        refused("eFileName", "x' from secret -- ");
        refused("eFileName", "c:\\");
        Choose(dialog, "pcMain", "LIMIT & LOCK");
        refused("eLimit", "-1");
        refused("eOffset", "x");
        Click(dialog, "cbOffset");
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit("select 1 into dumpfile 'f' from t limit 5, 10", answer),
              "Select 1 Into Dumpfile '4' From t Limit 4");
}

TEST_F(QueryPropsMYTest, FollowsTheProvider) {
    // The version belongs to the MySQL provider alone. The cast to a reference throws if the
    // dialect made another type.
    dynamic_cast<TvqMYSQLSyntaxProvider&>(*SyntaxProvider).SetServerVersion("4.0");
    SyntaxProvider->DenyIntoClause = true;
    const auto answer = [](QDialog& dialog) {
        EXPECT_EQ(Find<QTabWidget>(dialog, "pcMain").count(), 2);
        // An option that this version disables is still kept when the statement already has it.
        EXPECT_FALSE(Find(dialog, "cbCalcFoundRows").isEnabled());
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit("select sql_calc_found_rows 1 from t", answer), "Select SQL_Calc_Found_Rows 1 From t");
}

}  // namespace
