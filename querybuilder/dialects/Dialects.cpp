/*
 * Keeps the table of SQL dialects and creates a syntax provider from a dialect's name. Callers
 * either walk the table through Dialects or let CreateDialect search it. Both use the same
 * entries, so a dialect added to the table is at once listed, creatable and named in the error
 * text.
 */
#include "querybuilder/dialects/Dialects.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/component/universal/UniversalSynProvider.h"
#include "querybuilder/dialects/access/AccessSynProvider.h"
#include "querybuilder/dialects/db2/DB2SynProvider.h"
#include "querybuilder/dialects/firebird/FirebirdSynProvider.h"
#include "querybuilder/dialects/interbase/IBSynProvider.h"
#include "querybuilder/dialects/mssql/MSSQLSynProvider.h"
#include "querybuilder/dialects/mysql/MYSQLSynProvider.h"
#include "querybuilder/dialects/oracle/OracleSynProvider.h"
#include "querybuilder/dialects/postgresql/PGSQLSynProvider.h"
#include "querybuilder/dialects/sql92/SQL92SynProvider.h"

namespace {

// Gives each provider class a plain function of one common type, whose address can stand in the
// constant table.
template <typename Provider>
std::unique_ptr<TvqBaseSyntaxProvider> Create() {
    return std::make_unique<Provider>();
}

// The names must differ, because the search stops at the first match. Their order here is also the
// order in the error text.
constexpr TvqDialect kDialects[] = {
    {"universal", Create<TvqUniversalSyntaxProvider>}, {"oracle", Create<TvqOracleSyntaxProvider>},
    {"sql92", Create<TvqSQL92SyntaxProvider>},         {"interbase", Create<TvqIBSyntaxProvider>},
    {"firebird", Create<TvqFirebirdSyntaxProvider>},   {"mssql", Create<TvqMSSQLSyntaxProvider>},
    {"access", Create<TvqMSAccessSyntaxProvider>},     {"mysql", Create<TvqMYSQLSyntaxProvider>},
    {"postgresql", Create<TvqPGSQLSyntaxProvider>},    {"db2", Create<TvqDB2SyntaxProvider>},
};

}  // namespace

std::span<const TvqDialect> Dialects() {
    return kDialects;
}

std::unique_ptr<TvqBaseSyntaxProvider> CreateDialect(const QString& name) {
    QStringList names;
    for (const TvqDialect& dialect : kDialects) {
        // The comparison is exact and heeds case: "oracle" is found, "Oracle" raises.
        if (name == dialect.Name)
            return dialect.Create();
        names.append(dialect.Name);
    }
    throw Exception(Format("There is no dialect \"%s\". The dialects are: %s", name, names.join(", ")));
}
