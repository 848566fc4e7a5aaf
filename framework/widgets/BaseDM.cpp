#include "framework/widgets/BaseDM.h"

#include <map>

#include <QApplication>

#include "framework/BaseAppConsts.h"
#include "platform/widgets/SvgIcon.h"
#include "platform/widgets/Theme.h"

TdmBase::TdmBase() {
    QApplication::setApplicationDisplayName(AppConsts().GetTitle());
    QApplication::setWindowIcon(AppIcon());
    ApplyTheme();
}

QIcon TdmBase::ObjectImage(int index) {
    // Kept, since a list asks once for each of its rows.
    static const std::map<int, QIcon> images = {
        {kImageTable, SvgIcon("object-table")},     {kImageField, SvgIcon("object-field")},
        {kImageTables, SvgIcon("object-tables")},   {kImageView, SvgIcon("object-view")},
        {kImageViews, SvgIcon("object-views")},     {kImageQuery, SvgIcon("object-query")},
        {kImageQueries, SvgIcon("object-queries")}, {kImageDatabase, SvgIcon("object-database")},
        {kImageSchema, SvgIcon("object-schema")}};
    return images.contains(index) ? images.at(index) : QIcon();
}

QIcon TdmBase::MenuImage(TMenuImage image) {
    constexpr const char* kNames[] = {"menu-open",     "menu-save", "menu-execute", "menu-design-view",
                                      "menu-sql-view", "menu-help", "menu-about",   "menu-preferences"};
    return SvgIcon(kNames[static_cast<int>(image)]);
}

QIcon TdmBase::AppIcon() {
    // The desktop takes the sizes that an icon has, and a drawing has none.
    const QIcon drawing = SvgIcon("application");
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawing.pixmap(QSize(size, size), 1));
    return icon;
}

QIcon TdmBase::WizardLogo() {
    return SvgIcon("wizard-logo");
}
