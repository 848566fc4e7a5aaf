#pragma once

#include <optional>

#include <QString>

class QWidget;

// Asks for a file and gives its text; nothing when the user cancels.
std::optional<QString> OpenSQLFile(QWidget* parent);
// Asks for a file, proposing the name, and writes the text as UTF-8 without a byte-order mark.
void SaveSQLFile(QWidget* parent, const QString& proposedName, const QString& text);
