#include "framework/widgets/BaseF.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QShowEvent>

#include "framework/Texts.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/HelpViewer.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Keyboard.h"
#include "platform/widgets/WindowPlacement.h"

namespace {

constexpr char kHelpContextProperty[] = "helpContext";

QString& HelpFile() {
    static QString fileName;
    return fileName;
}

}  // namespace

void SetApplicationHelpFile(const QString& fileName) {
    HelpFile() = fileName;
}

void SetHelpContext(QWidget* control, int context) {
    control->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QWidget* control) {
    return control->property(kHelpContextProperty).toInt();
}

QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Not the active window: there is none while the program is in the background, and a modeless one may be
    // destroyed while the dialog is open.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->parentWidget() && dynamic_cast<TfmBase*>(window))
            return window;
    }
    return nullptr;
}

TfmBase::TfmBase(QWidget* owner) : QDialog(owner) {
    FollowKeyboardRules();
    aShowHelp->setShortcut(Qt::Key_F1);
    aContextMenu->setShortcut(Qt::SHIFT | Qt::Key_F10);
    addActions({aShowHelp, aContextMenu});
    WhenTriggered(aShowHelp, [this] { ShowHelp(); });
    WhenTriggered(aContextMenu, [] { OpenContextMenu(); });
}

// Shift+F10 does what the menu key does: the focused control opens its menu at its current place.
void TfmBase::OpenContextMenu() {
    QWidget* control = QApplication::focusWidget();
    if (!control || !control->isEnabled())
        return;
    const QPoint place = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, place, control->mapToGlobal(place));
    QCoreApplication::sendEvent(control, &event);
}

int TfmBase::ActiveHelpContext() const {
    if (const auto* provider = dynamic_cast<const IHelpContextProvider*>(this))
        return provider->GetHelpContext();
    for (const QWidget* control = focusWidget(); control && control != this; control = control->parentWidget()) {
        if (const int context = HelpContextOf(control))
            return context;
    }
    return HelpContextOf(this);
}

void TfmBase::ShowHelp() {
    if (QFileInfo::exists(HelpFile()))
        OpenHelpFile(HelpFile(), ActiveHelpContext());
    else
        ShowInformation(GetLocalizedTextFmt("sHelpFileMissing", "The help file '%s' is not installed.", HelpFile()));
}

void TfmBase::done(int result) {
    bool canClose = false;
    Guarded([&] { canClose = CloseQuery(result == Rejected ? Rejected : Accepted); });
    if (canClose)
        QDialog::done(result);
}

bool TfmBase::event(QEvent* event) {
    if (event->type() == QEvent::Polish)
        Guarded([this] { SetupHelpContexts(); });
    // Only a window that has been activated has surely got its frame.
    if (event->type() == QEvent::WindowActivate && !std::exchange(framed_, true))
        KeepInsideScreen(*this, wantedSize_);
    return QDialog::event(event);
}

void TfmBase::showEvent(QShowEvent* event) {
    // Where a dialog has been placed over its owner.
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        wantedSize_ = size();
        KeepInsideScreen(*this);
        framed_ = false;
    }
}
