#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "platform/widgets/DualListModel.h"

class QPushButton;
class QTreeView;

// Available items on the left, selected ones on the right. Buttons, a double click, Enter and Space move them.
// The left side keeps the order of filling, the right side the order of selecting.
// Its parts are named tlAvailable, tlSelected, bAddAll, bAdd, bRemove and bRemoveAll.
class TDualList : public QWidget {
public:
    TDualList(const QString& availableCaption, const QString& selectedCaption, QWidget* parent = nullptr);
    ~TDualList() override;

    // After the user moved items; changes made by code are not reported.
    std::function<void()> OnChange;

    void SetGroupIcon(const QIcon& icon);
    // Replaces the content; every item is available.
    void SetItems(std::vector<TDualListItem> items);
    // Moves the available items with exactly these captions to the end of the selected side.
    // Returns the captions for which there was none.
    QStringList Select(const QStringList& captions);

    // In the order shown.
    std::vector<TDualListItem> SelectedItems() const;
    int SelectedCount() const { return static_cast<int>(order_.size()); }

protected:
    // Shows order_ on the right, the other items on the left.
    virtual void Refresh();
    virtual void UpdateButtons();
    void ReportChange() const;
    // The items of the rows that are marked in the view.
    static std::vector<int> MarkedItems(const QTreeView* view);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<TDualListItem> items_;
    std::vector<int> order_;
    TDualListModel* const available_;
    TDualListModel* const selected_;
    QTreeView* const tlAvailable;
    QTreeView* const tlSelected;
    QPushButton* const bAddAll;
    QPushButton* const bAdd;
    QPushButton* const bRemove;
    QPushButton* const bRemoveAll;

private:
    QTreeView* NewView(const char* name, TDualListModel* model);
    QPushButton* NewButton(const char* name, const QString& caption, const QString& hint);
    void Move(QTreeView* from, const std::vector<int>& items);
};

// A dual list without groups whose right side the user can reorder (bMoveUp, bMoveDown, Ctrl+Up, Ctrl+Down) and which
// offers a choice for each selected item (cbChoice0, cbChoice1, ...).
class TOrderedDualList : public TDualList {
public:
    TOrderedDualList(const QString& availableCaption, const QString& selectedCaption, QWidget* parent = nullptr);

    void SetChoiceColumn(const QString& caption, const QStringList& choices);
    // Selects the available item with exactly that caption; false when there is none.
    bool SelectWithChoice(const QString& caption, const QString& choice);

protected:
    void Refresh() override;
    void UpdateButtons() override;

private:
    QPushButton* NewShiftButton(const char* name, const QString& caption, const QString& icon, Qt::Key key, int step);
    void Shift(int step);
    void ShowChoices();

    QStringList choices_;
    QPushButton* const bMoveUp;
    QPushButton* const bMoveDown;
};
