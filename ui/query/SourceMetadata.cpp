#include "ui/query/SourceMetadata.h"

#include "framework/source/CoreDatabase.h"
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

}  // namespace

void AnswerFromSource(TvqEventMetadataProvider& provider, TCoreDatabase& database) {
    provider.OnGetTables = [&database](TSQLDatabaseObjectsList& names) { ListNames(database.Tables, names); };
    provider.OnGetViews = [&database](TSQLDatabaseObjectsList& names) { ListNames(database.Views, names); };
    provider.OnLoadObjectMetadata = [&database](TvqMetadataObject& object) { LoadFields(database, object); };
}
