/*
 * Builds the texts that a user reads about a run or a refused connection, and keeps the list of
 * recent files and the image numbers of objects. BuildExportSummary takes the outcome from
 * ResultLine, adds the counts of objects unless the run was a dump, and closes with the time from
 * FormatDuration. The connection texts work from a project's types and names alone and need no
 * engine. No function here keeps state between calls, and UpdateMruList is the one that changes
 * its argument.
 */
#include "engine/ExportFunx.h"

#include <algorithm>

#include "engine/ExportEngine.h"
#include "engine/ExportExternalAppThread.h"
#include "framework/Texts.h"
#include "platform/db/Connection.h"
#include "platform/system/ExecProcess.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// The first case that holds gives the line, so the order of the tests is a ranking: a timeout is
// named even where the engine counts as aborted too, and a project without objects is never told
// that it completed successfully.
QString ResultLine(const TExportEngine& engine, bool timedOut, bool isDump) {
    if (timedOut)
        return "Export has been aborted by timeout!";
    if (engine.Aborted())
        return GetLocalizedText("sInterrupted", "Interrupted by user!");
    if (engine.Project().ExportTables.empty())
        return GetLocalizedText("sNothingToExport", "Nothing has been exported: the project has no objects.");
    if (engine.Succeeded())
        return GetLocalizedText("sExportCompletedSuccessfully", "Data export process completed successfully!");
    if (!isDump)
        return GetLocalizedText("sExportCompletedWithErrors", "Data export process completed with error(s)!");
    // Zero means that no signal ended the utility. A signal comes before the exit codes, as it
    // tells more about the end than they do.
    if (const int signal = engine.ToolSignal()) {
        return GetLocalizedTextFmt("sExportUtilityEndedBySignal",
                                   "The export failed: the export utility was ended by signal %d (%s).", signal,
                                   SignalName(signal));
    }
    // The thread of the dump sets this code when a step raises, and names the step where it can,
    // such as a dump that could not be moved.
    if (engine.ToolExitCode() == TExportExternalAppThread::kFailedExitCode && !engine.ToolFailure().isEmpty())
        return GetLocalizedTextFmt("sExportStepFailed", "The export failed: %s.", engine.ToolFailure());
    // No step was named, for instance because the utility ended with 0 but left no dump.
    if (engine.ToolExitCode() == TExportExternalAppThread::kFailedExitCode)
        return GetLocalizedText("sExportUtilityFailed",
                                "The export failed: the export utility could not be run, or it wrote no dump.");
    // The break inside the text makes two lines of this one entry, so a code of 3 stands on a line
    // of its own.
    return GetLocalizedTextFmt("sFinishedAppExitCode", "Export finished with errors or warnings.\r\nExit code: %d",
                               engine.ToolExitCode());
}

}  // namespace

QString BuildExportSummary(const TExportEngine& engine, bool timedOut, int64_t elapsedMs) {
    const bool isDump = IsExternalToolExport(engine.Project().GetExportTypeCode());
    QStringList lines{ResultLine(engine, timedOut, isDump)};
    // Each object is counted once, as exported, failed, aborted or not run.
    if (!isDump) {
        // The total comes from the project and not from the engine, so that objects no worker took
        // are counted as well.
        const size_t objects = engine.Project().ExportTables.size();
        lines << GetLocalizedTextFmt("sTablesExportedSuccessfully",
                                     "%d of %d object(s) has been exported successfully.", engine.SucceededCount(),
                                     objects);
        // What started and neither succeeded nor stopped has failed. Of 10 objects with 7 started,
        // 4 succeeded and 1 stopped, 2 failed and 3 were not run. The workers must have ended
        // before this: an object still under way would count as failed, and the unsigned result
        // would wrap if the parts exceeded the started ones.
        if (const size_t failed = engine.StartedCount() - engine.SucceededCount() - engine.StoppedCount())
            lines << GetLocalizedTextFmt("sTablesExportedFailed", "%d object(s) has been failed.", failed);
        if (const size_t stopped = engine.StoppedCount())
            lines << GetLocalizedTextFmt("sTablesAborted", "%d object(s) has been aborted.", stopped);
        if (const size_t notRun = objects - engine.StartedCount())
            lines << GetLocalizedTextFmt("sTablesNotRun", "%d object(s) has not been run.", notRun);
    }
    lines << GetLocalizedTextFmt("sExportTime", "Export time: %s", FormatDuration(elapsedMs));
    return lines.join("\r\n");
}

