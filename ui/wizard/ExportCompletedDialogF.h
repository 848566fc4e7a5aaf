#pragma once

class QString;

// What the user wants opened; nothing after Cancel.
struct TOpenResults {
    bool Folder = false;
    bool Files = false;
};

TOpenResults ShowExportCompletedDialog(const QString& text);
// Offers only the folder.
TOpenResults ShowExportCompletedFolderDialog(const QString& text);
