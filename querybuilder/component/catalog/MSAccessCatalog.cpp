/*
 * Recognizes Access by a date literal between # signs: Failed if the result lacks the column, this
 * server only if its value is not NULL.
 */
#include "platform/db/DataSet.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

const TvqServerCatalog kMSAccessCatalog{.IsSupportConnectedServer = MSAccessIsSupportConnectedServer};

TvqServerProbe MSAccessIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, "select #01/01/01# as AccessDate", [](const TDataSet& rows) {
        const int column = rows.FindColumn(u"AccessDate");
        return column < 0 ? TvqServerProbe::Failed : ThisServerIf(ValueAt(rows, column).has_value());
    });
}
