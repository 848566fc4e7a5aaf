#include "framework/widgets/WaitThreadF.h"

#include <QLayout>

#include "framework/Texts.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TfmWaitThread::TfmWaitThread(QWidget* owner, const QString& text, const std::function<void()>& onStop)
    : TfmBase(owner) {
    setObjectName("fmWaitThread");
    setWindowTitle("Please wait...");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Column{Row{WaitAnimator, Grow(laWait)}.Spacing(14), Row{Stretch, bStop}}.Spacing(10).Margins(16).AttachTo(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    laWait->setMinimumWidth(240);
    if (!text.isEmpty())
        laWait->setText(text);
    WhenClicked(bStop, [this, onStop] {
        bStop->setText(GetLocalizedText("sStopping", "Stopping..."));
        bStop->setEnabled(false);
        if (onStop)
            onStop();
    });
    setModal(onStop != nullptr);
    show();
}
