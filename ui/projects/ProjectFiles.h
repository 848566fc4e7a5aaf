#pragma once

#include "framework/BaseAppConsts.h"
#include "framework/Texts.h"

enum class TProjectFileUse { Open, Save };

// Sets up a file dialog or a file-name editor for project files.
template <typename Chooser>
void UseForProjectFiles(Chooser& chooser, TProjectFileUse use) {
    const QString title = AppConsts().GetShortTitle();
    chooser.Filter =
        GetLocalizedTextFmt("sProjectFileFilter", "%s Project Files (*.xml)|*.xml|All Files (*.*)|*.*", title);
    chooser.Title = use == TProjectFileUse::Open
                        ? GetLocalizedTextFmt("sOpenProjectFileTitle", "Open %s Project File", title)
                        : GetLocalizedTextFmt("sSaveProjectFileTitle", "Save %s Project File", title);
    chooser.DefaultExt = ".xml";
}
