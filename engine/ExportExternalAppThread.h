#pragma once

#include <stop_token>

#include "engine/ProgressMessages.h"
#include "engine/UtilityCall.h"

class TExportEngine;
class TPrivateFolder;
class TProjectInfo;

// The thread of a dump run: it runs the external utility, relays its output and leaves its exit code in the engine.
class TExportExternalAppThread {
public:
    static constexpr int kAbortedExitCode = 200;
    // The utility could not be started, stayed silent for too long or left no dump, or its dump or log could not be
    // put in place: no exit code of a process, which the summary would take for the utility's own.
    static constexpr int kFailedExitCode = -1;

    explicit TExportExternalAppThread(TExportEngine& engine) : engine_(engine) {}

    // Raises, before the utility runs, where the dump or its log could not take its place, as a writer refuses such a
    // file before it writes, or where either would replace a file from before without the delete option.
    static void RefuseFiles(const TProjectInfo& project, const QString& dumpFile);

    void Execute(std::stop_token stop);

private:
    // Both files lie in the run's own folder, which the utility reaches through a descriptor.
    TUtilityCall BuildCall(const QString& dumpFile, const QString& logFile) const;
    // The utility reaches the folder of the dump through the descriptor. failure becomes what failed, for the summary,
    // where it cannot be started.
    int Run(const TUtilityCall& call, int folder, const std::stop_token& stop, QString& failure) const;
    // Puts the dump, where the utility succeeded, and the log that it wrote in place of the files named, or says that
    // it wrote none; failure becomes what failed, for the summary, where that raises.
    void Commit(TPrivateFolder& folder, const QString& logFile, QString& failure) const;
    void PostText(const QString& text, TExportStatus kind) const;
    // What the user should know that is no output of the utility's, begun as every warning of a run is.
    void PostWarning(const QString& text) const;

    TExportEngine& engine_;
};
