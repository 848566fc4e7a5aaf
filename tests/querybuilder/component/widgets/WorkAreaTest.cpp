/*
 * Works the designer's work area, its union bar and its trees by simulated input and checks the
 * SQL, the layout and at times the painted pixels. A test loads a query, finds windows, fields and
 * buttons by name, acts on them and reads the SQL again. What should happen inside a dialog is
 * handed to Dialogs.Expect before the action that opens it. Messages to the user gather in Errors,
 * from which a test takes those it expects. Settings are changed while the designer is in use and
 * must take effect without a new load unless the test makes one.
 */
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/widgets/FieldRow.h"
#include "querybuilder/component/widgets/LinkControl.h"
#include "tests/querybuilder/component/widgets/support/DesignerTest.h"

namespace {

using testing::ElementsAre;
using WorkAreaTest = TDesignerTest;

// Spelled as the builder writes it, since tests both load it and compare it with the written text.
const QString kJoin = "Select * From DEPT Inner Join EMP On DEPT.ID = EMP.DEPT_ID";

TEST(RouteLinkTest, LeavesByTheEdgesThatFaceOrLieNearest) {
    // Xs are the four corners of the route, whose heights are the middles of the two rectangles,
    // 10 and 60. In the first case the link leaves the right edge at 299, runs a stub of 16 to
    // 315, and arrives over 384 at the left edge, 400. In the fourth the right edges, 299 and 309,
    // lie nearer to each other than the left ones, 200 and 150, so both ends use the right.
    const struct {
        QRect Other;
        std::array<int, 4> Xs;
        // The first four cases keep this rectangle; the last two give their own.
        QRect One = {200, 0, 100, 20};
    } cases[] = {
        {{400, 50, 100, 20}, {299, 315, 384, 400}},
        {{0, 50, 100, 20}, {200, 184, 115, 99}},
        {{200, 50, 100, 20}, {200, 184, 184, 200}},
        {{150, 50, 160, 20}, {299, 315, 325, 309}},
        // Too near the left end of the work area for the stubs: round the right.
        {{10, 50, 100, 20}, {109, 125, 125, 109}, {10, 0, 100, 20}},
        {{8, 50, 200, 20}, {119, 135, 223, 207}, {20, 0, 100, 20}},
    };
    for (const auto& [other, xs, one] : cases) {
        EXPECT_THAT(RouteLink(one, other).Points(),
                    ElementsAre(QPoint(xs[0], 10), QPoint(xs[1], 10), QPoint(xs[2], 60), QPoint(xs[3], 60)));
    }
}

TEST_F(WorkAreaTest, WindowsAreMovedSizedAndCollapsed) {
    Load(kJoin);
    QWidget& window = WindowOf("DEPT");
    const QPoint link = MiddleOfLink();
    Builder.SetGridSize(5);
    // With a grid of 5 the window cannot stop just anywhere: the 47 pixels down end on a multiple
    // of 5, and the 100 to the left end at the area's edge.
    Drag(CaptionOf("DEPT"), CaptionOf("DEPT") + QPoint(-100, 47));
    EXPECT_EQ(window.pos(), QPoint(0, 55));
    EXPECT_GT(MiddleOfLink().y(), link.y());

    const QSize size = window.size() + QSize(30, 10);
    const QPoint corner = window.mapToGlobal(window.rect().bottomRight());
    // The drag starts one pixel inside the corner to catch the border, and from -1 to 29 and from
    // -1 to 9 it covers the 30 and 10 pixels added to the size above.
    Drag(corner - QPoint(1, 1), corner + QPoint(29, 9));
    // A wider border must not change the window's outer size, nor may collapsing it and opening it
    // again.
    Designer.Appearance.BorderWidth = 2;
    EXPECT_EQ(window.size(), size);
    Click(window, "CollapseButton");
    EXPECT_LT(window.height(), 40);
    Screenshot(Designer, "designer-collapsed");
    Click(window, "CollapseButton");
    EXPECT_EQ(window.size(), size);

    Drag(CaptionOf("DEPT"), CaptionOf("DEPT") + QPoint(0, 400));
    EXPECT_TRUE(Find<QAbstractScrollArea>(Designer, "WorkArea").verticalScrollBar()->isVisible());
}

TEST_F(WorkAreaTest, ALinkBetweenWindowsOneAboveTheOtherStaysInView) {
    Load(kJoin);
    const QWidget& dept = WindowOf("DEPT");
    const QWidget& emp = WindowOf("EMP");
    // The offset puts EMP at the same x as DEPT and 30 pixels below it. Both ends of the link then
    // leave by the same side, where the stubs could run out of the area.
    Drag(CaptionOf("EMP"), CaptionOf("EMP") + dept.pos() - emp.pos() + QPoint(0, dept.height() + 30));
    ASSERT_EQ(emp.x(), dept.x());
    const QWidget& view = *Find<QAbstractScrollArea>(Designer, "WorkArea").viewport();
    EXPECT_TRUE(view.rect().contains(view.mapFromGlobal(MiddleOfLink())));
    Screenshot(Designer, "designer-link-one-above-the-other");
}

TEST_F(WorkAreaTest, AWindowGoesOnlyWithConsent) {
    Load("select emp.name, dept.name from dept, emp, project where dept.id = emp.dept_id");
    // False keeps the window, so all three field lists are still there after the click.
    Builder.OnBeforeDeleteDatasource = [](auto&) { return false; };
    Click(WindowOf("EMP"), "CloseButton");
    EXPECT_EQ(Visible("FieldsList").size(), 3);

    Builder.OnBeforeDeleteDatasource = {};
    ClickAt(CenterOf(Find(WindowOf("EMP"), "CloseButton")));
    // Delete on a field removes its whole table. With EMP gone, its output column and the
    // condition that used it have left the query as well.
    ClickAt(FieldOf("PROJECT", "ID"));
    Press(Qt::Key_Delete);
    EXPECT_EQ(SQL(), "Select dept.NAME From dept");
    ChooseAt(FieldOf("DEPT", "ID"), "Remove");
    EXPECT_EQ(SQL(), "");
}

TEST_F(WorkAreaTest, TheChecksFollowTheSelectList) {
    Load("select emp.id from emp where emp.name = 'x'");
    // NAME is in the query for its condition but is no output. The tick turns the same item into
    // one, and the condition stays.
    ClickAt(CheckOf("EMP", "NAME"));
    ClickAt(CheckOf("EMP", "ID"));
    // The field is null for the asterisk, so this lets "*" through and refuses each named field.
    // The box of SALARY must then go back to unticked.
    Builder.OnDatasourceFieldAdding = [](auto&, const TvqMetadataField* field) { return !field; };
    ClickAt(CheckOf("EMP", "SALARY"));
    EXPECT_EQ(Find<QListWidget>(Designer, "FieldsList").currentItem()->checkState(), Qt::Unchecked);
    ClickAt(FieldOf("EMP", "*"));
    Press(Qt::Key_Space);
    EXPECT_EQ(SQL(), "Select emp.NAME, emp.* From emp Where emp.NAME = 'x'");
}

TEST_F(WorkAreaTest, AFieldShowsItsType) {
    TvqMetadataField& field = Builder.MetadataContainer().GetObject(0).GetFields().GetField(1);
    EXPECT_EQ(FieldTypeText(Builder, field), "Varchar2(30)");
    // The case option changes the shown text: the field keeps "decimal" as its type name, while
    // precision and scale are shown in brackets.
    Builder.FieldsListOptions.TypeColumnOptions.FieldTypeCase = TvqFieldTypeCase::ftcUpperCase;
    field.FieldTypeName = "decimal";
    field.Precision = 10;
    field.Scale = 2;
    EXPECT_EQ(FieldTypeText(Builder, field), "DECIMAL(10,2)");
}

TEST_F(WorkAreaTest, OnlySomeDragsMakeALink) {
    Load("Select * From DEPT, EMP");
    // The drags that follow must not link: one end is an asterisk, both ends are in one window, or
    // Escape comes before the release. The settings add up from there on, so NAME to NAME passes
    // the type check and fails for want of a relation.
    const auto drag = [&](const QString& from, const QString& to) { Drag(FieldOf("DEPT", from), FieldOf("EMP", to)); };
    drag("*", "ID");
    drag("ID", "*");
    Drag(FieldOf("EMP", "ID"), FieldOf("EMP", "DEPT_ID"));
    Drag(FieldOf("DEPT", "ID"), FieldOf("EMP", "ID"), [] { Press(Qt::Key_Escape); });
    Builder.LinkOptions.LinkCompatibleTypesOnly = true;
    drag("ID", "NAME");
    Builder.LinkOptions.LinkManipulations = TvqLinkManipulations::lmAllowRelationsOnly;
    drag("NAME", "NAME");
    EXPECT_EQ(SQL(), "Select * From DEPT, EMP");

    drag("ID", "DEPT_ID");
    // The same pair dragged the other way round adds no second link, as the text still has one
    // condition.
    Drag(FieldOf("EMP", "DEPT_ID"), FieldOf("DEPT", "ID"));
    EXPECT_EQ(SQL(), kJoin);
    // The override cursor belongs to the whole application, so one left by the cancelled drag
    // would also show in later tests.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WorkAreaTest, ALinkIsEditedByItsMenuAndDialog) {
    Load(kJoin);
    ChooseAt(MiddleOfLink(), "Select all rows from DEPT");
    EXPECT_EQ(SQL(), "Select * From DEPT Left Join EMP On DEPT.ID = EMP.DEPT_ID");

    Dialogs.Expect([&](QDialog& dialog) {
        Screenshot(dialog, "link-properties");
        EXPECT_TRUE(Find<QCheckBox>(dialog, "cbAllFromLeft").isChecked());
        // A refused expression leaves the dialog open, which lets the same visit correct it and
        // press OK again.
        Type(dialog, "eExpression", "");
        Click(dialog, "bOk");
        EXPECT_THAT(std::exchange(Errors, {}), ElementsAre("\"\" is not valid expression"));
        Type(dialog, "eExpression", "DEPT.ID < EMP.ID");
        // The left box is still ticked from the menu command, so that ticking the right one gives
        // a Full Join.
        Click(dialog, "cbAllFromRight");
        Click(dialog, "bOk");
    });
    DoubleClickAt(MiddleOfLink());
    EXPECT_EQ(SQL(), "Select * From DEPT Full Join EMP On DEPT.ID < EMP.ID");

    // Twelve pixels off the line is a miss and four is a hit. Had the first click selected the
    // link, Delete would have removed it, since links may still be deleted here, and the check for
    // "Join" would fail.
    ClickAt(MiddleOfLink() + QPoint(0, 12));
    Press(Qt::Key_Delete);
    ClickAt(MiddleOfLink() + QPoint(0, 4));
    Builder.LinkOptions.LinkManipulations = TvqLinkManipulations::lmDeny;
    Press(Qt::Key_Delete);
    EXPECT_THAT(SQL(), HasText("Join"));
    Builder.LinkOptions.LinkManipulations = TvqLinkManipulations::lmAllow;
    // The link stayed selected through the denied Delete, so no new click is needed.
    Press(Qt::Key_Delete);
    EXPECT_EQ(SQL(), "Select * From DEPT, EMP");
}

TEST_F(WorkAreaTest, EachLinkStyleShowsTheOuterSide) {
    for (const QString style : {"Simple", "MSSQL", "Access"}) {
        Designer.SetLinkPainterClassName("TvqQueryBuilderLinkPainter" + style);
        EXPECT_EQ(Designer.LinkPainterClassName(), "TvqQueryBuilderLinkPainter" + style);
        // Each picture loads its query anew and differs from the other in the outer side alone, so
        // that equal images would mean the style does not show it.
        const auto picture = [&](const QString& join) {
            Load("select emp.name from dept " + join +
                 " emp on dept.id = emp.dept_id join project on emp.id = project.id");
            return Find(Designer, "WorkArea").grab().toImage();
        };
        const QImage right = picture("right join");
        EXPECT_NE(right, picture("left join")) << style;
        Screenshot(Designer, "link-style-" + style);
    }
    // The loop ends with Access. This name differs from that of the Simple painter in its case,
    // and "Access Style" is expected after it.
    Designer.SetLinkPainterClassName("tvqquerybuilderlinkpaintersimple");
    EXPECT_EQ(Designer.LinkPainter().GetDisplayName(), "Access Style");
}

TEST_F(WorkAreaTest, ADerivedTableHasATabAndKeepsAnAlias) {
    ChooseAt(FreeSpot(), "Add Derived Table");
    Click(WindowOf("Query"), "SubQueryButton");
    DoubleClickAt(NodeOf("MetadataTree", "DEPT"));
    ClickAt(CheckOf("DEPT", "NAME"));
    Choose(Designer, "SubQueries", "Main");
    ClickAt(CheckOf("Query", "NAME"));
    // An emptied alias does not leave the derived table without one: the outer query needs a name
    // for its field, and Query1 is written.
    Dialogs.Expect([](QDialog& dialog) {
        Screenshot(dialog, "datasource-properties");
        Type(dialog, "eAlias", "");
        Click(dialog, "bOk");
    });
    DoubleClickAt(CaptionOf("Query"));
    EXPECT_EQ(SQL(), "Select Query1.NAME From (Select DEPT.NAME From DEPT) Query1");

    Choose(Designer, "SubQueries", "Query1");
    // A table's alias loses the blanks around it, blanks alone remove it, and quotes are kept.
    for (const auto& [typed, written] :
         {std::pair{" e ", "Select * From emp e"}, {"  ", "Select * From emp"}, {"\"q\"", "Select * From emp \"q\""}}) {
        Load("select * from emp x");
        Dialogs.Expect([&](QDialog& dialog) {
            Type(dialog, "eAlias", typed);
            Click(dialog, "bOk");
        });
        DoubleClickAt(CaptionOf("x"));
        EXPECT_EQ(SQL(), written);
    }
    // The tab of Query1 was open when the query was replaced. That tab must be gone and the main
    // query's window in view.
    Load("select * from emp");
    EXPECT_EQ(Find<QTabWidget>(Designer, "SubQueries").count(), 1);
    EXPECT_TRUE(WindowOf("EMP").isVisible());
}

TEST_F(WorkAreaTest, ADoubleClickOpensTheDialectsDialog) {
    Load("Select * From EMP");
    Dialogs.Expect([](QDialog& dialog) {
        Click(dialog, "rbDistinct");
        Click(dialog, "bOk");
    });
    DoubleClickAt(FreeSpot());
    EXPECT_EQ(SQL(), "Select Distinct * From EMP");
}

TEST_F(WorkAreaTest, ButtonsAndBracketsOfAUnionAreDragged) {
    // Reduces the union to its numbers and brackets: "Select 2 From t Union (Select 3 From t)"
    // becomes "2 (3)".
    const auto selects = [&] { return SQL().remove("Select ").remove(" From t").replace(" Union ", " "); };
    const auto control = [&](const QString& name, int index) { return CenterOf(*Visible(name).at(index)); };
    const auto button = [&](int index) { return control("UnionButton", index); };
    Load("select 1 from t union select 2 from t union select 3 from t");
    EXPECT_EQ(Visible("UnionOperator").size(), 2);
    // What is dropped goes past its target in the direction of the drag: to the right it lands
    // after the target, to the left before it.
    Drag(button(0), button(2));
    EXPECT_EQ(selects(), "2 3 1");
    ChooseAt(button(1), "Enclose In Brackets");
    EXPECT_EQ(selects(), "2 (3) 1");
    // This would carry the left bracket past its right one, so nothing changes.
    Drag(control("LeftBracket", 0), button(2));
    EXPECT_EQ(selects(), "2 (3) 1");
    Drag(control("RightBracket", 0), button(2));
    EXPECT_EQ(selects(), "2 (3 1)");
    Screenshot(Designer, "designer-brackets");
    // Coming from the right, the 1 lands before the bracket and so leaves the pair. The next drag
    // brings the 2 from the left, and it lands behind the bracket, inside the pair.
    Drag(button(2), control("LeftBracket", 0));
    EXPECT_EQ(selects(), "2 1 (3)");
    Drag(button(0), control("LeftBracket", 0));
    EXPECT_EQ(selects(), "1 (2 3)");
    Drag(control("LeftBracket", 0), button(1));
    EXPECT_EQ(selects(), "1 2 (3)");
    ChooseAt(control("RightBracket", 0), "Remove Brackets");
    ChooseAt(button(0), "Remove");
    EXPECT_EQ(selects(), "2 3");
    EXPECT_EQ(Visible("WorkArea").size(), 1);
}

TEST_F(WorkAreaTest, ADragStartsOnceThePointerLeavesFourPixelsAlongAnAxis) {
    Load("select 1 from t union select 2 from t");
    const QPoint from = Designer.mapFromGlobal(CenterOf(*Visible("UnionButton").at(0)));
    QTest::mousePress(Designer.windowHandle(), Qt::LeftButton, {}, from);
    // Four pixels along both axes are no drag yet, though the pointer is more than five away in a
    // straight line; five along one axis are. The override cursor tells whether a drag runs.
    QTest::mouseMove(Designer.windowHandle(), from + QPoint(4, -4));
    EXPECT_FALSE(QApplication::overrideCursor());
    QTest::mouseMove(Designer.windowHandle(), from + QPoint(0, 5));
    EXPECT_TRUE(QApplication::overrideCursor());
    QTest::mouseRelease(Designer.windowHandle(), Qt::LeftButton, {}, from);
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(WorkAreaTest, ThePanesFollowTheirSettings) {
    Designer.SetDefColumnsPaneHeight(1000);
    // A height beyond the limit is cut to 480 rather than refused.
    EXPECT_EQ(Designer.DefColumnsPaneHeight(), 480);
    Designer.SetDefColumnsPaneHeight(100);
    Designer.Appearance.BorderStyle = TvqBorderStyle::qbbsNone;
    Designer.Appearance.TabStyle = TTabStyle::tsButtons;
    Designer.Appearance.UnionNavBarPos = TvqUnionNavBarPosition::unbBottomLeft;
    Builder.TreeOptions.TreeVisible = false;
    Builder.SetMaxTableHeight(60);
    Load("select * from dept, emp, (select 1 from t) q where dept.id = emp.salary");
    Screenshot(Designer, "designer-settings");
    EXPECT_EQ(Find(Designer, "SelectList").height(), 100);
    EXPECT_EQ(Find(WindowOf("emp"), "FieldsList").height(), 60);
    EXPECT_LT(CenterOf(Find(Designer, "UnionNavBar")).x(), CaptionOf("dept").x());

    // The handle lies just left of the tree, so pulling it 50 pixels to the left widens the tree,
    // and the new width is written back to the options.
    const QPoint handle = Tree("MetadataTree").mapToGlobal(QPoint(-4, 100));
    Drag(handle, handle - QPoint(50, 0));
    EXPECT_EQ(Builder.TreeOptionsMetadata.GetTreeWidth(), 200);
    Designer.Appearance.ColumnsPaneVisible = false;
    EXPECT_THAT(Visible("SelectList"), testing::IsEmpty());
    EXPECT_EQ(Tree("MetadataTree").width(), 200);
}

// A dialog's members go before its child widgets.
TEST_F(WorkAreaTest, TheDialectMayGoBeforeTheWindow) {
    Load("select count(*), e.name from emp e join (select id from dept) d on e.id = d.id union select 1, 2 from t");
    // The open cell editor and the union give the window as much as possible to paint after the
    // dialect is gone.
    ClickAt(CellOf(0, "Aggregate"));
    Dialect.reset();
    // The builder must notice that its dialect was destroyed and give null, or the grab below
    // would use a dead object.
    EXPECT_EQ(Builder.SyntaxProvider(), nullptr);
    EXPECT_FALSE(Designer.grab().isNull());
}

using TreesTest = TDesignerTest;

TEST_F(TreesTest, TheStructureTreeLeadsToThePartsAndKeepsItsState) {
    Load("select a.id from emp a where a.id in (select 7 from dept) union select 2 from project");
    QTreeWidget& tree = Tree("StructureTree");
    EXPECT_THAT(RowsOf(tree), ElementsAre("Main", "  UNIONS", HasText("Select a.ID"), "      FIELDS", "        a.ID",
                                          "      FROM", "        emp a", "    Select 2 From project", "      FIELDS",
                                          "        2", "      FROM", "        project", "  Select 7 From dept",
                                          "    FIELDS", "      7", "    FROM", "      dept"));
    // The 7 is in the sub-query and project in the second part of the union, so each click has to
    // switch to another part before the window can be seen.
    ClickAt(NodeOf("StructureTree", "7"));
    EXPECT_TRUE(WindowOf("dept").isVisible());
    ClickAt(NodeOf("StructureTree", "project"));
    EXPECT_TRUE(WindowOf("project").isVisible());

    tree.collapse(FindRow(tree, "Select 7 From dept"));
    // The tick changes the query and so the tree's contents. The collapsed row and the selected
    // one must outlast that.
    ClickAt(CheckOf("project", "ID"));
    EXPECT_FALSE(tree.isExpanded(FindRow(tree, "Select 7 From dept")));
    EXPECT_EQ(tree.selectedItems().at(0)->text(0), "project");
}

TEST_F(TreesTest, TheMetadataTreeGroupsAndHidesAsAsked) {
    // A system object is hidden until asked for, so SYS and DUAL are missing from the first list.
    AddObject(TvqMetadataKind::Table, "SYS", "DUAL").System = true;
    EXPECT_THAT(RowsOf(Tree("MetadataTree")), ElementsAre("HR", "  DEPT", "  EMP", "  PROJECT", "  REPORT", "  STAFF"));

    TvqMetadataTreeOptions& options = Builder.TreeOptionsMetadata;
    options.ShowUserTables = options.ShowUserProcedures = false;
    options.ShowSystemTables = true;
    // Grouped by type, the rows no longer stand under a schema. DUAL therefore carries the name of
    // its own, while STAFF, of the default schema, goes without.
    options.GroupingType = TvqQBObjectsGroupingType::ogtType;
    EXPECT_THAT(RowsOf(Tree("MetadataTree")), ElementsAre("Views", "  STAFF", "Tables", "  SYS.DUAL"));

    options.GroupingType = TvqQBObjectsGroupingType::ogtDatabaseSchema;
    options.HideSingleDatabaseNode = false;
    // Level 1 opens the database node and leaves the schemas below it closed.
    options.DefaultExpandLevel = 1;
    QTreeWidget& tree = Tree("MetadataTree");
    EXPECT_TRUE(tree.isExpanded(FindRow(tree, "(current database)")));
    EXPECT_FALSE(tree.isExpanded(FindRow(tree, "SYS")));

    Builder.MetadataContainer().Clear();
    EXPECT_THAT(RowsOf(Tree("MetadataTree")), testing::IsEmpty());
}

TEST_F(TreesTest, TheAddObjectDialogFiltersLinksAndAsksForArguments) {
    AddObject(TvqMetadataKind::Table, "SALES", "ORDERS");
    Dialogs.Expect([](QDialog& dialog) {
        auto& tables = Find<QListWidget>(dialog, "lTables");
        EXPECT_THAT(RowsOf(tables), ElementsAre("DEPT", "EMP", "PROJECT", "SALES.ORDERS"));
        EXPECT_FALSE(Find(dialog, "bAdd").isEnabled());
        ClickRow(tables, "EMP");
        // Control adds DEPT to the selection, and one click then adds both tables, with the link
        // from their relation. DEPT comes first in the query although EMP was picked first.
        ClickRow(tables, "DEPT", Qt::ControlModifier);
        Screenshot(dialog, "add-object");
        Click(dialog, "bAdd");
        // Under a single schema the names lose their prefix: SALES.ORDERS is listed as ORDERS.
        Choose(dialog, "cbSchemas", "SALES");
        EXPECT_THAT(RowsOf(tables), ElementsAre("ORDERS"));
        Click(dialog, "bClose");
    });
    ChooseAt(FreeSpot(), "Add Object");
    EXPECT_EQ(SQL(), kJoin);

    Dialogs.Expect([](QDialog& dialog) {
        // The dialog opened a second time still has the schema chosen in the first.
        EXPECT_EQ(TextOf(dialog, "cbSchemas"), "SALES");
        Click(dialog, "bClose");
    });
    ChooseAt(FreeSpot(), "Add Object");

    Load("");
    Dialogs.Expect([](QDialog& dialog) {
        Type(dialog, "eParams", "10, 'A'");
        Screenshot(dialog, "procedure-parameters");
        Click(dialog, "bOk");
    });
    DoubleClickAt(NodeOf("MetadataTree", "REPORT"));
    EXPECT_EQ(SQL(), "Select * From REPORT(10, 'A') REPORT_");
}

}  // namespace

namespace {

// A key must show its tick at once, also while the row stays selected and the mouse is elsewhere.
TEST_F(WorkAreaTest, ATickByKeyShowsAtOnce) {
    Load("select emp.id from emp");
    auto& fields = Find<QListWidget>(WindowOf("EMP"), "FieldsList");
    ClickAt(FieldOf("EMP", "NAME"));
    for (const Qt::CheckState state : {Qt::Checked, Qt::Unchecked}) {
        // Gathers what is painted while the key is handled. The new state alone would not prove
        // that the user sees it.
        const QRegion painted = Repainted(*fields.viewport(), [] { Press(Qt::Key_Space); });
        EXPECT_EQ(fields.currentItem()->checkState(), state);
        EXPECT_TRUE(painted.contains(fields.visualItemRect(fields.currentItem())));
    }
    ClickAt(CellOf(0, "Expression"));
    // Escape ends the editing of the cell, so that Left goes to the Output cell instead of moving
    // the text cursor.
    Press(Qt::Key_Escape);
    Press(Qt::Key_Left);
    const QRect output = Grid().visualRect(Grid().currentIndex());
    EXPECT_TRUE(Repainted(*Grid().viewport(), [] { Press(Qt::Key_Space); }).contains(output));
    // Space took away the last output, and a select list without outputs is written as an
    // asterisk.
    EXPECT_EQ(SQL(), "Select * From emp");
}

}  // namespace
