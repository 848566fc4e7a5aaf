#pragma once

#include <QStringList>

// The names in the client's tnsnames.ora, read anew, sorted and without duplicates. Empty when there is no such file;
// raises when it cannot be read.
QStringList ReadNetServiceNames();
