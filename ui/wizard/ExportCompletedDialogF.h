#pragma once

class QString;

// What the user wants opened; nothing after Cancel.
struct TOpenResults {
    bool Folder = false;
    bool Files = false;
};

// A run that had errors or was stopped is told with a warning.
TOpenResults ShowExportCompletedDialog(const QString& text, bool hadErrors);
// Offers only the folder.
TOpenResults ShowExportCompletedFolderDialog(const QString& text, bool hadErrors);
