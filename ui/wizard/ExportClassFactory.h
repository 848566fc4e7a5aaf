/*
 * Supplies the wizard frame with the project and descriptor types of the exports, so that it can
 * load, save and describe projects through their base classes.
 */
#pragma once

#include "engine/ProjectClasses.h"
#include "ui/wizard/ExportProjectDescriptor.h"

class TExportClassFactory : public TBaseAppClassFactory {
public:
    std::unique_ptr<TBaseProject> CreateProjectStorage() const override { return std::make_unique<TProjectInfo>(); }
    std::unique_ptr<TBaseProjectDescriptor> CreateProjectDescriptor() const override {
        return std::make_unique<TExportProjectDescriptor>();
    }
};

class TOraExportClassFactory : public TExportClassFactory {};
