#include "platform/widgets/PropertyGrid.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include "platform/widgets/Control.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/SvgIcon.h"

namespace {

using enum TPropertyRow::TKind;

constexpr int kValueColumn = 1;
constexpr int kLeastColumnWidth = 60;
constexpr int kDividerReach = 3;
constexpr int kRowPadding = 11;

bool IsTyped(const TPropertyRow& row) {
    return !row.ReadOnly && (row.Kind() == Text || row.Kind() == Number);
}

bool IsButtonKey(const QKeyEvent& key) {
    const bool isEnter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return (isEnter && key.modifiers() & Qt::ControlModifier) || (key.key() == Qt::Key_F4 && !key.modifiers());
}

void ExpandAll(QTreeWidgetItem& row) {
    row.setExpanded(true);
    for (int child = 0; child < row.childCount(); ++child)
        ExpandAll(*row.child(child));
}

}  // namespace

// Both columns, so that a change of the value repaints its cell too, and not only the caption.
TPropertyRow::TPropertyRow(TKind kind, const QString& caption)
    : QTreeWidgetItem(QStringList{caption, QString()}), kind_(kind) {
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

TPropertyRow* TPropertyRow::AddNumber(const QString& caption, int minimum) {
    TPropertyRow* row = Add(TKind::Number, caption);
    row->Minimum = minimum;
    return row;
}

std::vector<TPropertyRow*> TPropertyRow::Children() const {
    std::vector<TPropertyRow*> rows;
    for (int index = 0; index < childCount(); ++index)
        rows.push_back(static_cast<TPropertyRow*>(child(index)));
    return rows;
}

int TPropertyRow::Index() const {
    auto* self = const_cast<TPropertyRow*>(this);
    return parent() ? parent()->indexOfChild(self) : treeWidget()->indexOfTopLevelItem(self);
}

void TPropertyRow::SetValue(const QVariant& value) {
    value_ = value;
    assigned_ = true;
    emitDataChanged();
}

void TPropertyRow::MergeValue(const QVariant& value) {
    if (!assigned_)
        SetValue(value);
    else if (value_.isValid() && value_ != value)
        SetValue({});
}

QVariant TPropertyRow::data(int column, int role) const {
    if (role == Qt::FontRole && kind_ == Category) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (column != kValueColumn)
        return QTreeWidgetItem::data(column, role);
    if (kind_ == Check && role == Qt::CheckStateRole)
        return !value_.isValid() ? Qt::PartiallyChecked : value_.toBool() ? Qt::Checked : Qt::Unchecked;
    if (kind_ != Check && role == Qt::DisplayRole)
        return value_.toString().replace("\r\n", " ").replace('\n', ' ');
    return {};
}

TPropertyRow* TPropertyRow::Add(TKind kind, const QString& caption) {
    auto* row = new TPropertyRow(kind, caption);
    addChild(row);
    setExpanded(true);
    if (kind == Category)
        row->setFirstColumnSpanned(true);
    return row;
}

// Makes the editors. One that the user did not change writes nothing, so a mixed row stays mixed.
class TPropertyGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TPropertyGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        TPropertyRow& row = *grid_.RowOf(index);
        return row.Kind() == Number ? NewNumberEditor(parent, row) : NewTextEditor(parent, row);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const TPropertyRow& row = *grid_.RowOf(index);
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(row.Number().value_or(row.Minimum));
            if (!row.Number())
                spin->clear();
        } else {
            static_cast<QLineEdit*>(editor)->setText(row.Text().value_or(QString()));
        }
        editor->setProperty(kChanged, false);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (!editor->property(kChanged).toBool())
            return;
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->interpretText();
            grid_.SetByUser(*grid_.RowOf(index), spin->value());
        } else {
            grid_.SetByUser(*grid_.RowOf(index), static_cast<QLineEdit*>(editor)->text());
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + kRowPadding};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const TPropertyRow& row = *grid_.RowOf(index);
        option->state &= ~QStyle::State_HasFocus;
        if (row.Kind() == Category)
            option->backgroundBrush = option->palette.window();
        if (index.column() != kValueColumn)
            return;
        if (row.ReadOnly)
            option->state &= ~QStyle::State_Enabled;
        if (row.OnButtonClick && &row == grid_.FocusedRow()) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationPosition = QStyleOptionViewItem::Right;
            option->icon = buttonIcon_;
        }
    }

    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && IsButtonKey(*static_cast<QKeyEvent*>(event))) {
            grid_.PressButton(*grid_.FocusedRow());
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    static constexpr char kChanged[] = "changed";

    static QWidget* NewNumberEditor(QWidget* parent, const TPropertyRow& row) {
        auto* spin = NewControl<QSpinBox>(parent, "edValue");
        spin->setRange(row.Minimum, std::numeric_limits<int>::max());
        const auto markChanged = [spin] { spin->setProperty(kChanged, true); };
        WhenChanged(spin, markChanged);
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textEdited, spin, markChanged);
        return spin;
    }

    QWidget* NewTextEditor(QWidget* parent, TPropertyRow& row) const {
        auto* edit = NewControl<QLineEdit>(parent, "edValue");
        edit->setMaxLength(std::numeric_limits<int>::max());
        WhenChanged(edit, [edit] { edit->setProperty(kChanged, true); });
        if (row.OnButtonClick) {
            QAction* button = edit->addAction(buttonIcon_, QLineEdit::TrailingPosition);
            button->setObjectName("aValueButton");
            WhenTriggered(button, [this, &row] { grid_.PressButton(row); });
        }
        return edit;
    }

    TPropertyGrid& grid_;
    QIcon buttonIcon_ = SvgIcon("ellipsis");
};

