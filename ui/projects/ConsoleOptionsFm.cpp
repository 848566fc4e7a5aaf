#include "ui/projects/ConsoleOptionsFm.h"

#include "platform/widgets/Buttons.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "ui/projects/ProjectFiles.h"

TConsoleOptionsFrame::TConsoleOptionsFrame(QWidget* parent) : TBaseFrame(parent) {
    Form{{"&Project file", edProjectFile}, {"", cbEnableLog}, {"&Log file", edLogFile}, {"", cbOpenLogFile}}.In(this);
    UseForProjectFiles(*edProjectFile, TProjectFileUse::Open);
    edLogFile->SetKind(TDialogKind::dkSave);
    edLogFile->Filter = "Log Files (*.txt)|*.txt|All Files (*.*)|*.*";
    edLogFile->DefaultExt = ".txt";
    SetLogFile("log.txt");
    cbEnableLog->setChecked(true);
    cbOpenLogFile->setChecked(true);
    EnableWhileChecked(cbEnableLog, {edLogFile, cbOpenLogFile});

    const auto report = [this] {
        if (OnChange)
            OnChange();
    };
    WhenChanged(edProjectFile, report);
    WhenChanged(cbEnableLog, report);
    WhenChanged(edLogFile, report);
}
