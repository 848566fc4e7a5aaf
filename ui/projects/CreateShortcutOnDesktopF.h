#pragma once

class QString;

// Makes a shortcut that runs the project in the console application; without a name it is called after the project.
// True when it was made.
bool ShowCreateDesktopShortcutDialog(const QString& shortcutName, const QString& projectFile, const QString& logFile);
