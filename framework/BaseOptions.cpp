#include "framework/BaseOptions.h"

#include <QDir>

#include "framework/BaseAppConsts.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "platform/system/UserSettings.h"

TBaseOptions::TBaseOptions()
    : WorkDirectory(JoinPath(GetPersonalFolder(), AppConsts().GetTitle())),
      ProjectDirectory(JoinPath(WorkDirectory, "Projects")),
      LogDirectory(JoinPath(WorkDirectory, "Logs")) {
    for (const QString& folder : {ProjectDirectory, LogDirectory})
        QDir().mkpath(folder);
}

bool TBaseOptions::Load() {
    const QString fileName = FileName();
    if (!QFile::exists(fileName))
        return false;
    try {
        LoadFromFile(fileName);
    } catch (const Exception& error) {
        // Whatever the user kept there is still theirs to mend, also when it cannot even be opened; a save would put
        // the defaults in its place.
        unreadable_ = true;
        throw EXMLReaderException(SettingsFileLeftAsItIs(fileName, error.Message()));
    }
    return true;
}

QString TBaseOptions::LoadWarningText() const {
    return LoadWarnings().isEmpty() ? QString() : InSettingsFile(FileName(), LoadWarnings().join("\r\n"));
}

void TBaseOptions::Save() {
    if (!unreadable_)
        SaveToFile(FileName());
}

QString TBaseOptions::FileName() {
    const QString name = "config.xml";
    if (QFile::exists(GetAppFolder() + name))
        return GetAppFolder() + name;
    const QString companyFolder = JoinPath(GetConfigFolder(), AppConsts().GetCompanyClass().GetShortName());
    return JoinPath(JoinPath(companyFolder, AppConsts().GetTitle()), name);
}

void TBaseOptions::Publish(TPropertyList& list) {
    list("RecentProjects", RecentProjects);
    list("WorkDirectory", WorkDirectory);
    list("ProjectDirectory", ProjectDirectory);
    list("LogDirectory", LogDirectory);
    list("ProjectCounter", ProjectCounter);
    list("ConfirmExit", ConfirmExit);
    list("LoadProjectMessage", LoadProjectMessage);
    list("AskSaveProject", AskSaveProject);
    list("AskLoadProject", AskLoadProject);
}
