#pragma once

class QString;
class TCoreDatabase;
struct TQueryParameters;

// "Query Builder": the dialog in which a query is designed, typed and tried. True for OK; only then is the text
// changed.
bool ShowQueryBuilder(TCoreDatabase& database, const QString& queryName, QString& sql, TQueryParameters& parameters);
