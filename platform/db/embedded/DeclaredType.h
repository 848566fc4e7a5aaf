#pragma once

#include <QString>

#include "platform/db/DataSet.h"

// The column, as yet unnamed, that a declared type such as "NUMBER(12,2)" stands for.
TColumn ColumnOfDeclaredType(const QString& declaration);

// The name under which the catalog lists a column of that type.
const char* CatalogTypeName(const TColumn& column);
