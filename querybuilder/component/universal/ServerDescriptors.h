#pragma once

#include "querybuilder/component/catalog/LoadMetadataHelpers.h"

// In the order in which the servers are probed.
enum class TvqUniversalSyntaxServerType {
    ustMSSQL,
    ustMSAccess,
    ustMySQL,
    ustOracle,
    ustPostgreSQL,
    ustFirebird,
    ustInterbase,
    ustDB2,
    ustSybase,
    ustInformix,
    ustSQLite,
    ustUnknown
};

// What the universal dialect knows of one family of servers.
struct TvqServerDescriptor {
    TvqUniversalSyntaxServerType ServerType;
    const TvqServerCatalog& Catalog;
    TvqIdentCaseSensitivity IdentCaseSens = TvqIdentCaseSensitivity::icsSensitiveUpperCase;
    const char* QuoteBegin = "\"";
    const char* QuoteEnd = "\"";
    bool RequiresNestedJoins = false;
    bool SupportsCrossJoin = true;
    bool SupportsConditionValues = false;
    bool SupportsDatabases = true;
    bool SupportsSchemas = true;
};

const TvqServerDescriptor& FindServerDescriptorByServerType(TvqUniversalSyntaxServerType type);

// Probes the preferred server, then the current one, then the others. Where no SQL can run, the answer is the preferred
// one; where no probe knows the server, the unknown one.
const TvqServerDescriptor& DetectServerDescriptor(TvqBaseSQLContext& context, const TvqServerDescriptor& preferred,
                                                  const TvqServerDescriptor& current);
