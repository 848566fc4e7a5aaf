#pragma once

#include <QPushButton>

#include "framework/widgets/BaseF.h"
#include "platform/widgets/Buttons.h"

// The base of the OK/Cancel dialogs. A descendant attaches its layout to paDialog, enables OK through aOK and does
// what OK stands for in CloseQuery.
class TfmBaseDialog : public TfmBase {
public:
    // Without an owner it appears over the front window.
    explicit TfmBaseDialog(const QString& caption, QWidget* owner = nullptr);

    // True when closed with OK.
    bool ShowModal() { return exec() == Accepted; }

protected:
    // Puts a control at the left end of the row of buttons, behind those already there.
    void AddToButtons(QWidget* control);
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    CONTROL(QWidget, paDialog);
    CONTROL(QWidget, paButtons);
    CONTROL(QAction, aOK, "OK");
    CONTROL(TActionButton, bOk, aOK);
    CONTROL(QPushButton, bCancel, "Cancel");
    CONTROL(TActionButton, bHelp, aShowHelp);  // hidden at first

private:
    QList<QWidget*> added_;
};
