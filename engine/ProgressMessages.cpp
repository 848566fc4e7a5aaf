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
