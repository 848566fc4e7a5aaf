#pragma once

#include <QString>

enum class TShortcutLocation { QuickLaunch = 0, Desktop = 1 };

// A starter for a console program.
struct TShortcut {
    QString Target;
    QString Name;
    TShortcutLocation Location = TShortcutLocation::Desktop;
    QString SubFolder;
    QString WorkingFolder;  // empty for that of the target
    QString Arguments;      // divided by blanks; within double quotes, a doubled quote stands for one
    QString Description;
};

// Writes an executable desktop entry and returns its path. Raises when it cannot be written.
QString CreateShortcut(const TShortcut& shortcut);
