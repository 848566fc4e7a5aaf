/*
 * Works the designer's select list grid by mouse and keys and checks mostly the SQL that results.
 * The fixture's query fills rows 0 to 2 with ID, NAME and SALARY; row 3 is the empty one that
 * takes a new item. Text is typed into an editor over the current cell and reaches the query when
 * the cell is left or the edit is committed, and the builder's callbacks may change or refuse it
 * on the way. Most checks therefore depend on the edits made before them in the same test.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

#include "querybuilder/component/ExpressionBuilderParams.h"
#include "querybuilder/component/model/SubQuery.h"
#include "tests/querybuilder/component/widgets/support/DesignerTest.h"

namespace {

using testing::ElementsAre;

struct GridTest : TDesignerTest {
    GridTest() { Load("Select EMP.ID, EMP.NAME, EMP.SALARY From EMP"); }

    QString Columns() {
        QStringList captions;
        for (int i = 0; i < Grid().columnCount(); ++i)
            captions << Grid().horizontalHeaderItem(i)->text();
        return captions.join('|');
    }

    // "Select EMP.ID, EMP.NAME As who From EMP" becomes "ID, NAME As who". The cut is at the first
    // " From", so a sub-query in the select list would end the text too early.
    QString Outputs() { return SQL().section(" From", 0, 0).remove("Select ").remove("EMP."); }
    // The button is hit by its place, 14 pixels in from the editor's right end and half way down.
    void ClickEditButton() { ClickAt(Editor().mapToGlobal(QPoint(Editor().width() - 14, Editor().height() / 2))); }
};

TEST_F(GridTest, TheColumnsFollowTheQueryAndKeepTheirWidths) {
    EXPECT_EQ(Columns(), "Output|Expression|Aggregate|Alias|Sort Type|Sort Order|Grouping|Criteria|Or...|Or...|Or...");
    // Column 7 is Criteria. Grouping inserts "Criteria for" before it, so the width of 77 has to
    // move with Criteria to column 8.
    Grid().setColumnWidth(7, 77);
    ClickAt(CellOf(0, "Grouping"));
    EXPECT_THAT(Columns(), HasText("|Grouping|Criteria for|Criteria|"));
    EXPECT_EQ(Grid().columnWidth(8), 77);
    EnterCell(1, "Criteria", "> 'a'");
    EnterCell(1, "Criteria for", "where");
    EXPECT_THAT(SQL(), HasText("Where EMP.NAME > 'a' Group By EMP.ID, EMP.NAME, EMP.SALARY"));

    Builder.SelectListOptions.UseMSStyleGrouping = true;
    // Five alternatives take Criteria and four of the "Or..." columns, and a fifth "Or..." stays
    // free.
    Load("select * from emp where id = 1 or id = 2 or id = 3 or id = 4 or name = 'x'");
    EXPECT_EQ(Columns(),
              "Output|Expression|Alias|Sort Type|Sort Order|Group By|Criteria|Or...|Or...|Or...|Or...|Or...");
}

TEST_F(GridTest, TypingIsCompletedAndWrittenOnlyWhenCommitted) {
    ClickAt(CellOf(2, "Aggregate"));
    // The completion adds the "m" selected, so that further typing replaces it. Backspace takes
    // away just that part and must not bring the completion back, and Escape restores the empty
    // text from before.
    TypeText("su");
    EXPECT_EQ(Editor().text(), "Sum");
    EXPECT_EQ(Editor().selectedText(), "m");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Editor().text(), "Su");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Editor().text(), "");

    TypeText("max");
    EXPECT_EQ(Outputs(), "ID, NAME, SALARY");
    // Up commits the aggregate of row 2 and goes to row 1, where Right leads from Aggregate to
    // Alias. That is why "who" becomes the alias of NAME.
    Press(Qt::Key_Up);
    EXPECT_EQ(Outputs(), "ID, NAME, Max(SALARY)");
    Press(Qt::Key_Right);
    TypeText("who");
    ClickAt(FreeSpot());
    EXPECT_EQ(Outputs(), "ID, NAME As who, Max(SALARY)");
    EXPECT_FALSE(Editor().isVisible());

    ClickAt(CellOf(0, "Sort Type"));
    ClickEditButton();
    Screenshot(Find(Editor(), "PickList"), "pick-list");
    ClickRow(Find<QListWidget>(Editor(), "PickList"), "Descending");
    EXPECT_THAT(SQL(), HasText("Order By EMP.ID Desc"));
}

TEST_F(GridTest, ARefusedTextStaysInItsEditor) {
    // A text that does not end in a bracket is refused by an exception, whose message must reach
    // the user once for each attempt to leave.
    Builder.OnGridCellChanging = [](const TvqGridCellChange& change) {
        return change.NewValue.endsWith(')') ? true : throw Exception("A bracket is open");
    };
    ClickAt(CellOf(0, "Criteria"));
    TypeText("> (");
    for (const auto& leave : std::initializer_list<std::function<void()>>{
             [] { Press(Qt::Key_Return); }, [] { Press(Qt::Key_Down); }, [] { Press(Qt::Key_Tab); },
             [&] { ClickAt(CellOf(2, "Alias")); }, [&] { ClickAt(FreeSpot()); }}) {
        leave();
        // Taking the errors out empties the list, so each way of leaving is counted by itself.
        EXPECT_EQ(std::exchange(Errors, {}).size(), 1);
        EXPECT_EQ(Editor().text(), "> (");
        EXPECT_TRUE(Editor().hasFocus());
    }
    // Without End, the typed text could replace a selection instead of following "> (".
    Press(Qt::Key_End);
    TypeText("1)");
    Designer.CommitEditing();
    EXPECT_THAT(SQL(), HasText("Where EMP.ID > (1)"));
}

TEST_F(GridTest, TabLeavesTheGridUnlessTabsAreAccepted) {
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Backtab)}) {
        // The cell is clicked anew for each key, as the key before has taken the focus out of the
        // grid.
        ClickAt(CellOf(0, "Alias"));
        Press(keys);
        EXPECT_FALSE(Grid().isAncestorOf(QApplication::focusWidget()));
    }
    Builder.SelectListOptions.AcceptTabs = true;
    ClickAt(CellOf(0, "Alias"));
    // Tab now goes from Alias to Sort Type, which the completion of "d" to "Descending" proves.
    Press(Qt::Key_Tab);
    TypeText("d");
    EXPECT_EQ(Editor().text(), "Descending");
}

TEST_F(GridTest, TheApplicationMayRefuseOrChangeAnEdit) {
    QStringList changes;
    Builder.OnGridCellChanging = [](TvqGridCellChange& change) {
        change.NewValue.replace("old", "new");
        // Row counts from 1 while CellOf counts from 0, so the first grid row is refused: ID keeps
        // its tick, and the changes "1>0" and "0>1" come from NAME, by click and then by Space.
        return change.Row != 1;
    };
    Builder.OnGridCellChanged = [&](const TvqGridCellChange& change) {
        changes << change.OldValue + '>' + change.NewValue;
    };
    ClickAt(CellOf(0, "Output"));
    ClickAt(CellOf(1, "Output"));
    Press(Qt::Key_Space);
    ClickAt(CellOf(3, "Output"));
    EnterCell(1, "Alias", "older");
    // "older" was already turned into "newer", so this entry changes nothing and is not reported.
    EnterCell(1, "Alias", "newer");
    EnterCell(2, "Expression", "");
    EXPECT_THAT(changes, ElementsAre("1>0", "0>1", ">newer", "EMP.SALARY>"));
    EXPECT_EQ(Outputs(), "ID, NAME As newer");
}

TEST_F(GridTest, RowsAreMovedInsertedAndRemoved) {
    ClickAt(CellOf(0, "Expression"));
    Press(Qt::CTRL | Qt::Key_Down);
    Press(Qt::CTRL | Qt::Key_Down);
    EXPECT_EQ(Outputs(), "NAME, SALARY, ID");
    Drag(RowHeaderOf(2), RowHeaderOf(0));
    EXPECT_EQ(Outputs(), "ID, NAME, SALARY");
    // A field dropped on a row is inserted before it, whatever the column; one dropped on the
    // column header goes to the end.
    Drag(FieldOf("EMP", "DEPT_ID"), CellOf(1, "Alias"));
    Drag(FieldOf("EMP", "*"), CenterOf(*Grid().horizontalHeader()));
    EXPECT_EQ(Outputs(), "ID, DEPT_ID, NAME, SALARY, *");
    ChooseAt(RowHeaderOf(2), "Remove Item");

    Click(Grid(), "CornerButton");
    // The second argument picks a button in the row header by its position. At 28, row 1 moves up,
    // which puts DEPT_ID before ID; at 88, row 2 is removed, which is SALARY.
    ClickAt(RowHeaderOf(1, 28));
    Screenshot(Designer, "designer-row-buttons");
    ClickAt(RowHeaderOf(2, 88));
    EXPECT_EQ(Outputs(), "DEPT_ID, ID, *");
}

TEST_F(GridTest, ACellLeadsToItsSubQueries) {
    EnterCell(3, "Expression", "EMP.DEPT_ID");
    ClickAt(CellOf(3, "Criteria"));
    ChooseAt(CenterOf(Editor()), "Insert Sub-Query");
    EXPECT_EQ(Editor().selectedText(), "In (Select From)");
    Press(Qt::Key_Return);
    ClickEditButton();
    EXPECT_EQ(Find<QTabWidget>(Designer, "SubQueries").currentIndex(), 1);
    DoubleClickAt(NodeOf("MetadataTree", "DEPT"));
    ClickAt(CheckOf("DEPT", "ID"));
    EXPECT_THAT(SQL(), HasText("Where EMP.DEPT_ID In (Select DEPT.ID From DEPT)"));

    // With one sub-query in the cell the button opened it directly; with two it has to ask by a
    // menu.
    Load("select (select 1 from t) + (select 2 from t) from emp");
    ClickAt(CellOf(0, "Expression"));
    ClickEditButton();
    EXPECT_THAT(OpenMenu(), ElementsAre("Select 1 From t", "Select 2 From t"));
    ChooseFromMenu("Select 2");
    EXPECT_EQ(Builder.ActiveSubQuery().GetTabCaption(), "Select 2 From t");
}

TEST_F(GridTest, TheApplicationsExpressionBuilderWritesTheCell) {
    Builder.UseCustomExpressionBuilder = true;
    Builder.OnCustomExpressionBuilder = [](const TvqExpressionBuilderParams& cell) {
        cell.SetText(cell.GetText() + " + 1");
    };
    ClickAt(CellOf(0, "Or..."));
    // The callback sees the text typed so far, though it is not committed, and what it sets is in
    // the query at once without a further key.
    TypeText("> 2");
    ClickEditButton();
    EXPECT_EQ(Editor().text(), "> 2 + 1");
    EXPECT_THAT(SQL(), HasText("Where EMP.ID > 2 + 1"));
}

}  // namespace
