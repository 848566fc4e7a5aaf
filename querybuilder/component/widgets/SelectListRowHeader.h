#pragma once

#include <QHeaderView>

#include "querybuilder/component/model/SelectItem.h"

class TvqQueryBuilderSelectListControl;

// A command on a row of the grid, with its button and the key that goes with Ctrl.
struct TvqRowCommand {
    const char* Icon;
    int Key;
    void (TvqSelectItem::*Run)();
};

inline constexpr TvqRowCommand kRowCommands[] = {
    {"move-up", Qt::Key_Up, &TvqSelectItem::MoveUp},
    {"move-down", Qt::Key_Down, &TvqSelectItem::MoveDown},
    {"row-insert", Qt::Key_Insert, &TvqSelectItem::InsertEmptyItem},
    {"window-close", Qt::Key_Delete, &TvqSelectItem::Remove},
};

// The fixed cells of the grid's rows: a grip to drag the row by and, on request, a button for each command.
class TvqSelectListRowHeader : public QHeaderView {
public:
    explicit TvqSelectListRowHeader(TvqQueryBuilderSelectListControl& grid);

    void SetToolbarShown(bool shown);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int row) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TvqQueryBuilderSelectListControl& grid_;
};
