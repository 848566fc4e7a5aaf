#pragma once

#include <functional>

#include <QAction>
#include <QTabWidget>
#include <QTreeWidget>

#include "framework/widgets/BaseFm.h"
#include "platform/widgets/DualList.h"
#include "ui/pages/ObjectDestinations.h"

class TCoreDatabase;

// The page on which tables and views are chosen and queries are written.
class TSelectObjectsFrame : public TBaseFrame {
public:
    explicit TSelectObjectsFrame(QWidget* parent = nullptr);

    std::function<void()> OnChange;

    void SetExportType(TExportType type);
    void SetExportDir(const QString& folder, bool separateBlobDirs);

    // Offers the database's objects. What is chosen on the page stays chosen; the list gives the choice only the first
    // time and after ForgetChoice. Returns the names of the chosen objects that the database does not have.
    QStringList FillObjects(TCoreDatabase& database, const TExportObjectList& objects);
    void ForgetChoice() { hasChoice_ = false; }

    // Of the objects that the export type can take.
    int GetSelectedCount() const;
    // Makes the list hold those objects. The ones that it held before keep their settings.
    void BuildExportObjectList(TExportObjectList& objects) const;

private:
    struct TQueryInfo;

    void SetupQueryList();
    // With nothing but what the page knows of them.
    TExportObjectList ChosenObjects() const;
    void DualListChanged();

    TQueryInfo* FocusedQuery() const;
    std::vector<TQueryInfo*> Queries() const;
    TQueryInfo* AddQuery(const QString& name, const QString& sql, const TQueryParameters& parameters);
    void UpdateActions();
    void NewQuery();
    void EditQuery();
    void DeleteQuery();
    void RenameQuery();

    TCoreDatabase* database_ = nullptr;
    TDestinationRules rules_;
    bool hasChoice_ = false;

    CONTROL(QTabWidget, pcSourceObjectsToExport);
    CONTROL(QWidget, tsExportedTables);
    CONTROL(QWidget, tsExportedViews);
    CONTROL(QWidget, tsExportedQueries);
    CONTROL(TDualList, dlExportedTables, "Available Tables", "Selected Tables");
    CONTROL(TDualList, dlExportedViews, "Available Views", "Selected Views");
    CONTROL(QTreeWidget, tlExportedQueries);
    CONTROL(QAction, aNewQuery, "New &query");
    CONTROL(QAction, aEditQuery, "&Edit query");
    CONTROL(QAction, aDeleteQuery, "&Delete query");
    CONTROL(QAction, aRenameQuery, "&Rename");
};