TPropertyGrid::TPropertyGrid(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setIndentation(16);
    setMouseTracking(true);
    setEditTriggers(NoEditTriggers);
    setItemDelegate(new TDelegate(*this));
    SetHeaderWidth(200);
}

TPropertyRow* TPropertyGrid::AddCategory(const QString& caption) {
    auto* row = new TPropertyRow(Category, caption);
    addTopLevelItem(row);
    row->setFirstColumnSpanned(true);
    return row;
}

void TPropertyGrid::MoveRow(TPropertyRow* row, int index) {
    PostEditor();
    TPropertyRow* focused = FocusedRow();
    TPropertyRow* parent = row->Parent();
    parent->insertChild(index, parent->takeChild(row->Index()));
    ExpandAll(*row);
    FocusRow(focused);
}

void TPropertyGrid::PostEditor() {
    if (QWidget* editor = indexWidget(currentIndex().siblingAtColumn(kValueColumn))) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Tab posts the value and goes on to the next one that takes typing, past check boxes, which have no text and toggle
// with Space; after the last one it leaves the grid, as from any other control.
void TPropertyGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool isNext = hint == QAbstractItemDelegate::EditNextItem;
    if (!isNext && hint != QAbstractItemDelegate::EditPreviousItem)
        return QTreeWidget::closeEditor(editor, hint);
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    QModelIndex index = currentIndex();
    do
        index = isNext ? indexBelow(index) : indexAbove(index);
    while (index.isValid() && !IsTyped(*RowOf(index)));
    if (index.isValid())
        Activate(*RowOf(index));
    else
        focusNextPrevChild(isNext);
}

void TPropertyGrid::keyPressEvent(QKeyEvent* event) {
    TPropertyRow* row = FocusedRow();
    const int key = event->key();
    const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (state() == EditingState && isEnter)
        return;  // the editor passes on the key that posted it; it must not reach the default button
    if (!row || row->Kind() == Category || state() == EditingState)
        return QTreeWidget::keyPressEvent(event);
    if (IsButtonKey(*event))
        return PressButton(*row);
    if (isEnter || key == Qt::Key_F2 || key == Qt::Key_Space)
        return Activate(*row);
    const bool isTyping = !event->text().isEmpty() && event->text().front().isPrint();
    if (isTyping && IsTyped(*row) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Activate(*row);
        QCoreApplication::sendEvent(indexWidget(currentIndex()), event);
    } else {
        QTreeWidget::keyPressEvent(event);
    }
}

void TPropertyGrid::mousePressEvent(QMouseEvent* event) {
    draggingDivider_ = event->button() == Qt::LeftButton && IsOnDivider(event->pos());
    if (draggingDivider_)
        return;
    QTreeWidget::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->pos());
    if (event->button() != Qt::LeftButton || !cell.isValid())
        return;
    TPropertyRow& row = *RowOf(cell);
    if (cell.column() == kValueColumn || (IsTyped(row) && visualRect(cell).contains(event->pos())))
        Activate(row);
}

void TPropertyGrid::mouseMoveEvent(QMouseEvent* event) {
    draggingDivider_ = draggingDivider_ && event->buttons() & Qt::LeftButton;
    if (draggingDivider_)
        SetHeaderWidth(
            std::max(kLeastColumnWidth, std::min(event->pos().x(), viewport()->width() - kLeastColumnWidth)));
    else if (!event->buttons())
        viewport()->setCursor(IsOnDivider(event->pos()) ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TPropertyGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const TPropertyRow* row = RowOf(indexAt(event->pos()));
    if (row && row->Kind() == Category)
        QTreeWidget::mouseDoubleClickEvent(event);
    else
        mousePressEvent(event);
}

void TPropertyGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool isCategory = RowOf(index)->Kind() == Category;
    if (isCategory)
        painter->fillRect(option.rect, palette().window());
    QTreeWidget::drawRow(painter, option, index);
    painter->fillRect(0, option.rect.bottom(), viewport()->width(), 1, palette().midlight());
    if (!isCategory)
        painter->fillRect(columnViewportPosition(kValueColumn) - 1, option.rect.top(), 1, option.rect.height(),
                          palette().midlight());
}

bool TPropertyGrid::IsOnDivider(const QPoint& point) const {
    const int distance = columnViewportPosition(kValueColumn) - point.x();
    return distance >= 0 && distance <= kDividerReach && indexAt(point).isValid();
}

void TPropertyGrid::Activate(TPropertyRow& row) {
    if (row.Kind() == Check && !row.ReadOnly) {
        SetByUser(row, !row.Checked().value_or(false));
    } else if (IsTyped(row)) {
        FocusRow(&row);
        QAbstractItemView::edit(currentIndex(), AllEditTriggers, nullptr);
    }
}

void TPropertyGrid::PressButton(TPropertyRow& row) {
    // A copy, since the handler may remove the row.
    if (const std::function<void()> handler = row.OnButtonClick) {
        PostEditor();
        Guarded(handler);
    }
}

void TPropertyGrid::SetByUser(TPropertyRow& row, const QVariant& value) {
    row.SetValue(value);
    if (OnEdited)
        Guarded([&] { OnEdited(row); });
}
