#pragma once

#include <QStringList>

class TBaseAppClassFactory;

struct TProjectChoice {
    bool Accepted = false;
    bool Browse = false;  // in place of a recent file
    QString FileName;
    bool DontShowAgain = false;  // also when cancelled
};

// Offers the recent projects, each with its summary.
TProjectChoice ShowSelectProjectDialog(const TBaseAppClassFactory& factory, const QStringList& recentFiles);
