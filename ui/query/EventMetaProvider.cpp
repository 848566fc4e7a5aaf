/*
 * Builds the metadata of a query builder from the answers of the owner's handlers. Objects are
 * loaded by kind, relations are then asked for table by table over the objects in the container,
 * and fields are loaded for a single object. Requests that name a database get no answer from the
 * handlers. Where a handler can execute SQL, reading fields from a query is left to the base
 * class.
 */
#include "ui/query/EventMetaProvider.h"

#include <tuple>

#include "platform/db/DataSet.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataFilter.h"
#include "querybuilder/ast/metadata/MetadataObject.h"

namespace {

// The relation is stored with the table that refers to another: KeyFields are that table's own
// columns, and the child is the table referred to by source.ChildTable.
void AddRelation(TvqMetadataObject& table, const TSQLMetadataRelation& source) {
    TvqBaseSQLContext& context = table.Context();
    TvqMetadataRelation& relation = table.GetRelations().Add();
    for (const auto& field : source.RelationFields.Items)
        relation.KeyFields.Add(*field);
    relation.SetChildSchema(context.GetSchemaPart(source.ChildTable).get());
    relation.SetChildName(context.GetNamePart(source.ChildTable).get());
    for (const auto& field : source.ChildFields.Items)
        relation.ChildFields.Add(*field);
}

}  // namespace

void TvqEventMetadataProvider::LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                   const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The handlers take no database, so a request for a named one goes to the base class.
    if (!IsQualifiedNameEmpty(database))
        return TvqBaseMetadataProvider::LoadMetadataObjects(context, container, filter, database);

    using enum TvqMetadataKind;
    // Each entry refers to its handler without copying it and pairs it with the kind and the
    // system mark for its objects.
    const std::tuple<const TvqGetObjectNamesEvent&, TvqMetadataKind, bool> events[] = {
        {OnGetTables, Table, false},     {OnGetSystemTables, Table, true},    {OnGetViews, View, false},
        {OnGetSystemViews, View, true},  {OnGetProcedures, Procedure, false}, {OnGetSystemProcedures, Procedure, true},
        {OnGetSynonyms, Synonym, false}, {OnGetSystemSynonyms, Synonym, true}};
    for (const auto& [getNames, kind, system] : events) {
        // A fresh list for each handler keeps its names from being taken again under the next
        // kind. A handler that is not set leaves it empty.
        TSQLDatabaseObjectsList names(context);
        if (getNames)
            getNames(names);
        for (const auto& name : names.Items) {
            std::unique_ptr<TvqMetadataObject> object = CreateMetadataObject(kind, container);
            object->SetSchema(context.GetSchemaPart(*name).get());
            object->SetName(context.GetNamePart(*name).get());
            object->System = system;
            // The filter sees the object with its schema, name and system mark already set. An
            // object that it rejects is destroyed at the end of the pass.
            if (!filter || filter->AcceptsObject(*object))
                container.AddObject(std::move(object));
        }
    }
}

void TvqEventMetadataProvider::LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                     const TvqMetadataFilter*, const TSQLQualifiedName* database) {
    if (!IsQualifiedNameEmpty(database) || !OnGetTableRelations)
        return;
    for (const auto& object : container) {
        std::deque<TSQLMetadataRelation> relations;
        if (object->Kind() == TvqMetadataKind::Table)
            OnGetTableRelations(object->FullName(), relations);
        for (const TSQLMetadataRelation& relation : relations) {
            // A handler may answer with more than was asked, so relations that start from another
            // table are passed over.
            if (context.SameQualifiedName(relation.RelationTable, object->FullName()))
                AddRelation(*object, relation);
        }
    }
}

void TvqEventMetadataProvider::LoadObjectMetadata(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    // The order gives the handler the last word before the fallback: only if the fields are still
    // not marked as loaded are they read through the object's own query.
    TvqBaseMetadataProvider::LoadObjectMetadata(context, object);
    if (OnLoadObjectMetadata)
        OnLoadObjectMetadata(object);
    if (!object.GetFields().Loaded)
        LoadSQLFields(context, object.GetFieldsQuery({}), object.GetFields());
}

void TvqEventMetadataProvider::LoadSQLFields(TvqBaseSQLContext& context, const QString& sql,
                                             TvqMetadataFieldsList& fields) {
    if (CanExecSQL())
        return TvqBaseMetadataProvider::LoadSQLFields(context, sql, fields);
    TvqFieldsList names(context);
    if (OnGetSQLFieldNames)
        OnGetSQLFieldNames(sql, names);
    // Old names are dropped and new ones added within one update. The list counts as loaded even
    // when it stays empty, so having no names is a final answer.
    fields.Update([&] {
        fields.Clear();
        for (const auto& name : names.Items)
            fields.AddField(*name);
        fields.Loaded = true;
    });
}

std::unique_ptr<TDataSet> TvqEventMetadataProvider::CreateDataSet(const QString& sql) {
    try {
        return OnExecSQLEvent ? OnExecSQLEvent(sql) : nullptr;
    } catch (const Exception& error) {
        // The error is thrown anew together with the statement that caused it.
        throw EvqQueryBuilderError(sql, error);
    }
}
