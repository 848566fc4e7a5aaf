#pragma once

#include <memory>

#include <QString>

// Web addresses are settings of the build, and may be empty.
class TCompany {
public:
    virtual ~TCompany() = default;
    virtual QString GetCompanyName() const = 0;
    virtual QString GetShortName() const = 0;
    virtual QString GetHomePage() const = 0;
    virtual QString GetHelpDeskPage() const = 0;
};

class TQuenmoorCompany : public TCompany {
public:
    QString GetCompanyName() const override { return "Quenmoor"; }
    QString GetShortName() const override { return "Quenmoor"; }
    QString GetHomePage() const override;
    QString GetHelpDeskPage() const override;
};

// The names, codes and addresses of a product. The program derives its own and makes them current at start-up.
class TBaseAppConsts {
public:
    virtual ~TBaseAppConsts() = default;
    virtual QString GetProductName() const { return {}; }
    virtual QString GetTitle() const { return {}; }
    virtual QString GetShortTitle() const { return {}; }
    // Empty for the version of the build.
    virtual QString GetVersion() const { return {}; }
    virtual QString GetConsoleExeName() const { return {}; }
    virtual QString GetProductPage() const;
    virtual QString GetHelpDeskRequestPage() const;
    virtual QString GetDBMSName() const { return {}; }
    virtual int GetAppCode() const { return 0; }
    virtual QString BuildConsoleParams(const QString& /*projectFile*/, bool /*useLog*/, bool /*openLog*/,
                                       const QString& /*logFile*/) const {
        return {};
    }
    virtual const TCompany& GetCompanyClass() const;
};

class TAppEnumerator {
public:
    // Keeps the constants until the program ends.
    static const TBaseAppConsts& RegisterAppConsts(std::unique_ptr<TBaseAppConsts> consts);
};

void SetAppConsts(const TBaseAppConsts& consts);
// The nameless base until a program has set its own.
const TBaseAppConsts& AppConsts();

QString GetAppTitle(const TBaseAppConsts& consts);
// The key of the program in the user's settings (TUserSettings).
QString GetAppRegistryKey(const TBaseAppConsts& consts);
// "1.0.0.0"
QString GetAppVersionText();
// "1.0  (build 1000 from DATE)"
QString GetVersionText();
