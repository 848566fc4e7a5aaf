#pragma once

#include <QLabel>
#include <QToolButton>

#include "querybuilder/component/model/UnionGroup.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/Dragging.h"
#include "querybuilder/component/widgets/ModelControl.h"

// Shows how a query's SELECTs are joined: a row of their buttons, with operators and brackets between them.
class TvqUnionNavBar : public QWidget {
public:
    explicit TvqUnionNavBar(QWidget* parent);

    // Puts the controls into written order and takes their size.
    void Realign(const TvqUnionGroup& query);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void PlaceParts(const TvqUnionGroup& group, int& x);
    void Place(IvqControl* control, int& x);
};

// The button of one SELECT. It shows that SELECT's page, and is dragged to move it.
class TvqUnionButton : public TvqModelControl<QToolButton, IvqUnionButtonControl, TvqUnionSubQuery>,
                       public IvqDropTarget {
public:
    TvqUnionButton(TvqUnionSubQuery& part, TvqUnionNavBar& bar);

    void OwnerChanged() override;
    void Press() override { setChecked(true); }
    bool DragOver(QWidget& source, QPoint) override;
    void DragDrop(QWidget& source, QPoint) override;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override { WithModel(&TvqUnionSubQuery::ShowProperties); }
};

// One of the two brackets of a group. It is dragged to take parts in or leave them out.
class TvqBracket : public TvqModelControl<QLabel, IvqControl, TvqUnionGroup>, public IvqDropTarget {
public:
    TvqBracket(TvqUnionGroup& group, bool left, TvqUnionNavBar& bar);

    // The part is directly inside the group, or lies beside it on this bracket's side.
    bool Encloses(const TvqQueryBase& part) const { return part.ParentGroup() == Model(); }
    bool Faces(const TvqQueryBase& part) const;
    // Takes this bracket past such a part.
    void MovePast(TvqQueryBase& part);

    void OwnerChanged() override {}
    bool DragOver(QWidget& source, QPoint) override;
    void DragDrop(QWidget& source, QPoint) override;

private:
    bool left_;
};

// The set operator before a part. A click offers the dialect's operators.
class TvqUnionOperator : public TvqModelControl<QToolButton, IvqUnionOperatorControl, TvqQueryBase> {
public:
    TvqUnionOperator(TvqQueryBase& part, TvqUnionNavBar& bar);

    void OwnerChanged() override {}
    void SetOperator(const QString& text, bool all) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowOperators(TvqQueryBase& part, QPoint screenPoint);
};
