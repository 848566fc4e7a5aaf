#pragma once

#include <memory>

class QString;
class TBaseProject;

class IProjectSummaryOutput {
public:
    virtual void AddSummaryHeader(const QString& text) = 0;
    virtual void AddSummaryLine(const QString& text) = 0;

protected:
    ~IProjectSummaryOutput() = default;
};

// Puts a project into words.
class TBaseProjectDescriptor {
public:
    virtual ~TBaseProjectDescriptor() = default;
    virtual void Describe(const TBaseProject& project, IProjectSummaryOutput& output) const = 0;
};

// Lets the wizard's frame and the project dialogs work without knowing the program's kind of project.
class TBaseAppClassFactory {
public:
    virtual ~TBaseAppClassFactory() = default;
    virtual std::unique_ptr<TBaseProject> CreateProjectStorage() const = 0;
    virtual std::unique_ptr<TBaseProjectDescriptor> CreateProjectDescriptor() const = 0;
};
