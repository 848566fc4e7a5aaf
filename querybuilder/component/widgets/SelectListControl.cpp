/*
 * Shows a select list as a grid and turns edits, clicks, keys and drops into changes of the model.
 * UpdateGrid rebuilds rows and columns from the model, refills the cells and restores the current
 * cell, so row and column numbers hold only until it runs again. Typed text and check boxes both
 * end in SetCellText, which raises the events around the change. Row commands and drops call the
 * model's objects directly.
 */
#include "querybuilder/component/widgets/SelectListControl.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QToolButton>

#include "platform/widgets/Control.h"
#include "platform/widgets/SvgIcon.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/widgets/FieldsList.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "querybuilder/component/widgets/SelectListInplaceEdit.h"
#include "querybuilder/component/widgets/SelectListRowHeader.h"

namespace {

// The options' widths are meant for a font whose digits are this wide.
constexpr int kDesignDigitWidth = 6;
// Limits how far texts can widen a column; the width from the options may still be larger.
constexpr int kMaxFittedWidth = 280;
constexpr int kEditButtonRoom = 36;

}  // namespace

TvqQueryBuilderSelectListControl::TvqQueryBuilderSelectListControl(TvqSelectList& list, TvqQueryBuilderWidget& builder)
    : TvqModelControl(list),
      builder_(builder),
      rowHeader_(new TvqSelectListRowHeader(*this)),
      cornerButton_(NewControl<QToolButton>(this, "CornerButton")) {
    setObjectName("SelectList");
    SetEditor(*new TvqQueryBuilderSelectListInplaceEdit(*this));
    setVerticalHeader(rowHeader_);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Widths set by UpdateColumns and FitColumns also arrive here and must not count as the
        // user's choice.
        if (!fittingColumns_)
            userWidths_[columns_.at(column)] = width;
        updateGeometries();
    });
    Connect(this, &QTableWidget::pressed, this, [this] {
        if (TvqSelectItem* const item = ItemAt(currentRow()))
            item->QueryBuilder().SelectInStructureTree(*item);
    });

    cornerButton_->setAutoRaise(true);
    // A click on the button leaves the keyboard where it was.
    cornerButton_->setFocusPolicy(Qt::NoFocus);
    WhenClicked(cornerButton_, [this] {
        TvqProperty<bool>& shown = builder_.QueryBuilder().SelectListOptions.ShowToolbarColumn;
        shown = !shown;
    });
}

TvqSelectItem* TvqQueryBuilderSelectListControl::ItemAt(int row) const {
    // An item can be gone or retired before the grid is rebuilt, and either gives null, as does
    // the row -1 of a grid with no current cell.
    TvqSelectItem* const item = row >= 0 && row < std::ssize(rows_) ? rows_[row].Get() : nullptr;
    return item && !item->IsRetired() ? item : nullptr;
}

bool TvqQueryBuilderSelectListControl::FocusRow(int row) {
    // The cell is left first because storing its text may change the rows; only then is the row
    // looked up.
    if (!LeaveCell() || !ItemAt(row))
        return false;
    SetCurrentRow(row);
    setFocus();
    return true;
}

void TvqQueryBuilderSelectListControl::OwnerChanged() {
    const TvqSelectListOptions& options = builder_.QueryBuilder().SelectListOptions;
    SetColorAndFont(*this, builder_.Appearance.GridColor, builder_.Appearance.GridFont);
    setTabKeyNavigation(options.AcceptTabs);
    rowHeader_->SetToolbarShown(options.ShowToolbarColumn);
    // The font has to be set before this. A font 13 pixels high gives the minimum of 24, and one
    // 20 high gives 29.
    rowHeader_->setDefaultSectionSize(std::max(fontMetrics().height() + 9, 24));
    cornerButton_->setIcon(SvgIcon(options.ShowToolbarColumn ? "toolbar-collapse" : "toolbar-expand"));
    UpdateGrid();
    updateGeometries();
}

