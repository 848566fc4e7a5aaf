/*
 * Edits a postgresql SELECT, including one that heads a union, and checks refusals and a denied
 * Into clause.
 */
#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

namespace {

struct QueryPropsPgTest : TQueryPropsTest {
    QueryPropsPgTest() : TQueryPropsTest("postgresql") {}
};

TEST_F(QueryPropsPgTest, EditsTheSelectAndTheLimitOfItsWholeUnion) {
    const auto answer = [this](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "eLimit"), "10");
        EXPECT_EQ(TextOf(dialog, "editTableName"), "s.\"X\"");
        // A click toggles: cbLimit was set by the statement and is cleared, while cbOffset and
        // checkTemporary become checked.
        for (const char* name : {"rbDistinct", "cbLimit", "cbOffset", "checkTemporary"})
            Click(dialog, name);
        Screenshot(dialog, "query-props-postgresql");

        Type(dialog, "eOffset", "-5");
        Dialogs.ExpectMessage("'-5' is not a valid integer value");
        Click(dialog, "bOk");
        Type(dialog, "eOffset", "5");
        // An empty name is refused while its clause is on; the offset is valid by now, so this
        // message is the next to come.
        Type(dialog, "editTableName", "");
        Dialogs.ExpectMessage("INTO TABLE: Invalid object name");
        Click(dialog, "bOk");
        Type(dialog, "editTableName", "two words");
        Click(dialog, "bOk");
    };
    // The limit belongs to the whole union, so Offset 5 replaces Limit 10 after the second SELECT,
    // which itself is unchanged.
    EXPECT_EQ(Edit("select 1 into s.\"X\" from t union select 2 from u limit 10", answer),
              "Select Distinct 1 Into Temporary Table \"two words\" From t union Select 2 From u Offset 5");
}

TEST_F(QueryPropsPgTest, HidesADeniedIntoClause) {
    SyntaxProvider->DenyIntoClause = true;
    const auto answer = [](QDialog& dialog) {
        EXPECT_FALSE(Find(dialog, "gbIntoClause").isVisible());
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit("select all 1 from t limit 1 offset 2", answer), "Select All 1 From t Limit 1 Offset 2");
}

}  // namespace
