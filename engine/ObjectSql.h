#pragma once

#include <QString>

class TCoreDatabase;
struct TExportedObjectInfo;

// The statement that counts an object's records.
QString BuildCountSql(const TExportedObjectInfo& object, const TCoreDatabase& database);
// The statement that reads them. For a table or view it reloads the fields, and raises when the object or all of its
// chosen fields are gone.
QString BuildSelectSql(const TExportedObjectInfo& object, TCoreDatabase& database);
