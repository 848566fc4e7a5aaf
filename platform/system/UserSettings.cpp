#include "platform/system/UserSettings.h"

#include <QSettings>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

TUserSettings::TUserSettings(const QString& key) {
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    company_ = parts.value(1);
    product_ = parts.value(2);
    for (const QString& part : parts.mid(3))
        section_ += part + u'/';
}

std::optional<QString> TUserSettings::ReadString(const QString& name) const {
    const QVariant value = QSettings(company_, product_).value(section_ + name);
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

void TUserSettings::WriteString(const QString& name, const QString& value) const {
    QSettings settings(company_, product_);
    settings.setValue(section_ + name, value);
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        throw Exception(Format("Cannot write the file '%s'.", settings.fileName()));
}
