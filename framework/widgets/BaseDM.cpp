#include "framework/widgets/BaseDM.h"

#include <utility>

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
    static const QList<QIcon> images = [] {
        QList<QIcon> icons;
        for (const QString& name : ObjectImageNames())
            icons << (name.isEmpty() ? QIcon() : SvgIcon(name));
        return icons;
    }();
    return images.value(index);
}

QStringList TdmBase::ObjectImageNames() {
    constexpr std::pair<int, const char*> kImages[] = {
        {kImageTable, "object-table"},     {kImageField, "object-field"},       {kImageTables, "object-tables"},
        {kImageView, "object-view"},       {kImageViews, "object-views"},       {kImageQuery, "object-query"},
        {kImageQueries, "object-queries"}, {kImageDatabase, "object-database"}, {kImageSchema, "object-schema"}};
    QStringList names(kImageSchema + 1);
    for (const auto& [index, name] : kImages)
        names[index] = name;
    return names;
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
