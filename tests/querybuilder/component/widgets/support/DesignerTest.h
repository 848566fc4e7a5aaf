#pragma once

#include <QDialog>

#include "platform/widgets/Guard.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "tests/support/Windows.h"

class QLineEdit;
class QTableWidget;
class QTreeWidget;

// The query builder's window on a small Oracle schema, driven by the mouse and the keyboard. Points are on the screen.
//   DEPT(ID, NAME), EMP(ID, NAME, DEPT_ID -> DEPT, SALARY), PROJECT(ID, TITLE), the view STAFF, the procedure REPORT
class TDesignerTest : public TWindowTest {
protected:
    TDesignerTest();
    ~TDesignerTest() override;

    TvqMetadataObject& AddObject(TvqMetadataKind kind, const QString& schema, const QString& name);
    void Load(const QString& sql);
    QString SQL() { return Builder.GetSQL(); }

    void ClickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton);
    void DoubleClickAt(QPoint point);
    // The function runs just before the button is released.
    void Drag(QPoint from, QPoint to, const std::function<void()>& whileOver = {});
    void TypeText(const QString& text);
    // The captions of the open menu; one that is disabled has brackets around it, one that is checked a "+" before it.
    QStringList OpenMenu();
    // Clicks an item of the open menu; "Union/Remove" is one of a sub-menu.
    void ChooseFromMenu(const QString& path);
    void ChooseAt(QPoint point, const QString& path);

    static QPoint CenterOf(const QWidget& widget);
    // The visible widgets of that name, from left to right.
    QList<QWidget*> Visible(const QString& name);
    // A datasource of the active SELECT, by how its caption begins.
    QWidget& WindowOf(const QString& caption);
    QPoint CaptionOf(const QString& window);
    QPoint FieldOf(const QString& window, const QString& field);
    QPoint CheckOf(const QString& window, const QString& field);
    QPoint MiddleOfLink(int index = 0);
    QPoint FreeSpot();
    QTreeWidget& Tree(const QString& name);
    QPoint NodeOf(const QString& tree, const QString& caption);
    QTableWidget& Grid();
    QLineEdit& Editor();
    QPoint CellOf(int row, const QString& column);
    QPoint RowHeaderOf(int row, int x = 8);
    // Clicks the cell, types over its text and presses Enter.
    void EnterCell(int row, const QString& column, const QString& text);

    std::unique_ptr<TvqBaseSyntaxProvider> Dialect;
    TvqQueryBuilderWidget Designer;
    TvqQueryBuilder& Builder = Designer.QueryBuilder();
    // The errors that were shown. A test takes out those that it expects.
    QStringList Errors;

private:
    QPoint InWindow(QPoint point) const { return Designer.mapFromGlobal(point); }

    TExceptionHandler formerHandler_;
};
