/*
 * Makes a new syntax provider for a kind of database by naming a dialect to CreateDialect, and
 * hands its ownership to the caller. A kind added to the enum compiles without a case here and
 * gets sql92 through the default.
 */
#include "ui/query/VireoQueryBuilderUtils.h"

#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/dialects/Dialects.h"

std::unique_ptr<TvqBaseSyntaxProvider> VQBHelper::CreateSyntaxProviderForServer(TDatabaseKind kind) {
    switch (kind) {
    case TDatabaseKind::MSSQL: return CreateDialect("mssql");
    case TDatabaseKind::MSAccess: return CreateDialect("access");
    case TDatabaseKind::Oracle: return CreateDialect("oracle");
    case TDatabaseKind::InterBase: return CreateDialect("interbase");
    case TDatabaseKind::MySQL: return CreateDialect("mysql");
    case TDatabaseKind::PostgreSQL: return CreateDialect("postgresql");
    case TDatabaseKind::DB2: return CreateDialect("db2");
    case TDatabaseKind::Firebird: return CreateDialect("firebird");
    default: return CreateDialect("sql92");
    }
}
