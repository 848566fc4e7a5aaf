#include "ui/query/SourceMetadata.h"

#include "framework/source/CoreDatabase.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "ui/query/EventMetaProvider.h"

// A name from the catalog is exact: read as SQL, one in small letters or with a dot would name something else.

namespace {

template <typename Collection>
void ListNames(const Collection& objects, TSQLDatabaseObjectsList& names) {
    for (const TCoreNamedItem& object : objects) {
        TSQLQualifiedName& name = names.AddNew();
        if (!object.NameSpace.isEmpty())
            name.AppendIdentifier(object.NameSpace, true);
        name.AppendIdentifier(object.Name, true);
    }
}

void LoadFields(TCoreDatabase& database, TvqMetadataObject& object) {
    object.GetFields().Clear();
    IFieldsOwner* source = database.Tables.FindTable(object.Name().Text, object.Schema().Text);
    if (!source)
        source = database.Views.FindView(object.Name().Text, object.Schema().Text);
    if (!source)
        return;
    source->GetFields().RefreshQuiet();
    for (const TCoreField& field : source->GetFields()) {
        TSQLQualifiedName name(object.Context());
        name.AppendIdentifier(field.Name, true);
        object.GetFields().AddField(name);
    }
}

void SetName(TSQLQualifiedName& name, const QString& schema, const QString& object) {
    if (!schema.isEmpty())
        name.AppendIdentifier(schema, true);
    name.AppendIdentifier(object, true);
}

void SetColumns(TSQLQualifiedNamesList& names, const QStringList& columns) {
    for (const QString& column : columns)
        names.AddNew().AppendIdentifier(column, true);
}

// Those of the keys that the table holds, by its name. The provider keeps only the relations of that very table.
void ListRelations(const TForeignKeys& keys, const TSQLQualifiedName& table,
                   std::deque<TSQLMetadataRelation>& relations) {
    if (table.GetCount() == 0)
        return;
    const QString& name = table.GetItem(0).Text;
    for (const TForeignKey& key : keys) {
        if (key.KeyTable != name)
            continue;
        TSQLMetadataRelation& relation = relations.emplace_back(table.Context());
        SetName(relation.RelationTable, key.KeyNameSpace, key.KeyTable);
        SetColumns(relation.RelationFields, key.KeyColumns);
        SetName(relation.ChildTable, key.ChildNameSpace, key.ChildTable);
        SetColumns(relation.ChildFields, key.ChildColumns);
    }
}

}  // namespace

void AnswerFromSource(TvqEventMetadataProvider& provider, TCoreDatabase& database) {
    provider.OnGetTables = [&database](TSQLDatabaseObjectsList& names) { ListNames(database.Tables, names); };
    provider.OnGetViews = [&database](TSQLDatabaseObjectsList& names) { ListNames(database.Views, names); };
    provider.OnLoadObjectMetadata = [&database](TvqMetadataObject& object) { LoadFields(database, object); };
    // Read once, when the designer first asks. A source that hides its keys still lets the user link by hand.
    provider.OnGetTableRelations = [&database, keys = std::optional<TForeignKeys>()](
                                       const TSQLQualifiedName& table,
                                       std::deque<TSQLMetadataRelation>& relations) mutable {
        if (!keys && !IgnoreErrors([&] { keys = database.LoadForeignKeys(); }))
            keys.emplace();
        ListRelations(*keys, table, relations);
    };
}
