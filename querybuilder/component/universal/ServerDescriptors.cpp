#include "querybuilder/component/universal/ServerDescriptors.h"

#include "platform/system/Exception.h"
#include "querybuilder/ast/SQLContext.h"

namespace {

using enum TvqIdentCaseSensitivity;
using enum TvqUniversalSyntaxServerType;

// clang-format off
constexpr TvqServerDescriptor kDescriptors[] = {
    {.ServerType = ustMSSQL, .Catalog = kMSSQLCatalog, .IdentCaseSens = icsNonSensitive,
     .QuoteBegin = "[", .QuoteEnd = "]"},
    {.ServerType = ustMSAccess, .Catalog = kMSAccessCatalog, .IdentCaseSens = icsNonSensitive,
     .QuoteBegin = "[", .QuoteEnd = "]", .RequiresNestedJoins = true, .SupportsCrossJoin = false,
     .SupportsConditionValues = true, .SupportsDatabases = false, .SupportsSchemas = false},
    {.ServerType = ustMySQL, .Catalog = kMySQLCatalog,
     .QuoteBegin = "`", .QuoteEnd = "`", .SupportsConditionValues = true, .SupportsSchemas = false},
    {.ServerType = ustOracle, .Catalog = kOracleCatalog, .SupportsDatabases = false},
    {.ServerType = ustPostgreSQL, .Catalog = kPostgreSQLCatalog, .IdentCaseSens = icsSensitiveLowerCase,
     .SupportsConditionValues = true},
    {.ServerType = ustFirebird, .Catalog = kFirebirdCatalog,
     .SupportsCrossJoin = false, .SupportsDatabases = false, .SupportsSchemas = false},
    {.ServerType = ustInterbase, .Catalog = kInterbaseCatalog,
     .SupportsCrossJoin = false, .SupportsDatabases = false, .SupportsSchemas = false},
    {.ServerType = ustDB2, .Catalog = kDB2Catalog},
    {.ServerType = ustSybase, .Catalog = kSybaseCatalog, .IdentCaseSens = icsNonSensitive,
     .QuoteBegin = "[", .QuoteEnd = "]"},
    {.ServerType = ustInformix, .Catalog = kInformixCatalog},
    {.ServerType = ustSQLite, .Catalog = kSQLiteCatalog, .SupportsDatabases = false, .SupportsSchemas = false},
    {.ServerType = ustUnknown, .Catalog = kNoCatalog, .IdentCaseSens = icsNonSensitive},
};
// clang-format on

}  // namespace

const TvqServerDescriptor& FindServerDescriptorByServerType(TvqUniversalSyntaxServerType type) {
    const auto* found = std::ranges::find(kDescriptors, type, &TvqServerDescriptor::ServerType);
    if (found == std::end(kDescriptors))
        throw Exception("TvqUniversalSyntaxProvider.FindServerDescriptorByServerType: unknown server type");
    return *found;
}

const TvqServerDescriptor& DetectServerDescriptor(TvqBaseSQLContext& context, const TvqServerDescriptor& preferred,
                                                  const TvqServerDescriptor& current) {
    const auto isConnected = [&](const TvqServerDescriptor& server) {
        TvqProbeRoutine* const probe = server.Catalog.IsSupportConnectedServer;
        return probe && probe(context.MetadataProvider()) == TvqServerProbe::ThisServer;
    };
    if (!context.CanExecSQL() || isConnected(preferred))
        return preferred;
    if (&current != &preferred && isConnected(current))
        return current;
    for (const TvqServerDescriptor& server : kDescriptors) {
        if (&server != &preferred && &server != &current && isConnected(server))
            return server;
    }
    return FindServerDescriptorByServerType(ustUnknown);
}
