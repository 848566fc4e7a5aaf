/*
 * Lets the user choose the tables, views and queries to export. FillObjects loads the lists from a
 * database and marks what was chosen before, ChosenObjects reads the choice back from the
 * controls, and BuildExportObjectList merges it into an existing list so that objects which stay
 * keep their settings. Changes of the choice end in DualListChanged, which renews the counts and
 * the query actions and calls OnChange. FillObjects has to run before a query is created or
 * edited, because it sets the database that the query builder is given.
 */
#include "ui/pages/SelectObjectsFm.h"

#include <map>

#include <QTabBar>

#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "ui/query/QueryBuilderF.h"

namespace {

using enum TExportObjectType;

// The positions match the order in which the constructor adds the tabs, and its loop over the
// icons relies on the same order.
constexpr int kTablesTab = 0;
constexpr int kViewsTab = 1;
constexpr int kQueriesTab = 2;

// Returns the chosen names that the collection does not have.
template <typename Collection>
QStringList Fill(TDualList& list, const Collection& sources, bool hasSchemas, int image,
                 const TExportObjectList& chosen, TExportObjectType kind) {
    std::vector<TDualListItem> items;
    for (const TCoreNamedItem& source : sources) {
        items.push_back({source.GetQualifiedName(false), TdmBase::ObjectImage(image),
                         hasSchemas ? source.NameSpace : QString(), source.ID});
    }
    // The items must be in place before Select looks the names up among them.
    list.SetItems(std::move(items));

    // An object without a name, such as an item of the project file that holds a text, was named by its element
    // when the project was loaded, and is no object of the database that could be missing.
    QStringList names;
    for (const TExportedObjectInfo& object : chosen) {
        if (object.ObjType == kind && !object.TableName.isEmpty())
            names << object.TableName;
    }
    // A name that the project holds twice is selected, or reported as missing, once.
    names.removeDuplicates();
    return list.Select(names);
}

// Gives "Tables (3)" for three and plain "Tables" for none.
QString WithCount(const QString& caption, int count) {
    return count > 0 ? Format("%s (%d)", caption, count) : caption;
}

}  // namespace

// A node of the query list.
struct TSelectObjectsFrame::TQueryInfo : QTreeWidgetItem {
    // The node is where the page keeps the text and the parameters of a query; ChosenObjects
    // copies them from here.
    QString SQL;
    TQueryParameters Parameters;

    QString Name() const { return text(0); }
};

TSelectObjectsFrame::TSelectObjectsFrame(QWidget* parent) : TBaseFrame(parent) {
    const Column queryButtons{new TActionButton(aNewQuery), new TActionButton(aEditQuery),
                              new TActionButton(aDeleteQuery), new TActionButton(aRenameQuery), Stretch};
    Tabs{pcSourceObjectsToExport, Tab{tsExportedTables, {}, dlExportedTables},
         Tab{tsExportedViews, {}, dlExportedViews},
         Tab{tsExportedQueries, {}, Row{Grow(tlExportedQueries), queryButtons}}}
        .In(this);
    for (int tab = kTablesTab; const int image : {kImageTable, kImageView, kImageQuery})
        pcSourceObjectsToExport->setTabIcon(tab++, TdmBase::ObjectImage(image));
    for (TDualList* list : {dlExportedTables, dlExportedViews}) {
        list->SetGroupIcon(TdmBase::ObjectImage(kImageTables));
        list->OnChange = [this] { DualListChanged(); };
    }
    SetupQueryList();
    // Gives the tabs their captions and disables the actions that need a query, as there is none
    // yet.
    DualListChanged();
}

