#pragma once

#include <QStringList>

// What the dialects that stand for no particular server know of functions and types.
QStringList StandardFunctionNames();
bool IsStandardTypeWithLength(const QString& typeName);
