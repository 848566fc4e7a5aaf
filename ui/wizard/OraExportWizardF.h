#pragma once

#include "ui/pages/OraConnectFm.h"
#include "ui/wizard/ExportWizardF.h"

// The program's main window: the export wizard for Oracle.
class TfmOraExportWizard final : public TfmExportWizard {
public:
    // The program's arguments, without its own name.
    explicit TfmOraExportWizard(const QStringList& arguments = {});

protected:
    TConnectionType GetConnectionType() const override { return TConnectionType::Oracle; }
    TBaseConnectFrame& GetConnectFrame() const override { return *OraConnectFrame; }
    std::unique_ptr<TBaseAppClassFactory> CreateClassFactory() const override;
    void SetupWelcomePage() override;

private:
    CONTROL(TOraConnectFrame, OraConnectFrame);
};