void TSelectObjectsFrame::SetupQueryList() {
    tlExportedQueries->setHeaderLabel("Query Name");
    tlExportedQueries->setRootIsDecorated(false);
    aNewQuery->setShortcut(Qt::CTRL | Qt::Key_Insert);
    aEditQuery->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
    aDeleteQuery->setShortcut(Qt::CTRL | Qt::Key_Delete);
    for (QAction* action : {aNewQuery, aEditQuery, aDeleteQuery}) {
        // Enter and the other keys then work only while the query list has the focus, and for that
        // the actions must belong to the list. Rename has no shortcut and is not added.
        action->setShortcutContext(Qt::WidgetShortcut);
        tlExportedQueries->addAction(action);
    }
    WhenTriggered(aNewQuery, [this] { NewQuery(); });
    WhenTriggered(aEditQuery, [this] { EditQuery(); });
    WhenTriggered(aDeleteQuery, [this] { DeleteQuery(); });
    WhenTriggered(aRenameQuery, [this] { RenameQuery(); });
    // Going through the action means that a double click does nothing while editing is disabled.
    Connect(tlExportedQueries, &QTreeWidget::itemDoubleClicked, this, [this] { aEditQuery->trigger(); });
    Connect(tlExportedQueries, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
}

void TSelectObjectsFrame::SetExportType(TExportType type) {
    rules_.Type = type;
    // Moves to the tables before the tab bar is hidden, since the user could not leave another tab
    // afterwards.
    if (IsTablesOnlyExport(type))
        pcSourceObjectsToExport->setCurrentIndex(kTablesTab);
    pcSourceObjectsToExport->tabBar()->setHidden(IsTablesOnlyExport(type));
    // Else Ctrl+Tab would still reach them.
    for (const int tab : {kViewsTab, kQueriesTab})
        pcSourceObjectsToExport->setTabEnabled(tab, !IsTablesOnlyExport(type));
}

void TSelectObjectsFrame::SetExportDir(const QString& folder, bool separateBlobDirs) {
    rules_.ExportDir = folder;
    rules_.SeparateBlobDirs = separateBlobDirs;
}

QStringList TSelectObjectsFrame::FillObjects(TCoreDatabase& database, const TExportObjectList& objects) {
    // The first call takes the choice from the given objects, later ones from the page itself, so
    // a change of database keeps what the user has picked. It must be read before the lists are
    // filled anew below.
    const TExportObjectList chosen = hasChoice_ ? ChosenObjects() : objects;
    hasChoice_ = true;
    // Only the address is kept, so the database has to live as long as queries can be created or
    // edited here.
    database_ = &database;
    rules_.HasSchemas = database.SupportsSchemas();

    QStringList missing = Fill(*dlExportedTables, database.Tables, rules_.HasSchemas, kImageTable, chosen, eotTable);
    missing += Fill(*dlExportedViews, database.Views, rules_.HasSchemas, kImageView, chosen, eotView);
    pcSourceObjectsToExport->setTabVisible(kViewsTab, database.Views.Count() > 0);
    tlExportedQueries->clear();
    // The queries are rebuilt from the copies in chosen, so clearing the tree has not lost them.
    for (const TExportedObjectInfo& object : chosen) {
        if (object.IsQuery())
            AddQuery(object.TableName, object.QueryText(), object.QueryParams);
    }
    // Without queries this sets no current item.
    tlExportedQueries->setCurrentItem(tlExportedQueries->topLevelItem(0));
    DualListChanged();
    return missing;
}

// Three tables, one view and two queries count as 6, but as 3 for a type that exports tables only.
// The others stay chosen on the page.
int TSelectObjectsFrame::GetSelectedCount() const {
    const int others = dlExportedViews->SelectedCount() + tlExportedQueries->topLevelItemCount();
    return dlExportedTables->SelectedCount() + (IsTablesOnlyExport(rules_.Type) ? 0 : others);
}

void TSelectObjectsFrame::BuildExportObjectList(TExportObjectList& objects) const {
    // The type is part of the key, so a table and a view of the same name keep separate settings,
    // and of two equal entries the first counts. The pointers lead into objects, which must stay
    // unchanged until the new list is complete.
    std::map<std::pair<TExportObjectType, QString>, const TExportedObjectInfo*> former;
    for (const TExportedObjectInfo& object : objects)
        former.try_emplace({object.ObjType, object.TableName}, &object);

    TExportObjectList built;
    for (const TExportedObjectInfo& chosen : ChosenObjects()) {
        if (IsTablesOnlyExport(rules_.Type) && chosen.ObjType != eotTable)
            continue;
        const auto found = former.find({chosen.ObjType, chosen.TableName});
        // A known object is copied with all its settings, a new one starts from what the page
        // holds. A query is found by its name, so a renamed one counts as new.
        TExportedObjectInfo& object = built.emplace_back(found == former.end() ? chosen : *found->second);
        // The ID comes from the page, whose items were read from the database last loaded; the
        // former one may be out of date.
        object.SourceObjectID = chosen.SourceObjectID;
        if (!object.IsQuery())
            continue;
        // Compared before the new text is copied below, as afterwards the two would be equal.
        // Other SQL may return other columns, so the old field list is dropped, and an empty one
        // is built anew by PrepareFields.
        if (object.QueryText() != chosen.QueryText())
            object.Fields.clear();
        object.QuerySQL = chosen.QuerySQL;
        object.QueryParams = chosen.QueryParams;
    }
    // The rules get the complete list, and the caller's list is replaced only after that.
    rules_.Apply(built);
    objects = std::move(built);
}

TExportObjectList TSelectObjectsFrame::ChosenObjects() const {
    TExportObjectList chosen;
    // The order of the export list is set here: tables, then views, then queries.
    for (const auto& [list, kind] : {std::pair{dlExportedTables, eotTable}, std::pair{dlExportedViews, eotView}}) {
        for (const TDualListItem& item : list->SelectedItems())
            chosen.push_back({.ObjType = kind, .TableName = item.Caption, .SourceObjectID = item.Data});
    }
    for (const TQueryInfo* query : Queries()) {
        chosen.push_back({.ObjType = eotQuery, .TableName = query->Name(), .QueryParams = query->Parameters});
        chosen.back().SetQueryText(query->SQL);
    }
    return chosen;
}

void TSelectObjectsFrame::DualListChanged() {
    QTabWidget& tabs = *pcSourceObjectsToExport;
    tabs.setTabText(kTablesTab, WithCount(GetLocalizedText("sTables", "Tables"), dlExportedTables->SelectedCount()));
    tabs.setTabText(kViewsTab, WithCount(GetLocalizedText("sViews", "Views"), dlExportedViews->SelectedCount()));
    tabs.setTabText(kQueriesTab,
                    WithCount(GetLocalizedText("sQueries", "Queries"), tlExportedQueries->topLevelItemCount()));
    UpdateActions();
    if (OnChange)
        OnChange();
}

TSelectObjectsFrame::TQueryInfo* TSelectObjectsFrame::FocusedQuery() const {
    // Null when no query is current. The edit, delete and rename actions are disabled then, and
    // their handlers rely on that.
    return static_cast<TQueryInfo*>(tlExportedQueries->currentItem());
}

std::vector<TSelectObjectsFrame::TQueryInfo*> TSelectObjectsFrame::Queries() const {
    std::vector<TQueryInfo*> queries;
    // The cast holds because the items of this tree are created by AddQuery alone.
    for (int index = 0; index < tlExportedQueries->topLevelItemCount(); ++index)
        queries.push_back(static_cast<TQueryInfo*>(tlExportedQueries->topLevelItem(index)));
    return queries;
}

TSelectObjectsFrame::TQueryInfo* TSelectObjectsFrame::AddQuery(const QString& name, const QString& sql,
                                                               const TQueryParameters& parameters) {
    auto* query = new TQueryInfo;
    query->setText(0, name);
    query->setIcon(0, TdmBase::ObjectImage(kImageQuery));
    query->SQL = sql;
    query->Parameters = parameters;
    // The tree owns the node from here on.
    tlExportedQueries->addTopLevelItem(query);
    return query;
}

void TSelectObjectsFrame::UpdateActions() {
    aEditQuery->setEnabled(FocusedQuery());
    aDeleteQuery->setEnabled(FocusedQuery());
    aRenameQuery->setEnabled(FocusedQuery());
}

void TSelectObjectsFrame::NewQuery() {
    const QString prefix = "Query ";
    int64_t largest = 0;
    for (const TQueryInfo* query : Queries()) {
        // A rest that is not a number counts as 0: "Query 7" and "Query old" lead to "Query 8".
        // The 64 bits leave room for the 1 added to the largest int.
        if (query->Name().startsWith(prefix, Qt::CaseInsensitive))
            largest = std::max<int64_t>(largest, query->Name().mid(prefix.size()).toInt());
    }
    const QString name = prefix + QString::number(largest + 1);
    QString sql;
    TQueryParameters parameters;
    // Nothing has been added to the list yet, so a cancelled dialog leaves the page as it was.
    if (!ShowQueryBuilder(*database_, name, sql, parameters))
        return;
    tlExportedQueries->setCurrentItem(AddQuery(name, sql, parameters));
    DualListChanged();
}

void TSelectObjectsFrame::EditQuery() {
    TQueryInfo& query = *FocusedQuery();
    // The builder works directly on the node's text and parameters, so nothing has to be copied
    // back.
    if (ShowQueryBuilder(*database_, query.Name(), query.SQL, query.Parameters))
        DualListChanged();
}

void TSelectObjectsFrame::DeleteQuery() {
    TQueryInfo* query = FocusedQuery();
    if (!WarningYesNo(GetLocalizedTextFmt("sAskDeleteQuery", "Delete '%s' query?", query->Name())))
        return;
    // The neighbour becomes current while the node still exists: the query below, or the one above
    // when the last is deleted. If it was the only one, none is current.
    QTreeWidgetItem* next = tlExportedQueries->itemBelow(query);
    tlExportedQueries->setCurrentItem(next ? next : tlExportedQueries->itemAbove(query));
    // Deleting a node also takes it out of its tree, so the count in DualListChanged is already
    // the new one.
    delete query;
    DualListChanged();
}

void TSelectObjectsFrame::RenameQuery() {
    TQueryInfo* query = FocusedQuery();
    const auto inUse = [&](const QString& name) -> std::optional<QString> {
        for (const TQueryInfo* other : Queries()) {
            // The query being renamed is left out, so its own name can be kept or changed
            // slightly.
            if (other != query && SameText(other->Name(), name))
                return GetLocalizedTextFmt("sQueryAlreadyExists", "Query '%s' already exists!", name);
        }
        return std::nullopt;
    };
    const std::optional<QString> name =
        InputQueryDlg(GetLocalizedText("sRenameQuery", "Rename query"), GetLocalizedText("sQueryName", "Query name:"),
                      query->Name(), inUse);
    if (!name)
        return;
    query->setText(0, *name);
    DualListChanged();
}
