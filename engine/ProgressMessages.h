#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

class QObject;

enum class TExportStatus {
    NotRun = 0,
    Started = 1,
    RecordCount = 2,  // Count, -1 when unknown
    Opening = 3,
    Exporting = 4,
    Progress = 5,  // Count: records written so far
    Failed = 6,    // Text
    // Count; with 0 nothing was written. In a single-file run it comes once that file is in place, at the end. Text:
    // what the user should know of files that were left, one a line, or nothing.
    Completed = 7,
    Aborted = 8,
    ToolOutput = 10,  // Text
    ToolError = 11,   // Text
    FileOpened = 12,  // Text; the file exists once the object is completed
};

struct TProgressMessage {
    size_t ObjectIndex = 0;  // in the project's ExportTables; 0 for an external utility
    TExportStatus Status = TExportStatus::NotRun;
    int64_t Count = 0;
    QString Text;
    // When the step was taken, which may be some time before the message reaches the window.
    std::chrono::steady_clock::time_point Moment = std::chrono::steady_clock::now();
};

using TProgressHandler = std::function<void(const TProgressMessage& message)>;

// A handler that any thread may call. It never waits: the given one runs later, in the event loop of the window.
TProgressHandler QueuedTo(QObject& window, TProgressHandler handler);

QString ExportStatusText(TExportStatus status);

// The records a second of one object, from its messages in their order, timed by when each step was taken: while the
// rows come, over the time since the last figure, and once the object has completed, its records over its whole time.
class TObjectSpeed {
public:
    void Take(const TProgressMessage& message);
    // None while there is no figure to show.
    std::optional<int64_t> Shown() const { return shown_; }

private:
    std::optional<int64_t> shown_;
    bool exporting_ = false;
    std::chrono::steady_clock::time_point started_;
    int64_t lastCount_ = 0;
    std::chrono::steady_clock::time_point lastMoment_;
};
