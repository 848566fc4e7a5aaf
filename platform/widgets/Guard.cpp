/*
 * Runs actions so that their exceptions end here and not in Qt's event loop. Guarded passes an
 * error to one handler shared by the whole program, at first a message box; the When functions and
 * Post tie a slot to the object it belongs to.
 */
#include "platform/widgets/Guard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include "platform/system/Exception.h"

namespace {

void ShowInMessageBox(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), MessageOf(error), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this, a message that looks like HTML would be rendered as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TExceptionHandler& Handler() {
    static TExceptionHandler handler = ShowInMessageBox;
    return handler;
}

}  // namespace

// Returns the previous handler, so that a caller can put it back.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

bool Guarded(const std::function<void()>& action) {
    try {
        action();
        // EAbort ends the action silently, yet the result is false, as for an error.
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        Handler()(error);
    }
    return false;
}

void WhenClicked(QAbstractButton* button, std::function<void()> slot) {
    Connect(button, &QAbstractButton::clicked, button, std::move(slot));
}

void WhenTriggered(QAction* action, std::function<void()> slot) {
    Connect(action, &QAction::triggered, action, std::move(slot));
}

void WhenChanged(QAbstractButton* button, std::function<void()> slot) {
    Connect(button, &QAbstractButton::toggled, button, std::move(slot));
}

void WhenChanged(QComboBox* box, std::function<void()> slot) {
    Connect(box, &QComboBox::currentTextChanged, box, std::move(slot));
}

void WhenChanged(QLineEdit* edit, std::function<void()> slot) {
    Connect(edit, &QLineEdit::textChanged, edit, std::move(slot));
}

void WhenChanged(QSpinBox* edit, std::function<void()> slot) {
    Connect(edit, &QSpinBox::valueChanged, edit, std::move(slot));
}

// Runs the slot when control is back in the event loop, and drops it if the context is destroyed
// first.
void Post(QObject* context, std::function<void()> slot) {
    QMetaObject::invokeMethod(
        context, [slot = std::move(slot)] { Guarded(slot); }, Qt::QueuedConnection);
}
