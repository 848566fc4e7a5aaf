#pragma once

#include "querybuilder/ast/widgets/InplaceEditList.h"
#include "querybuilder/component/model/PopupMenu.h"

class TvqQueryBuilderSelectListControl;
class TvqSelectItem;

// The editor of the select list's cells. In those that hold SQL it leads to sub-queries and to the application's own
// expression builder.
class TvqQueryBuilderSelectListInplaceEdit : public TvqInplaceEditList {
public:
    explicit TvqQueryBuilderSelectListInplaceEdit(TvqQueryBuilderSelectListControl& grid);

protected:
    void DoEditButtonClick() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Null unless the current cell holds SQL.
    TvqSelectItem* SQLItem() const;
    TvqPopupMenu ExpressionBuilderMenu();
    TvqPopupMenu EditMenu();
    void ShowMenu(TvqPopupMenu menu, QPoint screenPoint);
    void RunCustomExpressionBuilder();
    void InsertSubQueryText();

    TvqQueryBuilderSelectListControl& grid_;
};
