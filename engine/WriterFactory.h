#pragma once

#include <memory>

#include "framework/ExportTypes.h"

class TCoreDataWriter;
class TDataWriterProperties;

// The default settings of an export type; null for none.
std::unique_ptr<TDataWriterProperties> CreateWriterProperties(TExportType type);
// Null for none and for the types that an external utility writes.
std::unique_ptr<TCoreDataWriter> CreateDataWriter(TExportType type);
