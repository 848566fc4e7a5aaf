#include "platform/widgets/DualList.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTreeView>

#include "platform/widgets/Control.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"

namespace {

constexpr int kSignButtonWidth = 44;
constexpr int kChoiceColumnWidth = 90;

std::vector<bool> Membership(const std::vector<int>& items, size_t count) {
    std::vector<bool> members(count);
    for (const int item : items)
        members[item] = true;
    return members;
}

// Groups are open unless the user closed them, and the view stays where it was scrolled to.
void ShowIn(QTreeView* view, TDualListModel* model, const std::vector<int>& items) {
    QSet<QString> closed;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (const QModelIndex index = model->index(row, 0); model->hasChildren(index) && !view->isExpanded(index))
            closed << index.data().toString();
    }
    const int position = view->verticalScrollBar()->value();
    model->Show(items);
    bool hasGroups = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (const QModelIndex index = model->index(row, 0); model->hasChildren(index)) {
            hasGroups = true;
            view->setExpanded(index, !closed.contains(index.data().toString()));
        }
    }
    view->setRootIsDecorated(hasGroups);
    view->doItemsLayout();
    view->verticalScrollBar()->setValue(position);
}

// The row of the model that is nearest to the given place.
QModelIndex NearestRow(const QAbstractItemModel& model, int groupRow, int row) {
    const auto within = [&](int wanted, const QModelIndex& parent) {
        return model.index(std::min(wanted, model.rowCount(parent) - 1), 0, parent);
    };
    if (groupRow < 0)
        return within(row, {});
    const QModelIndex group = within(groupRow, {});
    return group.isValid() && model.hasChildren(group) ? within(row, group) : group;
}

}  // namespace

TDualList::TDualList(const QString& availableCaption, const QString& selectedCaption, QWidget* parent)
    : QWidget(parent),
      available_(new TDualListModel(items_, availableCaption, this)),
      selected_(new TDualListModel(items_, selectedCaption, this)),
      tlAvailable(NewView("tlAvailable", available_)),
      tlSelected(NewView("tlSelected", selected_)),
      bAddAll(NewButton("bAddAll", ">>", "Add all")),
      bAdd(NewButton("bAdd", ">", "Add selected")),
      bRemove(NewButton("bRemove", "<", "Remove selected")),
      bRemoveAll(NewButton("bRemoveAll", "<<", "Remove all")) {
    Row{Grow(tlAvailable), Column{Stretch, bAddAll, bAdd, bRemove, bRemoveAll, Stretch}, Grow(tlSelected)}
        .Margins(0)
        .AttachTo(this);
    WhenClicked(bAddAll, [this] { Move(tlAvailable, available_->Items()); });
    WhenClicked(bAdd, [this] { Move(tlAvailable, MarkedItems(tlAvailable)); });
    WhenClicked(bRemove, [this] { Move(tlSelected, MarkedItems(tlSelected)); });
    WhenClicked(bRemoveAll, [this] { Move(tlSelected, selected_->Items()); });
    TDualList::UpdateButtons();
}

TDualList::~TDualList() {
    // The views outlive the items.
    available_->Show({});
    selected_->Show({});
}

void TDualList::SetGroupIcon(const QIcon& icon) {
    available_->GroupIcon = selected_->GroupIcon = icon;
}

void TDualList::SetItems(std::vector<TDualListItem> items) {
    available_->Show({});
    selected_->Show({});
    order_.clear();
    items_ = std::move(items);
    Refresh();
}

QStringList TDualList::Select(const QStringList& captions) {
    QMultiHash<QString, int> byCaption;
    const std::vector<int> available = available_->Items();
    for (auto item = available.rbegin(); item != available.rend(); ++item)
        byCaption.insert(items_[*item].Caption, *item);
    QStringList missing;
    for (const QString& caption : captions) {
        if (byCaption.contains(caption))
            order_.push_back(byCaption.take(caption));
        else
            missing << caption;
    }
    Refresh();
    return missing;
}

std::vector<TDualListItem> TDualList::SelectedItems() const {
    std::vector<TDualListItem> items;
    for (const int item : selected_->Items())
        items.push_back(items_[item]);
    return items;
}

void TDualList::Refresh() {
    const std::vector<bool> isSelected = Membership(order_, items_.size());
    std::vector<int> available;
    for (int item = 0; item < std::ssize(items_); ++item) {
        if (!isSelected[item])
            available.push_back(item);
    }
    ShowIn(tlAvailable, available_, available);
    ShowIn(tlSelected, selected_, order_);
    UpdateButtons();
}

void TDualList::UpdateButtons() {
    bAddAll->setEnabled(order_.size() < items_.size());
    bAdd->setEnabled(tlAvailable->selectionModel()->hasSelection());
    bRemove->setEnabled(tlSelected->selectionModel()->hasSelection());
    bRemoveAll->setEnabled(!order_.empty());
}

void TDualList::ReportChange() const {
    if (OnChange)
        OnChange();
}

std::vector<int> TDualList::MarkedItems(const QTreeView* view) {
    const auto* model = static_cast<const TDualListModel*>(view->model());
    QSet<int> marked;
    for (const QItemSelectionRange& range : view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (const int item : model->ItemsAt(model->index(row, 0, range.parent())))
                marked << item;
        }
    }
    std::vector<int> items = model->Items();
    std::erase_if(items, [&](int item) { return !marked.contains(item); });
    return items;
}

