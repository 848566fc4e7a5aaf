/*
 * Acts as a user in the db2 dialog of one SELECT and compares the SQL written afterwards. The
 * answer passed to Edit runs while the dialog is open and has to close it.
 */
#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

namespace {

struct QueryPropsDb2Test : TQueryPropsTest {
    QueryPropsDb2Test() : TQueryPropsTest("db2") {}
};

TEST_F(QueryPropsDb2Test, AddsARowLimitAfterTheOrder) {
    const auto answer = [this](QDialog& dialog) {
        EXPECT_FALSE(Find(dialog, "eFirst").isEnabled());
        Click(dialog, "rbDistinct");
        Click(dialog, "cbFirst");
        // A refused count leaves the dialog open, so one answer can try several. The message is
        // announced before the click that raises it.
        for (const QString count : {"abc", "-5"}) {
            Type(dialog, "eFirst", count);
            Dialogs.ExpectMessage("'" + count + "' is not a valid integer value");
            Click(dialog, "bOk");
        }
        Type(dialog, "eFirst", "10");
        Screenshot(dialog, "query-props-db2");
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit("select a from t order by a with ur", answer),
              "Select Distinct a From t Order By a Fetch First 10 Rows Only With UR");
}

TEST_F(QueryPropsDb2Test, KeepsOrRemovesARowLimit) {
    EXPECT_EQ(Edit("select all 1 from t fetch first row only", [](QDialog& dialog) { Click(dialog, "bOk"); }),
              "Select All 1 From t Fetch First 1 Row Only");

    const auto remove = [](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "eFirst"), "5");
        // The bad count does no harm here: once cbFirst is cleared, the text is not checked and
        // bOk closes the dialog.
        Type(dialog, "eFirst", "abc");
        Click(dialog, "cbFirst");
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit("select 1 from t fetch first 5 rows only", remove), "Select 1 From t");
}

}  // namespace
