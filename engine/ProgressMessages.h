#pragma once

#include <cstdint>
#include <functional>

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
};

using TProgressHandler = std::function<void(const TProgressMessage& message)>;

// A handler that any thread may call. It never waits: the given one runs later, in the event loop of the window.
TProgressHandler QueuedTo(QObject& window, TProgressHandler handler);

QString ExportStatusText(TExportStatus status);
