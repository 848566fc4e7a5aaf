#pragma once

#include <functional>

#include "engine/ExportEngine.h"
#include "tests/support/TestDatabase.h"

// A table AWKWARD (ID, TEXT, NUM, MOMENT, LONGTEXT, BYTES) of values that file formats get wrong. The script of
// tests/support/awkward.sql.
QString AwkwardScript();

// A project on a test database, run through the real engine into a folder of its own. It starts with plain data
// formats (a full stop, no grouping, ISO dates, NULL as an empty text) and with the delete option on.
class TTestExport {
public:
    TTestExport(TExportType type, const QString& script);

    TTestDatabase Database;
    // Where set, the run exports from this one instead.
    TCoreDatabase* Source = nullptr;
    TTempFolder Folder;
    TProjectInfo Project;
    // Sees each message first, in the thread that posts it.
    std::function<void(const TProgressMessage&, TExportEngine&)> OnProgress;

    // Of the last run.
    std::vector<TProgressMessage> Messages;
    QString Summary;
    QStringList Warnings;
    QStringList EndWarnings;  // once the run has ended

    template <typename Properties>
    Properties& Options() {
        return Project.ExportOptionsAs<Properties>();
    }

    // The object goes to NAME with the type's extension, or to the sheet or table NAME.
    TExportedObjectInfo& AddTable(const QString& name);
    TExportedObjectInfo& AddQuery(const QString& name, const QString& sql);

    // True when the summary reports success.
    bool Run();
    // The messages of the failed objects, a line each.
    QString Errors() const;
    QByteArray Read(const QString& fileName) const { return ReadFile(Folder / fileName); }
    // Has a script below tests/writers read an exported file (see readers.py). Its complaint; empty when it has none.
    QString Check(const QString& script, const QString& fileName, const QStringList& arguments = {}) const;

    // Runs with the first write failing, then the second, and so on, until a run gets through. Each of the failing
    // runs must say so and leave the folder exactly as it was. For a project of one object.
    void ExpectEveryFailingWriteToLeaveNoTrace();
};
