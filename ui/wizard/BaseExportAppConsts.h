/*
 * Builds the arguments for a console run: the quoted project file, and only with logging on, the
 * log file and the switch to open it.
 */
#pragma once

#include "framework/BaseAppConsts.h"

// What the export programs have in common.
class TBaseExportAppConsts : public TBaseAppConsts {
public:
    QString BuildConsoleParams(const QString& projectFile, bool useLog, bool openLog,
                               const QString& logFile) const override {
        const auto quoted = [](QString text) { return u'"' + text.replace(u'"', "\"\"") + u'"'; };
        if (!useLog)
            return quoted(projectFile);
        return quoted(projectFile) + " -log=" + quoted(logFile) + (openLog ? " /O" : "");
    }
};
