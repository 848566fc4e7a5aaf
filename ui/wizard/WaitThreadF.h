#pragma once

#include <QLabel>
#include <QPushButton>

#include "framework/widgets/BaseF.h"
#include "platform/widgets/BusyAnimation.h"

// The modeless window that stands over its owner while a thread works. It is shown for as long as it lives.
class TfmWaitThread : public TfmBase {
public:
    TfmWaitThread(QWidget* owner, const QString& text);

protected:
    bool CloseQuery(DialogCode) override { return false; }

private:
    CONTROL(TBusyAnimation, WaitAnimator);
    CONTROL(QLabel, laWait, "Processing....");
    CONTROL(QPushButton, bStop, "Stop");
};
