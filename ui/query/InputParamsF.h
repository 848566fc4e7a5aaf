#pragma once

class TDataSet;
struct TQueryParameters;

// "Query Parameters". True for OK; only then are the values changed.
bool ShowInputParamsDialog(TQueryParameters& parameters);

// Asks for the values of the data set's parameters, offering the stored ones, and stores what was entered. True
// without asking when it has none.
bool AskDataSetParams(TDataSet& dataSet, TQueryParameters& storedParameters);
