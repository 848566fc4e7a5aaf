#include "platform/widgets/Waiting.h"

#include <future>

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

TWaitCursor::TWaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

void RunInBackground(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags) {
    QEventLoop loop;
    std::future<void> result = std::async(std::launch::async, [&] {
        const QScopeGuard wake([&] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
        work();
    });
    loop.exec(flags);
    result.get();
}
