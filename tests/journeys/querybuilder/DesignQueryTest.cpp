/*
 * Builds a query in the designer by mouse, keyboard and menus, first a join and then a union, and
 * compares the generated SQL after each.
 */
#include "tests/querybuilder/component/widgets/support/DesignerTest.h"

namespace {

using DesignQueryTest = TDesignerTest;

TEST_F(DesignQueryTest, FromAnEmptyWindowToAUnion) {
    Screenshot(Designer, "designer-empty");
    DoubleClickAt(NodeOf("MetadataTree", "EMP"));
    Drag(NodeOf("MetadataTree", "PROJECT"), FreeSpot());
    Drag(FieldOf("EMP", "ID"), FieldOf("PROJECT", "ID"), [&] { Screenshot(Designer, "designer-dragging"); });
    EXPECT_EQ(SQL(), "Select * From EMP Inner Join PROJECT On EMP.ID = PROJECT.ID");

    ClickAt(CheckOf("EMP", "NAME"));
    ClickAt(CheckOf("PROJECT", "TITLE"));
    EnterCell(0, "Criteria", "like 'A%'");
    Screenshot(Designer, "designer-criterion");

    ChooseAt(FreeSpot() - QPoint(100, 0), "Union/New Union Sub-Query");
    DoubleClickAt(NodeOf("MetadataTree", "DEPT"));
    ClickAt(CheckOf("DEPT", "NAME"));
    // Ticking DEPT.NAME has filled row 0 of the new sub-query's grid, so row 1 takes the literal,
    // which becomes the second output column and matches the two columns of the first Select.
    EnterCell(1, "Expression", "'none'");
    ClickAt(CellOf(1, "Output"));
    ClickAt(CenterOf(*Visible("UnionOperator").at(0)));
    ChooseFromMenu("Union All");
    Screenshot(Designer, "designer-union");

    EXPECT_EQ(SQL(),
              "Select EMP.NAME, PROJECT.TITLE From EMP Inner Join PROJECT On EMP.ID = PROJECT.ID "
              "Where EMP.NAME Like 'A%' UNION All Select DEPT.NAME, 'none' From DEPT");
}

}  // namespace