bool TDualList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    const bool moves = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter || press->key() == Qt::Key_Space;
    if (!moves || press->modifiers() & Qt::ControlModifier)
        return false;
    auto* view = static_cast<QTreeView*>(watched);
    if (!view->selectionModel()->hasSelection())
        view->setCurrentIndex(view->currentIndex());
    Guarded([&] { Move(view, MarkedItems(view)); });
    return true;
}

QTreeView* TDualList::NewView(const char* name, TDualListModel* model) {
    auto* view = NewControl<QTreeView>(this, name);
    view->setModel(model);
    view->setAccessibleName(model->Captions.first());
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->installEventFilter(this);
    Connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    Connect(view, &QTreeView::doubleClicked, this, [=, this](const QModelIndex& index) {
        if (!model->hasChildren(index))
            Move(view, model->ItemsAt(index));
    });
    return view;
}

QPushButton* TDualList::NewButton(const char* name, const QString& caption, const QString& hint) {
    auto* button = NewControl<QPushButton>(this, name, caption);
    button->setMaximumWidth(kSignButtonWidth);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

void TDualList::Move(QTreeView* from, const std::vector<int>& items) {
    if (items.empty())
        return;
    if (from == tlAvailable) {
        order_.insert(order_.end(), items.begin(), items.end());
    } else {
        const std::vector<bool> leaves = Membership(items, items_.size());
        std::erase_if(order_, [&](int item) { return leaves[item]; });
        for (const int item : items)
            items_[item].Choice.clear();
    }
    const int groupRow = from->currentIndex().parent().row();
    const int row = from->currentIndex().row();
    const bool buttonHadFocus = bAdd->hasFocus() || bRemove->hasFocus();
    Refresh();
    from->setCurrentIndex(NearestRow(*from->model(), groupRow, row));
    // The refresh disabled the button for a moment, which took the keyboard from it.
    if (QPushButton* button = from == tlAvailable ? bAdd : bRemove; buttonHadFocus && button->isEnabled())
        button->setFocus();
    ReportChange();
}

TOrderedDualList::TOrderedDualList(const QString& availableCaption, const QString& selectedCaption, QWidget* parent)
    : TDualList(availableCaption, selectedCaption, parent),
      bMoveUp(NewShiftButton("bMoveUp", "Move Up", "move-up", Qt::Key_Up, -1)),
      bMoveDown(NewShiftButton("bMoveDown", "Move Down", "move-down", Qt::Key_Down, 1)) {
    for (QPushButton* button : {bAddAll, bAdd, bRemove, bRemoveAll}) {
        button->setText(button->toolTip());
        button->setToolTip({});
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    auto* shiftButtons = new QVBoxLayout;
    shiftButtons->addStretch();
    shiftButtons->addWidget(bMoveUp);
    shiftButtons->addWidget(bMoveDown);
    shiftButtons->addStretch();
    static_cast<QBoxLayout*>(layout())->addLayout(shiftButtons);
    TOrderedDualList::UpdateButtons();
}

void TOrderedDualList::SetChoiceColumn(const QString& caption, const QStringList& choices) {
    choices_ = choices;
    selected_->Captions = {selected_->Captions.first(), caption};
    Refresh();
    tlSelected->header()->setStretchLastSection(false);
    tlSelected->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tlSelected->header()->resizeSection(1, kChoiceColumnWidth);
}

bool TOrderedDualList::SelectWithChoice(const QString& caption, const QString& choice) {
    for (const int item : available_->Items()) {
        if (items_[item].Caption == caption) {
            items_[item].Choice = choice;
            order_.push_back(item);
            Refresh();
            return true;
        }
    }
    return false;
}

void TOrderedDualList::Refresh() {
    TDualList::Refresh();
    if (!choices_.isEmpty())
        ShowChoices();
}

void TOrderedDualList::UpdateButtons() {
    TDualList::UpdateButtons();
    const std::vector<int> marked = MarkedItems(tlSelected);
    bMoveUp->setEnabled(!marked.empty() && marked.front() != order_.front());
    bMoveDown->setEnabled(!marked.empty() && marked.back() != order_.back());
}

QPushButton* TOrderedDualList::NewShiftButton(const char* name, const QString& caption, const QString& icon,
                                              Qt::Key key, int step) {
    auto* button = NewControl<QPushButton>(this, name, SvgIcon(icon), QString());
    button->setToolTip(caption);
    button->setAccessibleName(caption);
    WhenClicked(button, [=, this] {
        const bool hadFocus = button->hasFocus();
        Shift(step);
        if (hadFocus && button->isEnabled())
            button->setFocus();
    });
    auto* shortcut = new QShortcut(Qt::CTRL | key, tlSelected, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

void TOrderedDualList::Shift(int step) {
    std::vector<int> marked = MarkedItems(tlSelected);
    if (step > 0)
        std::ranges::reverse(marked);
    std::vector<int> rows;
    for (const int item : marked) {
        const auto place = std::ranges::find(order_, item);
        std::iter_swap(place, place + step);
        rows.push_back(static_cast<int>(place - order_.begin()) + step);
    }
    Refresh();
    for (const int row : rows) {
        tlSelected->selectionModel()->setCurrentIndex(selected_->index(row, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ReportChange();
}

void TOrderedDualList::ShowChoices() {
    QWidget* previous = tlSelected;
    for (int row = 0; const int item : order_) {
        auto* box = new QComboBox;
        box->setObjectName("cbChoice" + QString::number(row));
        box->addItems(choices_);
        box->setCurrentText(items_[item].Choice);
        WhenChanged(box, [=, this] {
            items_[item].Choice = box->currentText();
            ReportChange();
        });
        tlSelected->setIndexWidget(selected_->index(row++, 1), box);
        setTabOrder(std::exchange(previous, box), box);
    }
}
