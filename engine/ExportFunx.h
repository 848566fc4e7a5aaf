#pragma once

#include <QStringList>

#include "framework/ExportTypes.h"
#include "framework/ExportedObjects.h"

class TExportEngine;

// The result of a finished run, in lines joined by CR LF.
QString BuildExportSummary(const TExportEngine& engine, bool timedOut, int64_t elapsedMs);
QString FormatDuration(int64_t ms);

// Why the wizard refuses an export type that the connection does not allow.
QString ExportTypeRefusedText(TExportType type, TConnectionType connection);
// Why a dump utility is refused the connection type that the project names, which it quotes.
QString ConnectionNotAllowedText(TExportType type, const QString& connectionType);
// Why a dump utility is refused where the project names the connection type that it needs, which it quotes, and the
// run has another.
QString ConnectionNotReachedText(TExportType type, const QString& connectionType, TConnectionType reached);
// Why a project's connection type is not the one that this program makes, Oracle's; empty for that one. A name of no
// type is read as OLE DB's.
QString NotOracleConnectionText(const QString& connectionType);
// What the maker ("The run", "The wizard") reaches in place of the connection type that a project names, without a
// full stop: the database file that the project names, or else Oracle.
QString ConnectionMadeText(const QString& maker, const QString& databaseName);

// Puts a file or folder at the top of a list of the ten most recently used ones.
void UpdateMruList(const QString& entry, QStringList& list);

// Among the program's object images; -1 for none.
int GetObjectImageIndex(TExportObjectType type);
int GetObjectGroupImageIndex(TExportObjectType type);
