#pragma once

#include <functional>

#include <QEventLoop>

// The hourglass, for as long as the object lives.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
};

// Does the work in another thread and keeps the windows alive until it is done. What it raises is raised here.
void RunInBackground(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
