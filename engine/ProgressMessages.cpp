#include "engine/ProgressMessages.h"

#include <QObject>

#include "framework/Texts.h"

TProgressHandler QueuedTo(QObject& window, TProgressHandler handler) {
    return [&window, handler = std::move(handler)](const TProgressMessage& message) {
        const auto deliver = [handler, message] { handler(message); };
        QMetaObject::invokeMethod(&window, deliver, Qt::QueuedConnection);
    };
}

QString ExportStatusText(TExportStatus status) {
    switch (status) {
    case TExportStatus::Started: return GetLocalizedText("sPreparing", "Preparing...");
    case TExportStatus::Opening: return GetLocalizedText("sOpening", "Opening...");
    case TExportStatus::Exporting: return GetLocalizedText("sExporting", "Exporting...");
    case TExportStatus::Failed: return GetLocalizedText("sFailed", "Failed");
    case TExportStatus::Completed: return GetLocalizedText("sCompleted", "Completed");
    case TExportStatus::Aborted: return GetLocalizedText("sAborted", "Aborted");
    default: return GetLocalizedText("sNotRun", "Not run");
    }
}

void TObjectSpeed::Take(const TProgressMessage& message) {
    using namespace std::chrono;
    switch (message.Status) {
    case TExportStatus::Started:
        *this = {};
        started_ = message.Moment;
        break;
    case TExportStatus::RecordCount:
        // A count that comes once the rows have begun to come changes nothing of their speed.
        if (!exporting_)
            shown_.reset();
        break;
    case TExportStatus::Exporting:
        exporting_ = true;
        lastCount_ = 0;
        lastMoment_ = message.Moment;
        break;
    case TExportStatus::Progress: {
        const int64_t ms = duration_cast<milliseconds>(message.Moment - lastMoment_).count();
        if (!exporting_ || ms <= 0 || message.Count == lastCount_)
            break;
        const int64_t speed = (message.Count - lastCount_) * 1000 / ms;
        shown_ = speed != 0 ? std::optional(speed) : std::nullopt;
        if (speed != 0) {
            lastCount_ = message.Count;
            lastMoment_ = message.Moment;
        }
        break;
    }
    case TExportStatus::Completed:
        if (const auto time = duration<double>(message.Moment - started_).count(); message.Count > 0 && time > 0) {
            const auto speed = static_cast<int64_t>(static_cast<double>(message.Count) / time);
            shown_ = speed != 0 ? std::optional(speed) : std::nullopt;
        }
        break;
    default: break;
    }
}
