/*
 * Drives the dialogs of mssql and access through two fixtures that differ in the dialect name. The
 * mssql tests add, remove and preserve clauses; the access tests cover a refused count and a
 * denied Into clause. Each compares the written SQL or looks at the state of the controls.
 */
#include <QCheckBox>

#include "tests/querybuilder/dialects/widgets/QueryPropsTest.h"

namespace {

// Asks through QAbstractButton, the common base of check boxes and radio buttons, so one helper
// reads both.
bool IsChecked(const QDialog& dialog, const QString& name) {
    return Find<QAbstractButton>(dialog, name).isChecked();
}

struct QueryPropsMSTest : TQueryPropsTest {
    QueryPropsMSTest() : TQueryPropsTest("mssql") {}
};

struct QueryPropsAccessTest : TQueryPropsTest {
    QueryPropsAccessTest() : TQueryPropsTest("access") {}
};

TEST_F(QueryPropsMSTest, AddsEveryClause) {
    const auto answer = [](QDialog& dialog) {
        for (const char* name : {"eTop", "cbTopPercent", "cbTopWithTies", "eInto"})
            EXPECT_FALSE(Find(dialog, name).isEnabled()) << name;
        // The order matters: cbTopPercent and cbTopWithTies start disabled, so cbTop is clicked
        // before them.
        for (const char* name : {"rbDistinct", "cbTop", "cbTopPercent", "cbTopWithTies", "cbInto", "cbGroupByAll"})
            Click(dialog, name);
        Type(dialog, "eTop", "1+2");
        Type(dialog, "eInto", "New Table");
        Choose(dialog, "cbGroupByWith", "WITH CUBE");
        Screenshot(dialog, "query-props-mssql");
        Click(dialog, "bOk");
    };
    // The typed texts are not copied as they stand: 1+2 becomes (1 + 2), and New Table, a name
    // with a space, becomes [New Table].
    EXPECT_EQ(Edit("select t.a from t group by t.a", answer),
              "Select Distinct Top (1 + 2) Percent With Ties t.a Into [New Table] From t Group By All t.a With Cube");
}

TEST_F(QueryPropsMSTest, ShowsAndRemovesEveryClause) {
    const auto answer = [](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "eTop"), "@n");
        EXPECT_EQ(TextOf(dialog, "eInto"), "dbo.u");
        EXPECT_EQ(TextOf(dialog, "cbGroupByWith"), "WITH ROLLUP");
        // The two options of Top are cleared before cbTop itself, while they can still be clicked.
        for (const char* name : {"cbTopPercent", "cbTopWithTies", "cbTop", "cbInto", "cbGroupByAll"}) {
            EXPECT_TRUE(IsChecked(dialog, name)) << name;
            Click(dialog, name);
        }
        Choose(dialog, "cbGroupByWith", "(none)");
        Click(dialog, "bOk");
    };
    EXPECT_EQ(Edit("select top @n percent with ties t.a into dbo.u from t group by all t.a with rollup", answer),
              "Select t.a From t Group By t.a");
}

TEST_F(QueryPropsMSTest, KeepsTheClausesThatItDoesNotShow) {
    // Already spelled the way the builder writes SQL, so the same text serves as input and as
    // expected output.
    const QString statement =
        "Select t.a Collate x From t With(NoLock) Inner Loop Join u On t.a Collate y = u.a Where Contains(t.b,'w') "
        "Order By t.a Collate z Compute Sum(t.a) For XML Auto Option (Fast 1)";
    EXPECT_EQ(Edit(statement, [](QDialog& dialog) { Click(dialog, "bOk"); }), statement);
}

TEST_F(QueryPropsAccessTest, StaysOpenOnABadCount) {
    const auto answer = [this](QDialog& dialog) {
        EXPECT_TRUE(IsChecked(dialog, "rbAll"));
        Screenshot(dialog, "query-props-access");
        Type(dialog, "eTop", "5 +");
        Dialogs.ExpectMessage("Bad expression");
        Click(dialog, "bOk");
        // The dialog is still open after the refusal, so the same answer corrects the count; bOk
        // comes last in the list below and closes it.
        Type(dialog, "eTop", "5");
        for (const char* name : {"rbDistinctRow", "cbTopPercent", "bOk"})
            Click(dialog, name);
    };
    EXPECT_EQ(Edit("select all top 10 t.a into u from t", answer),
              "Select DistinctRow Top 5 Percent t.a Into u From t");
}

TEST_F(QueryPropsAccessTest, HidesADeniedInto) {
    // Set before Edit, so that the denial is in force when the dialog opens.
    SyntaxProvider->DenyIntoClause = true;
    Edit("select t.a from t", [](QDialog& dialog) {
        EXPECT_FALSE(Find(dialog, "cbInto").isVisible());
        Screenshot(dialog, "query-props-access-no-into");
        Click(dialog, "bCancel");
    });
}

}  // namespace
