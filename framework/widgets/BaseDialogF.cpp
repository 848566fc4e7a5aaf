#include "framework/widgets/BaseDialogF.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QRadioButton>
#include <QShowEvent>

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/TabOrder.h"

TfmBaseDialog::TfmBaseDialog(const QString& caption, QWidget* owner) : TfmBase(owner ? owner : FrontWindow()) {
    setWindowTitle(caption);
    Column{Grow(paDialog), Rule(), Row{Stretch, bOk, bCancel, bHelp}.Margins(11, 10, 11, 10).In(paButtons)}
        .Spacing(0)
        .Margins(0)
        .AttachTo(this);
    paDialog->setContentsMargins(2, 2, 2, 2);
    bHelp->hide();
    // The others take Return where they have the keyboard, as buttons of a dialog do.
    bOk->setDefault(true);
    WhenTriggered(aOK, [this] { accept(); });
    WhenClicked(bCancel, [this] { reject(); });
}

void TfmBaseDialog::AddToButtons(QWidget* control) {
    static_cast<QBoxLayout*>(paButtons->layout())->insertWidget(static_cast<int>(added_.size()), control);
    added_ << control;
}

bool TfmBaseDialog::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        // Entering the window anew puts the buttons behind the descendant's controls in the tab order.
        paButtons->setParent(nullptr);
        layout()->addWidget(paButtons);
        // The controls put before the buttons were made after them.
        const QList<QWidget*> row = added_ + QList<QWidget*>{bOk, bCancel, bHelp};
        for (qsizetype index = 1; index < row.size(); ++index)
            setTabOrder(row[index - 1], row[index]);
    }
    return TfmBase::event(event);
}

void TfmBaseDialog::showEvent(QShowEvent* event) {
    TfmBase::showEvent(event);
    if (event->spontaneous())
        return;
    QWidget* first = focusWidget() ? focusWidget() : FirstTabStop(*this);
    // A dialog that begins with a box to tick opens on its default button, which Return then presses under every
    // theme.
    if ((qobject_cast<QCheckBox*>(first) || qobject_cast<QRadioButton*>(first)) && bOk->isDefault() &&
        bOk->isEnabled() && bOk->isVisibleTo(this))
        bOk->setFocus();
}
