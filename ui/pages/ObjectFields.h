#pragma once

#include "framework/ExportTypes.h"
#include "framework/ExportedObjects.h"

class IFieldsOwner;
class TCoreDatabase;

// The table or view behind an exported object; null for a query and for one that is gone.
IFieldsOwner* FindSourceObject(const TExportedObjectInfo& object, TCoreDatabase& database);

// Makes the object's field list ready to be shown: builds it from the source when it is empty, and gives a text
// export its first positions. The items that the source still has come first, in their order; returns their number.
size_t PrepareFields(TExportedObjectInfo& object, TCoreDatabase& database, TExportType type);

// What is wrong with the object's destination or with its text positions; empty when nothing is.
QString FindObjectProblem(const TExportedObjectInfo& object, TExportType type);
