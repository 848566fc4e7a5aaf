#pragma once

#include "engine/UtilityCall.h"
#include "framework/DataWriterProperties.h"

enum class TDumpType { dumpStructureAndData, dumpStructure, dumpData };
TEnumNames EnumNames(TDumpType);

// Versions are numbers such as 50010 for 5.0.10.
constexpr bool MySQLVersionHasRoutines(int version) {
    return version > 49999;
}

constexpr bool MySQLVersionHasSkipTriggers(int version) {
    return version > 50009;
}

// The settings of the MySQL dump utility.
struct TMySQLDumpOptions : TAssignableProperties<TMySQLDumpOptions> {
    QString UtilityLocation;
    bool DontQuoteName = false;
    bool ExtractAsXML = false;
    bool ExtractStoredProc = false;
    bool SkipTriggers = false;
    bool DisableKeys = false;
    bool OrderByPK = false;
    bool HexBLOB = false;
    QString CharacterSet;
    TDumpType DumpType = TDumpType::dumpStructureAndData;
    // Set for one run, in its own copy.
    QString Host;
    QString Port;
    QString UserName;
    QString UserPassword;
    QString DatabaseName;
    QStringList TableNames;
    QString ResultFile;
    int ServerVersion = 0;

    void Publish(TPropertyList& list) override;
    // The call as one would type it. It holds the password: it is neither run nor shown.
    QString BuildCommandLine() const;
    // Raises for a name that the utility would take for an option.
    TUtilityCall BuildCall() const;
};
