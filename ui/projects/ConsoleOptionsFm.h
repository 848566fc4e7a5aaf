#pragma once

#include <QCheckBox>

#include "framework/widgets/BaseFm.h"
#include "ui/options/FilenameEdit.h"

// What the console application is started with: a project and the settings of its log.
class TConsoleOptionsFrame : public TBaseFrame {
public:
    explicit TConsoleOptionsFrame(QWidget* parent = nullptr);

    std::function<void()> OnChange;

    QString GetProjectFile() const { return edProjectFile->text(); }
    void SetProjectFile(const QString& fileName) { edProjectFile->setText(fileName); }
    QString GetLogFile() const { return edLogFile->text(); }
    void SetLogFile(const QString& fileName) { edLogFile->setText(fileName); }
    bool GetEnableLog() const { return cbEnableLog->isChecked(); }
    bool GetOpenLog() const { return cbOpenLogFile->isChecked(); }

private:
    CONTROL(TcxFilenameEdit, edProjectFile);
    CONTROL(QCheckBox, cbEnableLog, "&Enable log");
    CONTROL(TcxFilenameEdit, edLogFile);
    CONTROL(QCheckBox, cbOpenLogFile, "&Open log file after execute");
};
