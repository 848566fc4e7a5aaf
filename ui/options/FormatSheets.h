#pragma once

class TOptionsSheet;

// The sheets that only TExportTypeOptionsFrame knows. The caller gives them a parent.
TOptionsSheet* NewCSVSheet();
TOptionsSheet* NewTextSheet();
TOptionsSheet* NewXMLSheet();
TOptionsSheet* NewAccessSheet();
TOptionsSheet* NewDBFSheet();
TOptionsSheet* NewBlobSheet();
TOptionsSheet* NewRtfSheet();
TOptionsSheet* NewMySQLDumpSheet();