void TvqQueryBuilderSelectListControl::UpdateGrid() {
    const int row = currentRow();
    const int column = currentColumn();
    const TvqSelectItem* const edited = ItemAt(row);
    rows_.clear();
    for (int i = 0; i < Model()->GetItemCount(); ++i)
        rows_.emplace_back(&Model()->GetItem(i));
    // The row number now stands for another item, and the typed text would be written to the wrong
    // one. The old pointer is only compared, as its item may no longer exist.
    if (ItemAt(row) != edited)
        Editor().DropTyping();

    // The columns come before the cells, since UpdateCell looks up its column in columns_.
    UpdateColumns();
    setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            UpdateCell(c, r);
    }
    FitColumns();
    // The grid may have shrunk: a current row 5 becomes 3 when four rows are left.
    if (row >= 0)
        setCurrentCell(std::min(row, rowCount() - 1), std::min(column, columnCount() - 1));
    UpdateEditor();
    rowHeader_->viewport()->update();
}

void TvqQueryBuilderSelectListControl::UpdateColumns() {
    const QScopedValueRollback fitting(fittingColumns_, true);
    std::vector<TvqSelectListColumn> columns = ColumnsOf(*Model());
    // With other columns the number of the edited cell may mean something else, so its text is
    // dropped.
    if (columns != columns_)
        Editor().DropTyping();
    columns_ = std::move(columns);
    setColumnCount(static_cast<int>(columns_.size()));
    QStringList captions;
    for (const TvqSelectListColumn& column : columns_)
        captions << column.Caption();
    setHorizontalHeaderLabels(captions);
}

void TvqQueryBuilderSelectListControl::UpdateCell(int column, int row) {
    if (!item(row, column))
        setItem(row, column, new QTableWidgetItem);
    QTableWidgetItem& cell = *item(row, column);
    const TvqSelectListColumn& kind = columns_[column];
    const QString text = GetCellText(column, row);
    const bool enabledBox = kind.IsCheckBox() && kind.CanChange(*rows_[row]);
    // The output column has a box in every row, disabled where it cannot change. A grouping box
    // appears only where it can be used.
    const bool box = enabledBox || kind.Kind == TvqSelectListColumn::slcSelect;
    cell.setText(kind.IsCheckBox() ? QString() : text);
    // An invalid QVariant removes the box from the cell.
    cell.setData(Qt::CheckStateRole, box ? QVariant(text == "1" ? Qt::Checked : Qt::Unchecked) : QVariant());
    cell.setFlags(cell.flags().setFlag(Qt::ItemIsUserCheckable, enabledBox));
}

// Until the user sizes it, a column grows with its texts.
void TvqQueryBuilderSelectListControl::FitColumns() {
    const QScopedValueRollback fitting(fittingColumns_, true);
    const QFontMetrics metrics = fontMetrics();
    for (int column = 0; column < columnCount(); ++column) {
        // A width that the user chose is taken as it is, past both the fitting and the limit.
        if (const auto chosen = userWidths_.find(columns_[column]); chosen != userWidths_.end()) {
            setColumnWidth(column, chosen->second);
            continue;
        }
        int fitted = horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < rowCount(); ++row)
            fitted = std::max(fitted, metrics.horizontalAdvance(item(row, column)->text()) + kEditButtonRoom);
        // Multiplying before dividing keeps the fraction: a width of 100 with digits 8 pixels wide
        // gives 800 / 6 = 133, while 8 / 6 alone would round to 1.
        const int wanted = columns_[column].DefaultWidth(builder_.QueryBuilder().SelectListOptions) *
                           metrics.horizontalAdvance('0') / kDesignDigitWidth;
        // The limit applies to the fitted width alone: a wanted 133 and a fitted 400 give 280, but
        // a wanted 300 stays 300.
        setColumnWidth(column, std::max(wanted, std::min(fitted, kMaxFittedWidth)));
    }
}

// Cells

bool TvqQueryBuilderSelectListControl::CanEditCell(int column, int row) const {
    // ItemAt is tested first, as the last test dereferences it. Check boxes have no editor and go
    // through ClickCheck.
    return ItemAt(row) && builder_.QueryBuilder().SyntaxProvider() && column < std::ssize(columns_) &&
           !columns_[column].IsCheckBox() && columns_[column].CanChange(*ItemAt(row));
}

// This method and the two after it need a row for which ItemAt gives an item.
TEditStyle TvqQueryBuilderSelectListControl::GetEditStyle(int column, int row) const {
    return columns_.at(column).GetEditStyle(*ItemAt(row));
}

QStringList TvqQueryBuilderSelectListControl::GetPickListItems(int column, int row) const {
    return columns_.at(column).GetPickList(*ItemAt(row));
}

QString TvqQueryBuilderSelectListControl::GetCellText(int column, int row) const {
    return columns_.at(column).GetText(*ItemAt(row));
}

