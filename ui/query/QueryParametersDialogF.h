#pragma once

struct TExportObjectList;

// "Input Parameters": edits the parameters of every query in place, also when it is cancelled. True for OK.
bool ShowQueryParametersDialog(TExportObjectList& objects);
