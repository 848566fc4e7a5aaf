#pragma once

#include <functional>

#include <QLabel>
#include <QPushButton>

#include "framework/widgets/BaseF.h"
#include "platform/widgets/BusyAnimation.h"

// The window that stands over its owner while a thread works. It is shown for as long as it lives.
class TfmWaitThread : public TfmBase {
public:
    // With a way to stop the thread it is modal. Without one, all that Stop leaves is to wait for the end.
    TfmWaitThread(QWidget* owner, const QString& text, const std::function<void()>& onStop = {});

protected:
    bool CloseQuery(DialogCode) override { return false; }

private:
    CONTROL(TBusyAnimation, WaitAnimator);
    CONTROL(QLabel, laWait, "Processing....");
    CONTROL(QPushButton, bStop, "Stop");
};
