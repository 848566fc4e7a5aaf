/*
 * Lets an owner supply metadata by setting handlers, while the overrides turn the answers into
 * objects, relations and fields. Handlers may stay unset, and they have to be in place before
 * loading begins, since the overrides look at them at the time of the call.
 */
#pragma once

#include <deque>
#include <functional>

#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

// A metadata provider that runs no catalog SQL: its owner answers for objects, fields and relations.
class TvqEventMetadataProvider : public TvqBaseMetadataProvider {
public:
    using TvqGetObjectNamesEvent = std::function<void(TSQLDatabaseObjectsList& names)>;

    // These eight handlers append names to an empty list. A table and a system table become the
    // same kind of object and differ only in the system mark.
    TvqGetObjectNamesEvent OnGetTables;
    TvqGetObjectNamesEvent OnGetSystemTables;
    TvqGetObjectNamesEvent OnGetViews;
    TvqGetObjectNamesEvent OnGetSystemViews;
    TvqGetObjectNamesEvent OnGetProcedures;
    TvqGetObjectNamesEvent OnGetSystemProcedures;
    TvqGetObjectNamesEvent OnGetSynonyms;
    TvqGetObjectNamesEvent OnGetSystemSynonyms;
    // Asked only while OnExecSQLEvent is not set.
    std::function<void(const QString& sql, TvqFieldsList& fields)> OnGetSQLFieldNames;
    // Called once for each table in the container, with an empty list to fill.
    std::function<void(const TSQLQualifiedName& table, std::deque<TSQLMetadataRelation>& relations)>
        OnGetTableRelations;
    // Gives a data set that is not open yet.
    std::function<std::unique_ptr<TDataSet>(const QString& sql)> OnExecSQLEvent;
    // Fills the object's fields.
    std::function<void(TvqMetadataObject& object)> OnLoadObjectMetadata;

    // Setting the handler thus also moves the loading of fields from a query to the base class.
    bool CanExecSQL() const override { return OnExecSQLEvent != nullptr; }
    void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                             const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;
    void LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                               const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;
    void LoadObjectMetadata(TvqBaseSQLContext& context, TvqMetadataObject& object) override;
    void LoadSQLFields(TvqBaseSQLContext& context, const QString& sql, TvqMetadataFieldsList& fields) override;

protected:
    // Gives null when no handler is set.
    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override;
};
