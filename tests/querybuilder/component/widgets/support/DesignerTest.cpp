/*
 * Drives the designer window with synthetic mouse and keyboard events, and turns the names of
 * windows, fields, tree nodes and grid cells into the points to aim at. The constructor fills the
 * metadata and shows the window; a test then loads a query, acts at a point and reads the SQL
 * back. Points stay in screen coordinates until InWindow converts them as an event is sent.
 * Clicks, drags and loads end in Settle, so the next lookup measures a finished layout. Errors
 * raised meanwhile gather in Errors, and the destructor fails the test if any remain.
 */
#include "tests/querybuilder/component/widgets/support/DesignerTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/DatasourceControl.h"
#include "querybuilder/component/widgets/LinkControl.h"
#include "querybuilder/component/widgets/WorkArea.h"
#include "querybuilder/dialects/Dialects.h"
#include "querybuilder/dialects/widgets/DialectForms.h"

namespace {

// Lets the layouts settle, and deletes the controls that were released.
void Settle() {
    QApplication::processEvents();
    // Plain processEvents does not carry out deleteLater when no event loop is running, so those
    // requests are sent by hand. Without this, findChildren could still return a control that was
    // already released. The last pass handles what the deletions posted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Derives the type from the name alone: ID is the integer key, NAME and TITLE are strings of 30,
// and other names are plain integers. DEPT_ID is no key, since the whole name is compared.
void AddFields(TvqMetadataObject& object, const QStringList& names) {
    for (const QString& name : names) {
        TvqMetadataField& field = object.GetFields().AddFieldByText(name);
        const bool text = name == "NAME" || name == "TITLE";
        field.PrimaryKey = name == "ID";
        field.FieldType = text ? TFieldType::ftString : TFieldType::ftInteger;
        field.FieldTypeName = text ? "VARCHAR2" : "NUMBER";
        field.Size = text ? 30 : 0;
    }
}

// Returns the point x pixels from the row's left edge, at half its height. The row is scrolled
// into view before it is measured, because visualRect changes with the scroll position, and the
// result is relative to the viewport rather than the view.
QPoint RowPoint(QAbstractItemView& view, const QString& text, int x) {
    Settle();
    const QModelIndex index = FindRow(view, text);
    view.scrollTo(index);
    const QRect row = view.visualRect(index);
    return view.viewport()->mapToGlobal(QPoint(row.left() + x, row.center().y()));
}

// Qt reports the popup opened last, so once a sub-menu is open this is the sub-menu and not its
// parent. A popup that is no menu counts as none.
QMenu& ActiveMenu() {
    if (auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return *menu;
    throw Exception("No menu is open");
}

}  // namespace

// The handler writes to Errors, which the class declares before formerHandler_ and which therefore
// exists when the handler is installed. Keep that order.
TDesignerTest::TDesignerTest()
    : Dialect(CreateDialect("oracle")),
      formerHandler_(SetExceptionHandler([this](const std::exception& error) { Errors << MessageOf(error); })) {
    RegisterDialectForms();
    Builder.SetWorkOffline(true);
    // This is a plain pointer to what Dialect owns. Dialect is declared before Designer, so it is
    // destroyed after the window that uses it.
    Builder.SetSyntaxProvider(Dialect.get());

    using enum TvqMetadataKind;
    Builder.MetadataContainer().DefaultSchemas().Add(TastTokenIdentifier::CreateParsed(Builder.SQLContext(), "HR"));
    TvqMetadataObject& employees = AddObject(Table, "HR", "EMP");
    TvqMetadataObject& departments = AddObject(Table, "HR", "DEPT");
    AddFields(employees, {"ID", "NAME", "DEPT_ID", "SALARY"});
    AddFields(departments, {"ID", "NAME"});
    AddFields(AddObject(Table, "HR", "PROJECT"), {"ID", "TITLE"});
    AddFields(AddObject(View, "HR", "STAFF"), {"NAME"});
    AddObject(Procedure, "HR", "REPORT");
    // The relation sits on the parent, DEPT, and names EMP as the child. Fields are picked by
    // position: 0 is DEPT.ID and 2 is EMP.DEPT_ID, so reordering the field lists above changes the
    // link.
    TvqMetadataRelation& relation = departments.GetRelations().Add();
    relation.SetChildSchema(&employees.Schema());
    relation.SetChildName(&employees.Name());
    relation.KeyFields.Add(departments.GetFields().GetField(0).Name());
    relation.ChildFields.Add(employees.GetFields().GetField(2).Name());

    // The image indexes below are positions in this list, from 0 for the table to 3 for the query.
    const TvqImageList images{"object-table", "object-view", "object-schema", "object-query"};
    Builder.TreeOptionsMetadata.ImageList = images;
    Builder.TreeOptionsMetadata.UserTablesImageIndex = Builder.AddObjectFormOptions.ImageIndexTables = 0;
    Builder.TreeOptionsMetadata.UserViewsImageIndex = Builder.AddObjectFormOptions.ImageIndexViews = 1;
    Builder.TreeOptionsMetadata.SchemaImageIndex = 2;
    Builder.AddObjectFormOptions.ImageIndexQueries = 3;
    Builder.AddObjectFormOptions.ImageListSmall = images;

    Designer.resize(1180, 640);
    ShowWindow(Designer);
}

// Events still pending run while the handler is in place, so late errors are counted too. The
// former handler must be back before the members go, as the lambda captures this object.
TDesignerTest::~TDesignerTest() {
    Settle();
    SetExceptionHandler(formerHandler_);
    EXPECT_THAT(Errors, testing::IsEmpty());
}

TvqMetadataObject& TDesignerTest::AddObject(TvqMetadataKind kind, const QString& schema, const QString& name) {
    TvqMetadataContainer& container = Builder.MetadataContainer();
    auto object = CreateMetadataObject(kind, container);
    // The temporary identifier lives only until the end of its statement. Schema and name are set
    // before the container takes the object over.
    object->SetSchema(std::make_unique<TastTokenIdentifier>(container.Context(), schema, false).get());
    object->SetName(std::make_unique<TastTokenIdentifier>(container.Context(), name, false).get());
    return container.AddObject(std::move(object));
}

void TDesignerTest::Load(const QString& sql) {
    Builder.SetSQL(sql);
    Settle();
}

// The events go to the window, which finds the widget and moves the keyboard as it does for the user.
void TDesignerTest::ClickAt(QPoint point, Qt::MouseButton button) {
    QTest::mouseClick(Designer.windowHandle(), button, {}, InWindow(point));
    Settle();
}

void TDesignerTest::DoubleClickAt(QPoint point) {
    QTest::mouseDClick(Designer.windowHandle(), Qt::LeftButton, {}, InWindow(point));
    Settle();
    ShowWindow(Designer);
}

// The pointer passes through the midpoint, so the drag has a move with the button down before the
// one that reaches the target. The callback sees the state in mid-drag, since the button is still
// held.
void TDesignerTest::Drag(QPoint from, QPoint to, const std::function<void()>& whileOver) {
    QTest::mousePress(Designer.windowHandle(), Qt::LeftButton, {}, InWindow(from));
    QTest::mouseMove(Designer.windowHandle(), InWindow((from + to) / 2));
    QTest::mouseMove(Designer.windowHandle(), InWindow(to));
    Fire(whileOver);
    QTest::mouseRelease(Designer.windowHandle(), Qt::LeftButton, {}, InWindow(to));
    Settle();
}

void TDesignerTest::TypeText(const QString& text) {
    // Characters outside Latin-1 turn into 0 here, so the text has to stay within that set.
    for (const QChar letter : text)
        QTest::keyClick(Designer.windowHandle(), letter.toLatin1());
}

QStringList TDesignerTest::OpenMenu() {
    QStringList captions;
    for (const QAction* const action : ActiveMenu().actions()) {
        // The plus goes on first and the brackets around it, so a checked but disabled "Left"
        // reads "[+Left]".
        const QString caption = (action->isChecked() ? "+" : "") + action->text();
        if (!action->isSeparator())
            captions << (action->isEnabled() ? caption : '[' + caption + ']');
    }
    return captions;
}

void TDesignerTest::ChooseFromMenu(const QString& path) {
    for (const QString& caption : path.split('/')) {
        // The menu is looked up anew for each part of the path. For "Union/Remove", activating
        // Union opens its sub-menu, which is then the active popup in which Remove is sought.
        // Return is pressed only on an item without a sub-menu. Captions match by their beginning
        // and the first match wins.
        QMenu& menu = ActiveMenu();
        const QList<QAction*> actions = menu.actions();
        const auto action = std::ranges::find_if(actions, [&](auto* each) { return each->text().startsWith(caption); });
        if (action == actions.end() || !(*action)->isEnabled())
            throw Exception("The menu does not offer " + caption);
        menu.setActiveAction(*action);
        if (!(*action)->menu())
            QTest::keyClick(&menu, Qt::Key_Return);
    }
    Settle();
    ShowWindow(Designer);
}

void TDesignerTest::ChooseAt(QPoint point, const QString& path) {
    ClickAt(point, Qt::RightButton);
    ChooseFromMenu(path);
}

QPoint TDesignerTest::CenterOf(const QWidget& widget) {
    return widget.mapToGlobal(widget.rect().center());
}

QList<QWidget*> TDesignerTest::Visible(const QString& name) {
    QList<QWidget*> widgets = Designer.findChildren<QWidget*>(name);
    widgets.removeIf([](const QWidget* each) { return !each->isVisible(); });
    // x is relative to the parent, so the order is meant for widgets that share one.
    std::ranges::sort(widgets, {}, &QWidget::x);
    return widgets;
}

// Ignores case and takes the first datasource that matches, so the caption needs enough letters to
// tell two windows apart.
QWidget& TDesignerTest::WindowOf(const QString& caption) {
    for (const TvqDatasource* const datasource : Builder.ActiveUnionSubQuery().GetDatasources()) {
        if (datasource->Caption().startsWith(caption, Qt::CaseInsensitive))
            return *static_cast<TvqQueryBuilderDataSourceControl*>(datasource->Window());
    }
    throw Exception("There is no window " + caption);
}

QPoint TDesignerTest::CaptionOf(const QString& window) {
    return WindowOf(window).mapToGlobal(QPoint(50, 12));
}

QPoint TDesignerTest::FieldOf(const QString& window, const QString& field) {
    return RowPoint(Find<QAbstractItemView>(WindowOf(window), "FieldsList"), field, 60);
}

QPoint TDesignerTest::CheckOf(const QString& window, const QString& field) {
    // FieldOf points 60 pixels into the row, so this lands 10 pixels in, on the check box.
    return FieldOf(window, field) - QPoint(50, 0);
}

QPoint TDesignerTest::MiddleOfLink(int index) {
    const TvqLink& link = *Builder.ActiveUnionSubQuery().DatasourceGroup().GetAllLinks().at(index);
    const TvqLinkLine& line = *static_cast<TvqQueryBuilderLinkControl*>(link.Control())->Line();
    // The stubs are in the coordinates of the work area's surface, and halfway between them lies a
    // point on the line's middle stretch.
    return Find<TvqQueryBuilderWorkArea>(Designer, "WorkArea")
        .Surface()
        .mapToGlobal((line.Left.Stub + line.Right.Stub) / 2);
}

QPoint TDesignerTest::FreeSpot() {
    const QWidget& area = Find(Designer, "WorkArea");
    // Half the width and 130 pixels above the bottom; it is free only while no datasource window
    // reaches there.
    return area.mapToGlobal(QPoint(area.width() / 2, area.height() - 130));
}

QTreeWidget& TDesignerTest::Tree(const QString& name) {
    Settle();
    return Find<QTreeWidget>(Designer, name);
}

QPoint TDesignerTest::NodeOf(const QString& tree, const QString& caption) {
    return RowPoint(Tree(tree), caption, 20);
}

QTableWidget& TDesignerTest::Grid() {
    return Find<QTableWidget>(Designer, "SelectList");
}

QLineEdit& TDesignerTest::Editor() {
    return Find<QLineEdit>(Grid(), "InplaceEditor");
}

// The column is found by its header text, so tests do not depend on the order of columns.
// Scrolling comes first, or the rectangle could lie outside the viewport.
QPoint TDesignerTest::CellOf(int row, const QString& column) {
    for (int i = 0; i < Grid().columnCount(); ++i) {
        if (Grid().horizontalHeaderItem(i)->text() != column)
            continue;
        const QModelIndex cell = Grid().model()->index(row, i);
        Grid().scrollTo(cell);
        return Grid().viewport()->mapToGlobal(Grid().visualRect(cell).center());
    }
    throw Exception("There is no column " + column);
}

QPoint TDesignerTest::RowHeaderOf(int row, int x) {
    return Grid().verticalHeader()->mapToGlobal(QPoint(x, Grid().rowViewportPosition(row) + 10));
}

void TDesignerTest::EnterCell(int row, const QString& column, const QString& text) {
    ClickAt(CellOf(row, column));
    Press(QKeySequence::SelectAll);
    // Deleting the selection first means that an empty text clears the cell instead of leaving the
    // old content.
    Press(Qt::Key_Backspace);
    TypeText(text);
    Press(Qt::Key_Return);
    Settle();
}
