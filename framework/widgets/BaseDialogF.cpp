#include "framework/widgets/BaseDialogF.h"

#include <QBoxLayout>
#include <QEvent>

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TfmBaseDialog::TfmBaseDialog(const QString& caption, QWidget* owner) : TfmBase(owner ? owner : FrontWindow()) {
    setWindowTitle(caption);
    Column{Grow(paDialog), Rule(), Row{Stretch, bOk, bCancel, bHelp}.Margins(11, 10, 11, 10).In(paButtons)}
        .Spacing(0)
        .Margins(0)
        .AttachTo(this);
    paDialog->setContentsMargins(2, 2, 2, 2);
    bHelp->hide();
    bOk->setDefault(true);
    bCancel->setAutoDefault(false);
    bHelp->setAutoDefault(false);
    WhenTriggered(aOK, [this] { accept(); });
    WhenClicked(bCancel, [this] { reject(); });
}

void TfmBaseDialog::AddToButtons(QWidget* control) {
    static_cast<QBoxLayout*>(paButtons->layout())->insertWidget(addedCount_++, control);
}

bool TfmBaseDialog::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        // Entering the window anew puts the buttons behind the descendant's controls in the tab order.
        paButtons->setParent(nullptr);
        layout()->addWidget(paButtons);
    }
    return TfmBase::event(event);
}
