/*
 * Runs the same dialog tests for interbase and firebird, whose name reaches the fixture as the
 * test parameter. The answers edit the First and Skip counts, and the written SQL shows how these
 * depend on each other.
 */
#include <QGroupBox>

#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

namespace {

class QueryPropsIbTest : public TQueryPropsTest, public testing::WithParamInterface<const char*> {
protected:
    QueryPropsIbTest() : TQueryPropsTest(GetParam()) {}
};

TEST_P(QueryPropsIbTest, ShowsAndRemovesFirstAndSkip) {
    // Makes an answer that clears the given box, so that one statement serves both removals.
    const auto without = [](const char* box) {
        return [box](QDialog& dialog) {
            Screenshot(dialog, QString("query-props-") + GetParam());
            EXPECT_EQ(Find<QGroupBox>(dialog, "gbSelectType").title(),
                      GetParam() == QString("firebird") ? "SELECT Type" : "SELECT");
            EXPECT_EQ(TextOf(dialog, "eFirst") + TextOf(dialog, "eSkip"), "10(1 + 2)");
            Click(dialog, box);
            // Holds for both boxes: clearing cbFirst disables the skip count too, which is why the
            // second result has lost both clauses.
            EXPECT_FALSE(Find(dialog, "eSkip").isEnabled());
            Click(dialog, "bOk");
        };
    };
    const char* statement = "select first 10 skip (1+2) distinct 1 from t";
    EXPECT_EQ(Edit(statement, without("cbSkip")), "Select First 10 Distinct 1 From t");
    EXPECT_EQ(Edit(statement, without("cbFirst")), "Select Distinct 1 From t");
}

TEST_P(QueryPropsIbTest, BracketsACountThatWouldRunIntoTheSelectList) {
    // A number or a parameter stays bare, while 1+2 gains brackets. (1+2) has its pair already,
    // but (1)*(2) merely starts and ends with brackets that do not match each other, so it needs
    // an outer pair.
    const std::pair<const char*, const char*> cases[] = {{"99999999999", "99999999999"},
                                                         {":n", ":n"},
                                                         {"1+2", "(1 + 2)"},
                                                         {"(1+2)", "(1 + 2)"},
                                                         {"(1)*(2)", "((1) * (2))"}};
    for (const auto& [typed, written] : cases) {
        const auto answer = [text = typed](QDialog& dialog) {
            // Skip cannot be chosen without First, hence cbFirst is clicked before cbSkip.
            EXPECT_FALSE(Find(dialog, "cbSkip").isEnabled());
            for (const char* control : {"rbAll", "cbFirst", "cbSkip"})
                Click(dialog, control);
            Type(dialog, "eFirst", text);
            Type(dialog, "eSkip", text);
            Click(dialog, "bOk");
        };
        EXPECT_EQ(Edit("select 1 from t", answer), QString("Select First %1 Skip %1 All 1 From t").arg(written));
    }
}

TEST_P(QueryPropsIbTest, StaysOpenOnABadCount) {
    const auto answer = [this](QDialog& dialog) {
        Type(dialog, "eFirst", "1 +");
        Dialogs.ExpectMessage("Bad expression");
        Click(dialog, "bOk");
        EXPECT_EQ(TextOf(dialog, "eFirst"), "1 +");
        Click(dialog, "bCancel");
    };
    EXPECT_EQ(Edit("select first 5 a from t", answer), "Select First 5 a From t");
}

// The returned name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Dialects, QueryPropsIbTest, testing::Values("interbase", "firebird"),
                         [](const auto& each) { return each.param; });

}  // namespace
