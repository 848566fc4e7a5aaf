#pragma once

#include <memory>

#include "framework/DataWriterProperties.h"
#include "framework/ExportTypes.h"
#include "framework/ExportedObjects.h"
#include "framework/XMLStorage.h"

struct TApplicationInfo {
    QString Name;
    QString Version;

    void Publish(TPropertyList& list);
};

struct TDatabaseConnectionInfo {
    QString ConnectionType;
    QString DBName;
    int ConnectTimeout = 0;
    int CommandTimeout = 0;
    QString Login;
    QString Password;  // as EncodeProjectPassword gives it
    bool UseSpecAuth = false;
    QString Host;
    QString Port;
    QString ConnectAs;
    bool SSHEnable = false;
    QString SSHHost;
    QString SSHPort;
    QString SSHLogin;
    QString SSHPassword;  // encoded as Password is
    QString SSHPrivateKey;
    bool SSHKeyAuth = false;

    // An unknown name is OLE DB.
    TConnectionType GetConnectionTypeCode() const;
    void SetConnectionTypeCode(TConnectionType type);
    void Publish(TPropertyList& list);
};

struct TPerformanceOptions {
    bool UseTransaction = false;
    QString IsolationLevel;
    bool ForwardCursor = false;
    bool UseMultipleThreads = false;
    int ThreadCount = 0;
    bool UseExportTimeout = false;
    int ExportTimeout = 60;  // whole minutes

    void Publish(TPropertyList& list);
};

// Everything that one export run needs.
class TProjectInfo : public TBaseProject {
public:
    TApplicationInfo ApplicationInfo;
    TDatabaseConnectionInfo DatabaseConnection;
    TExportObjectList ExportTables;
    std::unique_ptr<TDataWriterProperties> ExportOptions;  // null while ExportType names no type
    TPerformanceOptions PerformanceOptions;
    QString ExportType;
    QString ExportDir;   // for file names without a folder
    QString ExportFile;  // of a single-file run
    bool DeleteExistingExportFiles = false;
    bool AddDateToFilenames = false;
    QString FilenameDateTemplate;
    bool UseSingleExportFile = false;  // XML only
    bool DropExistingExportTables = false;
    QString BlobFileTemplate;

    TExportType GetExportTypeCode() const { return ExportTypeCodeFromName(ExportType); }
    void SetExportTypeCode(TExportType type) { ExportType = GetExportTypeName(type); }
    // Replaces ExportOptions by the default settings of the export type.
    void RecreateExportOptions();
    bool IsValid() const override { return !DatabaseConnection.DBName.isEmpty(); }

    // The path of the program that a dump type runs, in ExportOptions; null for the other types.
    QString* UtilityLocation() const;
    // ExportOptions as the class that the caller expects; raises when it is another.
    template <typename Properties>
    Properties& ExportOptionsAs() const {
        if (auto* properties = dynamic_cast<Properties*>(ExportOptions.get()))
            return *properties;
        throw Exception("The project's export options do not belong to its export type.");
    }

protected:
    void Publish(TPropertyList& list) override;
    void ReadTree(const TStorageNode& root) override;
    void AfterLoad(TLoadReport& report) const override;
    void BeforeSave() override;
    bool DoStoreProperty(QStringView propertyName) const override;
};
