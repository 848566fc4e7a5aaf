#pragma once

#include <memory>

#include <QString>

#include "framework/ExportTypes.h"

class TCoreDataWriter;
class TDataWriterProperties;

// The default settings of an export type; null for none.
std::unique_ptr<TDataWriterProperties> CreateWriterProperties(TExportType type);
// Null for none and for the types that an external utility writes.
std::unique_ptr<TCoreDataWriter> CreateDataWriter(TExportType type);
// What the settings of the type's writer lack of what the engine hands them, named with the type; empty where they
// lack nothing. A writer of files learns its file through IFileWritable, and a type that splits its objects hands it
// each object's choice through IMultipleFileWritable: without them there would be no file, or silently no split. Nor
// may they be of another class than the type's projects, whose options the engine assigns to them: a writer built on
// another's that kept the other's settings would drop its own options.
QString MissingWriterSettings(TExportType type, TCoreDataWriter& writer);
