#include "platform/widgets/DualListModel.h"

#include <QHash>

// The internal id of an index is 0 at the top level, else one more than the row of its group.

TDualListModel::TDualListModel(const std::vector<TDualListItem>& items, const QString& caption, QObject* parent)
    : QAbstractItemModel(parent), Captions{caption}, items_(items) {}

void TDualListModel::Show(const std::vector<int>& items) {
    beginResetModel();
    entries_.clear();
    QHash<QString, size_t> rowOfGroup;
    for (const int item : items) {
        const QString& group = items_[item].Group;
        const size_t row = rowOfGroup.value(group, entries_.size());
        if (row == entries_.size()) {
            entries_.push_back({group});
            if (!group.isEmpty())
                rowOfGroup.insert(group, row);
        }
        entries_[row].Items.push_back(item);
    }
    endResetModel();
}

std::vector<int> TDualListModel::Items() const {
    std::vector<int> items;
    for (const TEntry& entry : entries_)
        items.insert(items.end(), entry.Items.begin(), entry.Items.end());
    return items;
}

std::vector<int> TDualListModel::ItemsAt(const QModelIndex& index) const {
    return IsGroup(index) ? entries_[index.row()].Items : std::vector{ItemAt(index)};
}

QModelIndex TDualListModel::index(int row, int column, const QModelIndex& parent) const {
    return hasIndex(row, column, parent) ? createIndex(row, column, parent.row() + 1) : QModelIndex();
}

QModelIndex TDualListModel::parent(const QModelIndex& index) const {
    return index.internalId() == 0 ? QModelIndex() : createIndex(static_cast<int>(index.internalId()) - 1, 0);
}

int TDualListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(entries_.size());
    return IsGroup(parent) && parent.column() == 0 ? static_cast<int>(entries_[parent.row()].Items.size()) : 0;
}

int TDualListModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(Captions.size());
}

QVariant TDualListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DecorationRole && index.column() == 0)
        return IsGroup(index) ? GroupIcon : items_[ItemAt(index)].Icon;
    if (role != Qt::DisplayRole)
        return {};
    if (IsGroup(index))
        return index.column() == 0 ? entries_[index.row()].Group : QString();
    const TDualListItem& item = items_[ItemAt(index)];
    return index.column() == 0 ? item.Caption : item.Choice;
}

QVariant TDualListModel::headerData(int section, Qt::Orientation, int role) const {
    return role == Qt::DisplayRole ? Captions.value(section) : QVariant();
}

bool TDualListModel::IsGroup(const QModelIndex& index) const {
    return index.internalId() == 0 && !entries_[index.row()].Group.isEmpty();
}

int TDualListModel::ItemAt(const QModelIndex& index) const {
    return index.internalId() == 0 ? entries_[index.row()].Items.front()
                                   : entries_[index.internalId() - 1].Items[index.row()];
}
