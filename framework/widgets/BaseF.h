#pragma once

#include <QAction>
#include <QDialog>

#include "platform/widgets/Control.h"

// A window that knows better than its controls which help topic applies.
class IHelpContextProvider {
public:
    virtual int GetHelpContext() const = 0;

protected:
    ~IHelpContextProvider() = default;
};

void SetApplicationHelpFile(const QString& fileName);
void SetHelpContext(QWidget* control, int context);
// 0 when none was set.
int HelpContextOf(const QWidget* control);

// The window over which a dialog without an owner appears; null when none is open.
QWidget* FrontWindow();

// The base of the program's windows. F1 shows help; Shift+F10 opens the menu of the focused control.
class TfmBase : public QDialog {
public:
    explicit TfmBase(QWidget* owner = nullptr);

    // The provider's, else the first that is set from the active control up to the window.
    int ActiveHelpContext() const;
    void ShowHelp();

protected:
    // Runs before the window is first shown.
    virtual void SetupHelpContexts() {}
    // Asked before the window closes in any way. It stays open on false, and on an exception, which is shown.
    virtual bool CloseQuery(DialogCode /*result*/) { return true; }

    void done(int result) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    CONTROL(QAction, aShowHelp, "&Help");

private:
    static void OpenContextMenu();

    CONTROL(QAction, aContextMenu);

    bool framed_ = false;  // the window manager's frame is known
    QSize wantedSize_;     // before it was shown
};
