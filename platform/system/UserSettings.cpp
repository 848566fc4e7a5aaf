#include "platform/system/UserSettings.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

namespace {

// A blank line, a comment, a section or a key with its value.
bool IsSettingsLine(QByteArrayView line) {
    line = line.trimmed();
    if (line.isEmpty() || line.front() == ';' || line.front() == '#' || line.front() == '[')
        return true;
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && !line.first(equals).trimmed().isEmpty();
}

// Whether every line of the file is one that the format holds, with its lines taken as the toolkit takes them: a
// backslash carries a value over the line end, and so does a quotation mark until the next one. The toolkit passes
// over any other line without a word, so that text of another kind reads as a file without settings, which a write
// would replace.
bool HoldsOnlySettings(QByteArrayView text) {
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    bool quoted = false;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\\' && i + 1 < text.size()) {
            ++i;
            if (i + 1 < text.size() && (text.sliced(i, 2) == "\r\n" || text.sliced(i, 2) == "\n\r"))
                ++i;
        } else if (ch == '"') {
            quoted = !quoted;
        } else if ((ch == '\n' || ch == '\r') && !quoted) {
            if (!IsSettingsLine(text.sliced(lineStart, i - lineStart)))
                return false;
            lineStart = i + 1;
        }
    }
    return IsSettingsLine(text.sliced(lineStart));
}

bool IsSettingsFile(const QString& fileName) {
    QFile file(fileName);
    return !file.open(QIODevice::ReadOnly) || HoldsOnlySettings(file.readAll());
}

// A file that is there but cannot be read, or not as settings, is left as it is: a write would put what was read of it,
// if anything, in its place. The toolkit keeps what it read of a file and tells of a fault only to the first reader,
// so the fault is kept here while the file stays as it was.
void CheckRead(const QSettings& settings) {
    struct TFault {
        QSettings::Status Status;
        QDateTime Modified;
        qint64 Size;
    };
    static QHash<QString, TFault> faults;
    const QFileInfo file(settings.fileName());
    if (const auto fault = faults.constFind(file.filePath());
        fault != faults.cend() && (fault->Modified != file.lastModified() || fault->Size != file.size()))
        faults.erase(fault);
    if (settings.status() != QSettings::NoError)
        faults.insert(file.filePath(), {settings.status(), file.lastModified(), file.size()});
    else if (!faults.contains(file.filePath()) && !IsSettingsFile(file.filePath()))
        faults.insert(file.filePath(), {QSettings::FormatError, file.lastModified(), file.size()});
    const auto fault = faults.constFind(file.filePath());
    if (fault == faults.cend())
        return;
    throw Exception(
        Format("In the settings file \"%s\":\r\n%s", file.filePath(),
               fault->Status == QSettings::AccessError
                   ? "The file cannot be read. It is left as it is, and nothing is saved into it."
                   : "The file is not one of settings. It is left as it is, and nothing is saved into it."));
}

}  // namespace

TUserSettings::TUserSettings(const QString& key) {
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    company_ = parts.value(1);
    product_ = parts.value(2);
    for (const QString& part : parts.mid(3))
        section_ += part + u'/';
}

QString TUserSettings::FileName() const {
    return QSettings(company_, product_).fileName();
}

std::optional<QString> TUserSettings::ReadString(const QString& name) const {
    const QSettings settings(company_, product_);
    CheckRead(settings);
    const QVariant value = settings.value(section_ + name);
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

void TUserSettings::WriteString(const QString& name, const QString& value) const {
    QSettings settings(company_, product_);
    CheckRead(settings);
    settings.setValue(section_ + name, value);
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        throw Exception(Format("Cannot write the file '%s'.", settings.fileName()));
}
