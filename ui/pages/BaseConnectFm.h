#pragma once

#include <functional>
#include <memory>

#include <QAction>

#include "framework/widgets/BaseFm.h"

class TCoreDatabase;

enum class TConnectField {
    Host = 0,
    Port = 1,
    DBName = 2,
    Login = 3,
    Password = 4,
    CommandTimeout = 5,
    ConnectionTimeout = 6,
    SpecAuth = 7,
    ConnectAs = 8,
};

// The base of the page that names the source database. A descendant shows some of the nine settings; the base keeps
// them between runs of the program and makes database objects from them.
class TBaseConnectFrame : public TBaseFrame {
public:
    explicit TBaseConnectFrame(QWidget* parent = nullptr);

    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    virtual QString GetHost() const { return {}; }
    virtual void SetHost(const QString&) {}
    virtual QString GetPort() const { return {}; }
    virtual void SetPort(const QString&) {}
    virtual QString GetDBName() const { return {}; }
    virtual void SetDBName(const QString&) {}
    virtual QString GetLogin() const { return {}; }
    virtual void SetLogin(const QString&) {}
    virtual QString GetPassword() const { return {}; }
    virtual void SetPassword(const QString&) {}
    virtual int GetCommandTimeout() const { return 0; }
    virtual void SetCommandTimeout(int) {}
    virtual int GetConnectionTimeout() const { return 0; }
    virtual void SetConnectionTimeout(int) {}
    virtual bool GetSpecAuth() const { return false; }
    virtual void SetSpecAuth(bool) {}
    virtual QString GetConnectAs() const { return {}; }
    virtual void SetConnectAs(const QString&) {}

    // Enough is given to try a connection.
    virtual bool IsValid() const;
    // Not connected yet.
    std::unique_ptr<TCoreDatabase> CreateConfiguredDatabase() const;

    void LoadSettings(const QString& applicationKey);
    // All but the password.
    void SaveSettings() const;

protected:
    virtual bool SupportsField(TConnectField field) const = 0;
    virtual QString GetRegistrySection() const = 0;
    virtual std::unique_ptr<TCoreDatabase> CreateDatabase() const = 0;
    virtual void AssignToDatabase(TCoreDatabase& database) const;
    // For the change event of every editor.
    void PropertiesChange();

    CONTROL(QAction, aTestConnect, "&Test Connection");

private:
    QString FieldText(TConnectField field) const;
    void SetFieldText(TConnectField field, const QString& text);
    void TestConnection();

    std::function<void()> onChange_;
    QString settingsKey_;
    bool loading_ = false;
};
