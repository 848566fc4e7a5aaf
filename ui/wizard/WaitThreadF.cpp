#include "ui/wizard/WaitThreadF.h"

#include <QLayout>

#include "framework/Texts.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TfmWaitThread::TfmWaitThread(QWidget* owner, const QString& text) : TfmBase(owner) {
    setObjectName("fmWaitThread");
    setWindowTitle("Please wait...");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Column{Row{WaitAnimator, Grow(laWait)}.Spacing(14), Row{Stretch, bStop}}.Spacing(10).Margins(16).AttachTo(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    laWait->setMinimumWidth(240);
    if (!text.isEmpty())
        laWait->setText(text);
    // A log-on cannot be interrupted: all that is left is to wait for its end.
    WhenClicked(bStop, [this] {
        bStop->setText(GetLocalizedText("sStopping", "Stopping..."));
        bStop->setEnabled(false);
    });
    show();
}
