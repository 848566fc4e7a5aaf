#pragma once

#include "engine/UtilityCall.h"
#include "framework/DataWriterProperties.h"

enum class TOraExportFileDimension { dimDefault, dimB, dimKB, dimMB, dimGB };
TEnumNames EnumNames(TOraExportFileDimension);
QString FileDimensionToStr(TOraExportFileDimension dimension);
TOraExportFileDimension StrToFileDimension(const QString& text);

// The settings of the Oracle export utility.
struct TOraExportOptions : TAssignableProperties<TOraExportOptions> {
    QString UtilityLocation;
    bool Constraints = true;
    bool Grants = true;
    bool Indexes = true;
    bool Rows = true;
    QString Tables;  // in the utility's own notation; they go before the project's objects
    bool Triggers = true;
    bool Comapress = true;  // spelt as in project files
    bool UseFeedback = false;
    int Feedback = 100;
    QString FileName;
    bool UseFileSize = false;
    int FileSize = 2048;
    TOraExportFileDimension FileSizeDim = TOraExportFileDimension::dimDefault;
    bool EnableLogFile = false;
    QString LogFileName;
    // Set for one run, in its own copy.
    QString DatabaseName;
    QString UserName;
    QString UserPassword;
    bool AsSysDba = false;
    QStringList TableNames;

    void Publish(TPropertyList& list) override;
    // The call as one would type it. It holds the password: it is neither run nor shown.
    QString BuildCommandLine() const;
    // Raises for a value that the utility's parameter file cannot hold.
    TUtilityCall BuildCall() const;
};
