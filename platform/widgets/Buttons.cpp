#include "platform/widgets/Buttons.h"

#include <utility>

#include <QAction>
#include <QActionEvent>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "platform/widgets/Guard.h"

void EnableWhileChecked(QAbstractButton* box, const QList<QWidget*>& controls) {
    for (QWidget* control : controls) {
        control->setEnabled(box->isChecked());
        QObject::connect(box, &QAbstractButton::toggled, control, &QWidget::setEnabled);
    }
}

QAction* NewSeparator(QObject* owner) {
    auto* separator = new QAction(owner);
    separator->setSeparator(true);
    return separator;
}

TActionButton::TActionButton(QAction* action, QWidget* parent) : QPushButton(parent) {
    SetAction(action);
    Connect(this, &QAbstractButton::pressed, this, [this] { pressed_ = actions().first(); });
    WhenClicked(this, [this] {
        if (QAction* carried = std::exchange(pressed_, nullptr); carried && carried == actions().first())
            carried->trigger();
    });
}

void TActionButton::SetAction(QAction* action) {
    for (QAction* former : actions())
        removeAction(former);
    addAction(action);
}

void TActionButton::actionEvent(QActionEvent* event) {
    if (event->type() == QEvent::ActionRemoved)
        return;
    setText(event->action()->text());
    setIcon(event->action()->icon());
    setEnabled(event->action()->isEnabled());
}

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title.trimmed(), parent),
      columns_(columns),
      buttons_(new QButtonGroup(this)),
      grid_(new QGridLayout(this)) {
    SetItems(items);
    Connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && OnChange)
            OnChange();
    });
}

void TRadioGroup::SetItems(const QStringList& items) {
    const int count = static_cast<int>(items.size());
    const int chosen = ItemIndex() >= 0 && ItemIndex() < count ? ItemIndex() : 0;
    while (buttons_->buttons().size() > count)
        delete buttons_->buttons().last();
    const int rows = (count + columns_ - 1) / columns_;
    for (int index = 0; index < count; ++index) {
        if (!buttons_->button(index)) {
            buttons_->addButton(new QRadioButton(this), index);
            if (index > 0)
                setTabOrder(buttons_->button(index - 1), buttons_->button(index));
        }
        QAbstractButton* button = buttons_->button(index);
        button->setText(items[index]);
        grid_->removeWidget(button);
        grid_->addWidget(button, index % rows, index / rows);
    }
    SetItemIndex(chosen);
}

int TRadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}
