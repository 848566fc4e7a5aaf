#pragma once

#include <functional>

class QString;
class TBaseOptions;

// Writes the current project to the file; false when the user gave up on the way.
using TSaveProjectCallback = std::function<bool(const QString& fileName)>;

// Offers to save the project, to make a shortcut for it and to schedule it. True when it was saved.
bool ShowSaveProjectDialog(const QString& fileName, TBaseOptions& options, const TSaveProjectCallback& saveProject);
