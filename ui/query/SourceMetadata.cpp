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

// The keys by the name of the table that holds the key columns, which is the one that the provider asks for.
using TKeysByTable = QHash<QString, std::vector<TForeignKey>>;

TKeysByTable ReadKeys(TCoreDatabase& database) {
    TKeysByTable keys;
    // A source that hides its keys still lets the user link by hand.
    IgnoreErrors([&] {
        for (TForeignKey& key : database.LoadForeignKeys())
            keys[key.KeyTable].push_back(std::move(key));
    });
    return keys;
}

void ListRelations(const TKeysByTable& keys, const TSQLQualifiedName& table,
                   std::deque<TSQLMetadataRelation>& relations) {
    const auto found = table.GetCount() > 0 ? keys.constFind(table.GetItem(0).Text) : keys.constEnd();
    if (found == keys.constEnd())
        return;
    for (const TForeignKey& key : *found) {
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
    // Read once, when the designer first asks.
    provider.OnGetTableRelations = [&database, keys = std::optional<TKeysByTable>()](
                                       const TSQLQualifiedName& table,
                                       std::deque<TSQLMetadataRelation>& relations) mutable {
        if (!keys)
            keys = ReadKeys(database);
        ListRelations(*keys, table, relations);
    };
}
