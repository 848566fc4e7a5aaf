#pragma once

#include <vector>

#include <QAbstractItemModel>
#include <QIcon>

struct TDualListItem {
    QString Caption;
    QIcon Icon;
    QString Group;  // empty for an item at the top level
    qint64 Data = 0;
    QString Choice;  // the second column of an ordered list
};

// One side of a dual list: some of its items, named by their indexes, as a tree of groups.
class TDualListModel : public QAbstractItemModel {
public:
    TDualListModel(const std::vector<TDualListItem>& items, const QString& caption, QObject* parent);

    QStringList Captions;
    QIcon GroupIcon;

    // Groups stand where their first item does.
    void Show(const std::vector<int>& items);
    // In the order shown.
    std::vector<int> Items() const;
    // The item of the row, or those of its group.
    std::vector<int> ItemsAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // A top-level row: a group, or one item without a group.
    struct TEntry {
        QString Group;
        std::vector<int> Items;
    };

    bool IsGroup(const QModelIndex& index) const;
    int ItemAt(const QModelIndex& index) const;

    const std::vector<TDualListItem>& items_;
    std::vector<TEntry> entries_;
};
