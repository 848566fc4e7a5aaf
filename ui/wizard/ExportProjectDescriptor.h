#pragma once

#include "ui/projects/BaseAppClassFactory.h"

// Tells the source, the format and the objects of an export project.
class TExportProjectDescriptor : public TBaseProjectDescriptor {
public:
    void Describe(const TBaseProject& project, IProjectSummaryOutput& output) const override;
};
