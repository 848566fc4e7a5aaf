#pragma once

#include <functional>
#include <memory>

#include "platform/system/Exception.h"
#include "querybuilder/ast/Events.h"

class TDataSet;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;
class TvqBaseSQLContext;
class TvqMetadataContainer;
class TvqMetadataFieldsList;
class TvqMetadataFilter;
class TvqMetadataObject;
class TvqMetadataProcedure;

// A query that failed, with its text and the server's message.
class EvqQueryBuilderError : public Exception {
public:
    EvqQueryBuilderError(const QString& sql, const std::exception& cause);
};

Exception CantExecSQLError();

// The query builder's way to the database. It runs SQL, and answers what a dialect has no catalog query for.
// Wherever a database is passed, null or an empty name means the connection's default database.
class TvqBaseMetadataProvider {
public:
    TvqBaseMetadataProvider() = default;
    virtual ~TvqBaseMetadataProvider();

    virtual bool CanExecSQL() const { return true; }
    virtual bool GetConnected() const { return connected_; }
    void Connect();

    // These connect on demand and raise EvqQueryBuilderError.
    std::unique_ptr<TDataSet> OpenSQL(const QString& sql);
    std::unique_ptr<TDataSet> PrepareSQL(const QString& sql);
    void ExecSQL(const QString& sql);

    virtual std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TvqBaseSQLContext& context);
    virtual void GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names);
    virtual void GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names);
    virtual void GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                                const TSQLQualifiedName* database);
    virtual void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                     const TvqMetadataFilter* filter, const TSQLQualifiedName* database);
    virtual void LoadMetadataRelations(TvqBaseSQLContext&, TvqMetadataContainer&, const TvqMetadataFilter*,
                                       const TSQLQualifiedName*) {}

    // Loads a table, view, procedure or synonym by the two operations below, when SQL can run.
    virtual void LoadObjectMetadata(TvqBaseSQLContext& context, TvqMetadataObject& object);
    virtual void LoadProcedureParameters(TvqBaseSQLContext&, TvqMetadataProcedure&) {}
    // Takes the columns of a query without rows. What is already known of a field is kept.
    virtual void LoadFieldsBySelect(TvqBaseSQLContext& context, TvqMetadataObject& object);
    virtual void LoadSQLFields(TvqBaseSQLContext& context, const QString& sql, TvqMetadataFieldsList& fields);

    std::function<void()> OnBeforeConnect;
    std::function<void()> OnAfterConnect;
    TvqNotificationEvent DestroyEvent;

protected:
    // A data set that is not yet open.
    virtual std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) = 0;
    virtual void BeforeExecSQL() {}
    virtual void DoConnect() { connected_ = true; }
    virtual void DoDisconnect() { connected_ = false; }

private:
    std::unique_ptr<TDataSet> RequireDataSet(const QString& sql);

    bool connected_ = false;
};
