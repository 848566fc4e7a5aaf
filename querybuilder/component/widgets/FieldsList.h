#pragma once

#include "querybuilder/ast/Events.h"
#include "querybuilder/ast/widgets/CheckListBox.h"
#include "querybuilder/component/QueryBuilderEvents.h"
#include "querybuilder/component/widgets/Dragging.h"

class TvqQueryBuilderDataSourceControl;
class TvqSelectList;

// The fields of a datasource, after the asterisk where the dialect has one. A checked field is output by the query; one
// dragged onto a field of another window makes a link.
class TvqQueryBuilderDatasourceFieldsList : public TvqCheckListBox, public IvqDropTarget {
public:
    explicit TvqQueryBuilderDatasourceFieldsList(TvqQueryBuilderDataSourceControl& window);

    // Null once it has left the query.
    TvqDatasource* Datasource() const;
    void LoadFields(const TvqMetadataFieldsList& fields);
    void SetCheckedFields(const std::vector<const TvqMetadataField*>& fields);
    QRect RowRect(const TvqMetadataField& field) const;
    // Gives the current field a new row in the grid, at the index, and outputs it.
    void InsertCurrentField(int index);

    bool DragOver(QWidget& source, QPoint point) override;
    void DragLeave() override { SetDropRow(-1); }
    void DragDrop(QWidget& source, QPoint point) override;

protected:
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const override;
    void ClickCheck(int index) override;
    void DoubleClickItem(int index) override;

    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Null for the asterisk.
    const TvqMetadataField* FieldAt(int row) const;
    int RowAt(QPoint screenPoint) const { return indexAt(viewport()->mapFromGlobal(screenPoint)).row(); }
    void AddField(int row, const std::function<TvqSelectItem&(TvqSelectList&)>& add);
    std::optional<QString> StartDrag(QPoint pressed);
    void TrackDrag(std::optional<QPoint> point);
    std::optional<TvqLinkProposal> ProposeLink(QWidget& source, int row) const;
    void SetDropRow(int row);

    TvqQueryBuilderDataSourceControl& window_;
    int firstFieldRow_ = 0;
    int dropRow_ = -1;
    TvqSubscription optionsChange_;
};
