#pragma once

#include <QString>

class IFieldsOwner;
class TCoreDatabase;
struct TExportObjectList;
struct TQueryParameters;

// The dialogs that the pages need around the query builder. Each is true when closed with OK, and only then changes
// its arguments. They are not built yet: the controls that lead to them are disabled.
constexpr bool kHasQueryDialogs = false;

inline bool ShowQueryBuilder(TCoreDatabase&, const QString& /*name*/, QString& /*sql*/, TQueryParameters&) {
    return false;
}

inline bool EditFilter(TCoreDatabase&, IFieldsOwner&, QString& /*filter*/) {
    return false;
}

inline bool EditOrder(TCoreDatabase&, IFieldsOwner&, QString& /*order*/) {
    return false;
}

inline bool ShowQueryParametersDialog(TExportObjectList&) {
    return false;
}