// Units above the largest one that applies are left out, while zeros below it stay: 3723000 ms
// gives "1h 2m 3s" and 3600000 ms gives "1h 0m 0s".
QString FormatDuration(int64_t ms) {
    const int64_t seconds = ms / 1000;
    QString text;
    if (seconds >= 3600)
        text += Format("%dh ", seconds / 3600);
    if (seconds >= 60)
        text += Format("%dm ", seconds / 60 % 60);
    if (seconds >= 1)
        text += Format("%ds ", seconds % 60);
    // Milliseconds matter only in short times: 2500 gives "2s 500msec", 10500 gives "10s", and 0
    // gives "0msec", so the text is never empty.
    if (seconds < 10)
        text += Format("%dmsec", ms % 1000);
    return text.trimmed();
}

QString ExportTypeRefusedText(TExportType type, TConnectionType connection) {
    return GetLocalizedTextFmt("sExportTypeNotAllowed",
                               "The export type \"%s\" cannot be used with a connection of the type \"%s\".",
                               GetExportTypeName(type), GetConnectionTypeName(connection));
}

QString ConnectionNotAllowedText(TExportType type, const QString& connectionType) {
    // Whatever is not MySQLDump is taken to need Oracle, the same division that BuildCall makes
    // for the utilities, so the text suits dump types only.
    const QString needed =
        GetConnectionTypeName(type == TExportType::MySQLDump ? TConnectionType::MySQL : TConnectionType::Oracle);
    if (connectionType.isEmpty()) {
        return GetLocalizedTextFmt("sNoConnectionTypeForType",
                                   "The project names no connection type in the element "
                                   "\"DatabaseConnection/ConnectionType\", and an export of the type \"%s\" needs one "
                                   "of the type \"%s\".",
                                   GetExportTypeName(type), needed);
    }
    return GetLocalizedTextFmt("sConnectionTypeNotAllowed",
                               "The element \"DatabaseConnection/ConnectionType\" holds \"%s\", and an export of the "
                               "type \"%s\" needs a connection of the type \"%s\".",
                               connectionType, GetExportTypeName(type), needed);
}

QString ConnectionNotReachedText(TExportType type, const QString& connectionType, TConnectionType reached) {
    return GetLocalizedTextFmt("sConnectionNotReached",
                               "The element \"DatabaseConnection/ConnectionType\" holds \"%s\", which an export of "
                               "the type \"%s\" needs, but the run's connection is of the type \"%s\", the only one "
                               "that can be made.",
                               connectionType, GetExportTypeName(type), GetConnectionTypeName(reached));
}

QString NotOracleConnectionText(const QString& connectionType) {
    if (connectionType.isEmpty()) {
        return GetLocalizedText("sNoConnectionType",
                                "The project names no connection type in the element "
                                "\"DatabaseConnection/ConnectionType\", and \"Oracle\" is the only one that can be "
                                "made.");
    }
    // An empty text means that there is no objection, so a caller must test the result before
    // showing it.
    if (SameText(connectionType, GetConnectionTypeName(TConnectionType::Oracle)))
        return {};
    return GetLocalizedTextFmt("sNotOracleConnectionType",
                               "The element \"DatabaseConnection/ConnectionType\" holds \"%s\", which is not "
                               "\"Oracle\", the only connection type that can be made.",
                               connectionType);
}

QString ConnectionMadeText(const QString& maker, const QString& databaseName) {
    if (IsDatabaseFileName(databaseName))
        return Format("%s opens the database file '%s'", maker, databaseName);
    return Format("%s connects to Oracle", maker);
}

void UpdateMruList(const QString& entry, QStringList& list) {
    constexpr qsizetype kMaxEntries = 10;
    const QString trimmed = TrimBlanks(entry);
    // Names are compared as file names, so an entry that counts as the same file gives way to the
    // new spelling.
    const auto old = std::ranges::find_if(list, [&](const QString& line) { return SameFileName(line, trimmed); });
    if (!trimmed.isEmpty()) {
        // The old entry goes before the new one is added, since adding to the list would
        // invalidate the iterator. With a, b, c in the list, the entry c makes it c, a, b.
        if (old != list.end())
            list.erase(old);
        list.prepend(trimmed);
    }
    // The smaller size is taken because resizing a shorter list to ten would fill it with empty
    // strings. The oldest entries stand last and are cut, even when the new entry was blank.
    list.resize(std::min(list.size(), kMaxEntries));
}

int GetObjectImageIndex(TExportObjectType type) {
    switch (type) {
    case TExportObjectType::eotTable: return 0;
    case TExportObjectType::eotView: return 9;
    case TExportObjectType::eotQuery: return 11;
    }
    // Reached only by a value outside the enumerators above; a new enumerator needs a case here
    // and in GetObjectGroupImageIndex.
    return -1;
}

int GetObjectGroupImageIndex(TExportObjectType type) {
    switch (type) {
    case TExportObjectType::eotTable: return 4;
    case TExportObjectType::eotView: return 10;
    case TExportObjectType::eotQuery: return 12;
    }
    return -1;
}
