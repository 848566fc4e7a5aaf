#pragma once

#include <concepts>
#include <exception>
#include <functional>

#include <QObject>

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QSpinBox;

// An exception must not cross Qt's event loop. Slots are connected through this header, and event handlers that can
// raise run inside Guarded().

using TExceptionHandler = std::function<void(const std::exception&)>;

// Replaces the handler, at first a plain message box, and returns the former one.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

// Runs the action and hands what it raises, except EAbort, to the handler. False when it raised.
bool Guarded(const std::function<void()>& action);

// The slot as a guarded one that takes the same arguments.
template <typename Slot>
auto Guard(Slot slot) {
    return [slot]<typename... Arguments>(Arguments && ... arguments) -> void
               requires std::invocable<const Slot&, Arguments&...>
    {
        Guarded([&] { slot(arguments...); });
    };
}

template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, Slot slot,
                                Qt::ConnectionType type = Qt::AutoConnection) {
    return QObject::connect(sender, signal, context, Guard(std::move(slot)), type);
}

void WhenClicked(QAbstractButton* button, std::function<void()> slot);
void WhenTriggered(QAction* action, std::function<void()> slot);

// Every change of the control's value, by the user or by code.
void WhenChanged(QAbstractButton* button, std::function<void()> slot);
void WhenChanged(QComboBox* box, std::function<void()> slot);
void WhenChanged(QLineEdit* edit, std::function<void()> slot);
void WhenChanged(QSpinBox* edit, std::function<void()> slot);

// Runs the slot from the event loop of the context's thread, unless the context is gone by then.
void Post(QObject* context, std::function<void()> slot);
