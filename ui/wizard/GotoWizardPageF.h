#pragma once

#include <optional>

#include <QStringList>

// Tells that the project is loaded and asks where to go on. The index of the chosen entry; nothing when cancelled.
std::optional<int> ShowGotoWizardPage(const QString& fileName, const QStringList& pageList);
