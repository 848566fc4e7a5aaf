#pragma once

#include <functional>

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

class QButtonGroup;
class QGridLayout;

// From now on the controls are enabled exactly while the box is checked.
void EnableWhileChecked(QAbstractButton* box, const QList<QWidget*>& controls);

// A line between the actions of a menu.
QAction* NewSeparator(QObject* owner);

// A push button that shows an action's caption, icon and state, and triggers it. A click triggers the action that the
// button carried when it went down, and none where it carries another by then: the click of its mnemonic comes a
// moment after the key, and a Stop pressed as a run ends must not become the start of the next.
class TActionButton : public QPushButton {
public:
    explicit TActionButton(QAction* action, QWidget* parent = nullptr);

    void SetAction(QAction* action);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QPointer<QAction> pressed_;
};

// Radio buttons in a group box, filled column by column.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

    // Every change of the chosen item, by the user or by code.
    std::function<void()> OnChange;

    // The chosen index stays when there still is such an item; else it becomes the first.
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    int columns_;
    QButtonGroup* const buttons_;
    QGridLayout* const grid_;
};
