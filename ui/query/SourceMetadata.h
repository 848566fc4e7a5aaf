#pragma once

class TCoreDatabase;
class TvqEventMetadataProvider;

// Has the provider answer with the tables, views and fields of the program's own model of the source.
void AnswerFromSource(TvqEventMetadataProvider& provider, TCoreDatabase& database);
