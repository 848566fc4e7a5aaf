#pragma once

#include <QString>

// Opens an HTML Help file at the topic of that context; 0 or less is its default topic.
void OpenHelpFile(const QString& fileName, int context);
