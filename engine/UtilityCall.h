#pragma once

#include <QStringList>

// How an external utility is started. Its credentials travel in a file, because every user of the machine can read a
// command line; the file is one in memory that only the utility has.
struct TUtilityCall {
    QString Program;
    QString ParameterFileOption;  // with the file's name appended, the first argument
    QString ParameterFileText;
    QStringList Arguments;
};
