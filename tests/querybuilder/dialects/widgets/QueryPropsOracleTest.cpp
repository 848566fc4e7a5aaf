/*
 * Walks through the quantifiers of an oracle SELECT, checking which button is shown at first and
 * what is written after another is chosen.
 */
#include <QRadioButton>

#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

namespace {

struct QueryPropsOracleTest : TQueryPropsTest {
    QueryPropsOracleTest() : TQueryPropsTest("oracle") {}
};

TEST_F(QueryPropsOracleTest, ShowsAndReplacesTheQuantifier) {
    // The third case ends with bCancel, so its choice of rbDistinct must be dropped and Select All
    // stay; the first two confirm their choice with bOk.
    const struct {
        const char *Statement, *Shown, *Chosen, *Button, *Expected;
    } cases[] = {
        {"select distinct 1 from t", "rbDistinct", "rbNone", "bOk", "Select 1 From t"},
        {"select 1 from t", "rbNone", "rbUnique", "bOk", "Select Unique 1 From t"},
        {"select all 1 from t", "rbAll", "rbDistinct", "bCancel", "Select All 1 From t"},
    };
    for (const auto& test : cases) {
        const auto answer = [&](QDialog& dialog) {
            Screenshot(dialog, "query-props-oracle");
            EXPECT_TRUE(Find<QRadioButton>(dialog, test.Shown).isChecked()) << test.Statement;
            Click(dialog, test.Chosen);
            Click(dialog, test.Button);
        };
        EXPECT_EQ(Edit(test.Statement, answer), test.Expected);
    }
}

}  // namespace
