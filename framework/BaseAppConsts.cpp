#include "framework/BaseAppConsts.h"

#include <vector>

#include <QDateTime>

#include "framework/DateTimeFormat.h"
#include "platform/system/StringFunx.h"

namespace {

const TBaseAppConsts* currentConsts = nullptr;

}  // namespace

QString TQuenmoorCompany::GetHomePage() const {
    return TRALLEX_HOME_PAGE;
}

QString TQuenmoorCompany::GetHelpDeskPage() const {
    return TRALLEX_HELP_DESK_PAGE;
}

QString TBaseAppConsts::GetProductPage() const {
    return TRALLEX_PRODUCT_PAGE;
}

QString TBaseAppConsts::GetHelpDeskRequestPage() const {
    return TRALLEX_HELP_DESK_REQUEST_PAGE;
}

const TCompany& TBaseAppConsts::GetCompanyClass() const {
    static const TQuenmoorCompany company;
    return company;
}

const TBaseAppConsts& TAppEnumerator::RegisterAppConsts(std::unique_ptr<TBaseAppConsts> consts) {
    static std::vector<std::unique_ptr<TBaseAppConsts>> registered;
    return *registered.emplace_back(std::move(consts));
}

void SetAppConsts(const TBaseAppConsts& consts) {
    currentConsts = &consts;
}

const TBaseAppConsts& AppConsts() {
    static const TBaseAppConsts base;
    return currentConsts ? *currentConsts : base;
}

QString GetAppTitle(const TBaseAppConsts& consts) {
    return consts.GetTitle();
}

QString GetAppRegistryKey(const TBaseAppConsts& consts) {
    return "\\Software\\" + consts.GetCompanyClass().GetCompanyName() + "\\" + consts.GetProductName();
}

QString GetAppVersionText() {
    const QString version = AppConsts().GetVersion();
    return version.isEmpty() ? TRALLEX_VERSION : version;
}

QString GetVersionText() {
    const QStringList parts = GetAppVersionText().split(u'.');
    const auto part = [&](int index) { return parts.value(index).toInt(); };
    const int build = part(0) * 1000 + part(1) * 100 + part(2) * 10 + part(3);
    const QDateTime built = QDate::fromString(TRALLEX_BUILD_DATE, Qt::ISODate).startOfDay();
    return Format("%d.%d (build %d from %s)", part(0), part(1), build, FormatDateTime("ddddd", built));
}
