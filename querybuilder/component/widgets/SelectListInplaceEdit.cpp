/*
 * Turns clicks in the cell editor into actions on the SQL of the current cell: opening a
 * sub-query, running the application's expression builder, or showing a menu. The event handlers
 * check SQLItem() before they do so. The item is looked up anew at each step and not stored, since
 * it depends on the grid's current row and column. UseCustomExpressionBuilder decides whether the
 * builder is offered at all, and menus pass through ShowMenu, which fires OnValidatePopupMenu
 * first.
 */
#include "querybuilder/component/widgets/SelectListInplaceEdit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "querybuilder/ast/Localizer.h"
#include "querybuilder/component/ExpressionBuilderParams.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "querybuilder/component/widgets/SelectListControl.h"

TvqQueryBuilderSelectListInplaceEdit::TvqQueryBuilderSelectListInplaceEdit(TvqQueryBuilderSelectListControl& grid)
    : TvqInplaceEditList(grid), grid_(grid) {}

TvqSelectItem* TvqQueryBuilderSelectListInplaceEdit::SQLItem() const {
    TvqSelectItem* const item = grid_.ItemAt(grid_.currentRow());
    return item && grid_.CurrentColumn().HoldsSQL() ? item : nullptr;
}

void TvqQueryBuilderSelectListInplaceEdit::DoEditButtonClick() {
    // Committed first, so that the sub-queries collected below belong to the text as it was last
    // typed.
    grid_.CommitEditor();
    if (!SQLItem())
        return;
    TvqQueryBuilder& builder = grid_.Builder().QueryBuilder();
    const std::vector<TvqSubQuery*> subQueries = CollectSubQueriesOf(grid_.CurrentColumn().GetNode(*SQLItem()));
    // With the custom builder on, a cell without sub-queries goes straight to it. With it off, a
    // cell with exactly one sub-query opens that one. Other cells get a menu; with the builder on
    // and one sub-query it holds the builder, an empty entry and the sub-query.
    if (builder.UseCustomExpressionBuilder && subQueries.empty()) {
        RunCustomExpressionBuilder();
    } else if (!builder.UseCustomExpressionBuilder && subQueries.size() == 1) {
        builder.SetActiveSubQuery(*subQueries.front());
    } else {
        TvqPopupMenu menu = ExpressionBuilderMenu();
        if (!menu.empty())
            menu.emplace_back();
        AddSubQueriesToMenu(menu, subQueries);
        // The point lies on the bottom edge, one editor height in from the right: 120 wide and 20
        // high gives (100, 20).
        ShowMenu(std::move(menu), mapToGlobal(QPoint(width() - height(), height())));
    }
}

void TvqQueryBuilderSelectListInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (SQLItem() && grid_.Builder().QueryBuilder().UseCustomExpressionBuilder)
        Guarded([&] { RunCustomExpressionBuilder(); });
    else
        TvqInplaceEditList::mouseDoubleClickEvent(event);
}

void TvqQueryBuilderSelectListInplaceEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (!SQLItem())
        return TvqInplaceEditList::contextMenuEvent(event);
    TvqPopupMenu menu = ExpressionBuilderMenu();
    menu.push_back({Localized("vqQBInsertSubQuery", "Insert Sub-Query"), [this] { InsertSubQueryText(); }});
    menu.push_back({.Caption = Localized("vqQBEditSubMenu", "Edit"), .Items = EditMenu()});
    // A menu called up by the keyboard opens at the editor's bottom left corner instead of the
    // event's position.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    Guarded([&] { ShowMenu(menu, byMouse ? event->globalPos() : mapToGlobal(QPoint(0, height()))); });
}

TvqPopupMenu TvqQueryBuilderSelectListInplaceEdit::ExpressionBuilderMenu() {
    if (!grid_.Builder().QueryBuilder().UseCustomExpressionBuilder)
        return {};
    return {{.Caption = Localized("vqQBExpressionBuilder", "Expression Builder"),
             .OnClick = [this] { RunCustomExpressionBuilder(); },
             .Default = true}};
}

TvqPopupMenu TvqQueryBuilderSelectListInplaceEdit::EditMenu() {
    return {{Localized("vqQBCut", "Cut"), [this] { cut(); }, hasSelectedText()},
            {Localized("vqQBCopy", "Copy"), [this] { copy(); }, hasSelectedText()},
            {Localized("vqQBPaste", "Paste"), [this] { paste(); }, !QGuiApplication::clipboard()->text().isEmpty()},
            {},
            {Localized("vqQBSelectAll", "Select All"), [this] { selectAll(); }}};
}

void TvqQueryBuilderSelectListInplaceEdit::ShowMenu(TvqPopupMenu menu, QPoint screenPoint) {
    // The current cell must hold SQL here, as both callers have checked.
    TvqSelectItem& item = *SQLItem();
    Fire(item.QueryBuilder().OnValidatePopupMenu, item, &grid_, menu);
    PopupMenuAt(*this, item, menu, screenPoint);
}

void TvqQueryBuilderSelectListInplaceEdit::RunCustomExpressionBuilder() {
    const auto& handler = grid_.Builder().QueryBuilder().OnCustomExpressionBuilder;
    if (!handler)
        return;
    // The handler is given the text of the item, not of the editor, so pending typing has to be
    // committed before the item is looked up and read.
    grid_.CommitEditor();
    TvqSelectItem* const item = SQLItem();
    if (!item)
        return;
    const TvqSelectListColumn& column = grid_.CurrentColumn();
    const bool criterion = column.Kind == TvqSelectListColumn::slcConditions;
    handler({*item, criterion ? column.Criterion : TvqExpressionBuilderParams::kExpressionColumn,
             QRect(mapTo(&grid_.Builder(), QPoint()), size()), column.GetText(*item)});
    selectAll();
}

void TvqQueryBuilderSelectListInplaceEdit::InsertSubQueryText() {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    QString query = "Select From";
    // Brackets that already surround the insertion point are reused: with the cursor inside
    // "Count()" only "Select From" goes in. Otherwise the text brings its own, as "(Select From)",
    // or "In (Select From)" in a condition column.
    if (!text().first(start).endsWith('(') || !text().sliced(start + selectionLength()).startsWith(')'))
        query = (grid_.CurrentColumn().Kind == TvqSelectListColumn::slcConditions ? "In (" : "(") + query + ')';
    insert(query);
    // Selects all that was inserted, brackets included, so 16 characters for "In (Select From)".
    setSelection(start, static_cast<int>(query.size()));
}
