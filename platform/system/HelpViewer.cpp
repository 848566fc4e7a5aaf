#include "platform/system/HelpViewer.h"

#include <QStandardPaths>

#include "platform/system/SystemFunx.h"

void OpenHelpFile(const QString& fileName, int context) {
    // The desktop has no way to name a topic; the xchm viewer has.
    const QString viewer = QStandardPaths::findExecutable("xchm");
    if (context > 0 && !viewer.isEmpty())
        StartDetached(viewer, {"--contextid=" + QString::number(context), fileName});
    else
        ShellOpen(fileName);
}
