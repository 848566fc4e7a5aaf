/*
 * Declares the Oracle log-on page and its box for the database name. The accessors work straight
 * on the controls, so no second copy of a value has to be kept in step with them.
 */
#pragma once

#include <QLineEdit>

#include "platform/widgets/Buttons.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/pages/BaseConnectFm.h"

// Any name can be typed; the list offers the client's net service names, read anew whenever it opens.
class TNetServiceBox : public TComboEdit {
public:
    using TComboEdit::TComboEdit;

    void showPopup() override;
};

// The log-on settings of an Oracle database.
class TOraConnectFrame : public TBaseConnectFrame {
public:
    explicit TOraConnectFrame(QWidget* parent = nullptr);

    QString GetDBName() const override { return cbDatabase->Text(); }
    void SetDBName(const QString& name) override { cbDatabase->SetText(name); }
    QString GetLogin() const override { return edLogin->text(); }
    void SetLogin(const QString& login) override { edLogin->setText(login); }
    QString GetPassword() const override { return edPassword->text(); }
    void SetPassword(const QString& password) override { edPassword->setText(password); }
    QString GetConnectAs() const override { return cbConnectAs->Text(); }
    // An empty mode stands for "Normal", so the list does not have to match an empty text.
    void SetConnectAs(const QString& mode) override { cbConnectAs->SetText(mode.isEmpty() ? "Normal" : mode); }
    // Only the database name is required; login and password may stay empty.
    bool IsValid() const override { return !GetDBName().isEmpty(); }

protected:
    bool SupportsField(TConnectField field) const override;
    QString GetRegistrySection() const override { return "OracleConnection"; }
    std::unique_ptr<TCoreDatabase> CreateDatabase() const override;
    void AssignToDatabase(TCoreDatabase& database) const override;

private:
    CONTROL(TNetServiceBox, cbDatabase);
    CONTROL(QLineEdit, edLogin);
    CONTROL(QLineEdit, edPassword);
    // These texts are also the values: GetConnectAs returns the chosen one and AssignToDatabase
    // has StrToConnectAs parse it.
    CONTROL(TComboList, cbConnectAs, QStringList{"Normal", "SYSDBA", "SYSOPER"});
    CONTROL(TActionButton, bOLEDBTestConnection, aTestConnect);
};