void TvqQueryBuilderSelectListControl::SetCellText(int column, int row, const QString& text) {
    TvqSelectItem* const item = ItemAt(row);
    if (!item)
        return;
    TvqQueryBuilder& builder = item->QueryBuilder();
    // A copy, because the change can lead to UpdateColumns, which replaces columns_.
    const TvqSelectListColumn kind = columns_.at(column);
    // The events count the fixed cells too.
    const int fixedColumns = builder.SelectListOptions.ShowToolbarColumn ? 2 : 1;
    // The first cell is reported as column 1, or 2 with the toolbar column shown, and row 1.
    TvqGridCellChange change{*item, column + fixedColumns, row + 1, kind.GetText(*item), text};
    // The new value is read from the change and not from the argument, so one altered by a handler
    // is the one compared and stored. An unchanged value ends here, with no update.
    if (!Allows(builder.OnGridCellChanging, change) || change.NewValue == change.OldValue)
        return;
    // A row that was emptied lasts to the end of the update.
    builder.Update([&] {
        kind.SetText(*item, change.NewValue);
        Fire(builder.OnGridCellChanged, change);
    });
}

void TvqQueryBuilderSelectListControl::ClickCheck(int column, int row) {
    if (ItemAt(row) && columns_.at(column).CanChange(*ItemAt(row)))
        SetCellText(column, row, GetCellText(column, row) == "1" ? "0" : "1");
}

void TvqQueryBuilderSelectListControl::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is masked out, so Ctrl with a keypad key counts, but Ctrl with Shift
    // does not.
    const bool control = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const auto command = std::ranges::find(kRowCommands, event->key(), &TvqRowCommand::Key);
    // A command runs only after FocusRow has left the edited cell, and its item is looked up again
    // after that.
    if (!control || command == std::end(kRowCommands))
        TvqModelControl::keyPressEvent(event);
    else if (FocusRow(currentRow()))
        Guarded([&] { (ItemAt(currentRow())->*command->Run)(); });
}

// Dragging

int TvqQueryBuilderSelectListControl::DropRowAt(QPoint screenPoint) const {
    const int y = viewport()->mapFromGlobal(screenPoint).y();
    // A point above or below the rows stands for the last row.
    return y < 0 || rowAt(y) < 0 ? rowCount() - 1 : rowAt(y);
}

bool TvqQueryBuilderSelectListControl::DragOver(QWidget& source, QPoint point) {
    const int row = DropRowAt(point);
    const auto* const list = dynamic_cast<TvqQueryBuilderDatasourceFieldsList*>(&source);
    // A row dragged down lands behind the one under the pointer: with five rows, row 1 over row 2
    // draws the line above row 3, and DragDrop calls MoveItem(1, 2). A list of fields must belong
    // to a datasource of the same SELECT.
    if (&source == rowHeader_)
        SetDropLine(std::min(row + (row > currentRow()), rowCount() - 1));
    else if (list && list->Datasource() && &list->Datasource()->UnionSubQuery() == &Model()->UnionSubQuery())
        SetDropLine(row);
    return dropLine_ >= 0;
}

void TvqQueryBuilderSelectListControl::DragDrop(QWidget& source, QPoint point) {
    // The last row is the empty one and stays last, so in five rows the highest target is 3. The
    // cast below relies on DragOver having accepted the source.
    if (&source == rowHeader_)
        Model()->MoveItem(currentRow(), std::min(DropRowAt(point), rowCount() - 2));
    else
        static_cast<TvqQueryBuilderDatasourceFieldsList&>(source).InsertCurrentField(DropRowAt(point));
}

void TvqQueryBuilderSelectListControl::SetDropLine(int row) {
    if (std::exchange(dropLine_, row) != row)
        viewport()->update();
}

void TvqQueryBuilderSelectListControl::paintEvent(QPaintEvent* event) {
    TvqModelControl::paintEvent(event);
    // Drawn after the cells so that it lies on top, one pixel to each side of the row's upper
    // edge.
    if (dropLine_ >= 0)
        QPainter(viewport()).fillRect(0, rowViewportPosition(dropLine_) - 1, width(), 2, palette().highlight());
}

void TvqQueryBuilderSelectListControl::updateGeometries() {
    TvqModelControl::updateGeometries();
    // The headers must have their new geometry first, as the button fills the corner between them.
    cornerButton_->setGeometry(rowHeader_->x(), 0, rowHeader_->width(), horizontalHeader()->height());
}
