#pragma once

#include "engine/ExportEngine.h"

// An export in progress. The engine borrows the project, so it must go first.
struct TExportRun {
    TProjectInfo Project;
    TExportEngine Engine;
    bool TimedOut = false;
};
