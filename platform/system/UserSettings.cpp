#include "platform/system/UserSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSettings>

#include "platform/system/Exception.h"
#include "platform/system/FileError.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// A blank line, a comment, a section or a key with its value.
bool IsSettingsLine(QByteArrayView line) {
    line = line.trimmed();
    if (line.isEmpty() || line.front() == ';' || line.front() == '#' || line.front() == '[')
        return true;
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && !line.first(equals).trimmed().isEmpty();
}

// One line of the file as the toolkit takes it: a backslash carries a value over the line end, and so does a quotation
// mark until the next one. End is where its line end begins.
struct TLine {
    qsizetype Start;
    qsizetype End;
};

std::vector<TLine> SplitLines(QByteArrayView text) {
    std::vector<TLine> lines;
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
            lines.push_back({lineStart, i});
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lineStart = i + 1;
        }
    }
    if (lineStart < text.size())
        lines.push_back({lineStart, text.size()});
    return lines;
}

QByteArrayView WithoutByteOrderMark(QByteArrayView text) {
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

// Whether every line of the file is one that the format holds. The toolkit passes over any other line without a word,
// so that text of another kind reads as a file without settings, which a write would replace.
bool HoldsOnlySettings(QByteArrayView text) {
    text = WithoutByteOrderMark(text);
    return std::ranges::all_of(SplitLines(text), [&](const TLine& line) {
        return IsSettingsLine(text.sliced(line.Start, line.End - line.Start));
    });
}

// A text as the toolkit writes one, so that it reads it back as it was.
QByteArray EscapedValue(const QString& value) {
    const QString text = value.contains(QChar::Null) ? "@String(" + value + ")"
                         : value.startsWith(u'@')    ? "@" + value
                                                     : value;
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;  // after an escape by code, which a digit would go on
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        needsQuotes = needsQuotes || ch == ';' || ch == ',' || ch == '=';
        if (escapeNextIfDigit && ch < 0x80 && std::isxdigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case u'\0': result += "\\0", escapeNextIfDigit = true; break;
        case u'\a': result += "\\a"; break;
        case u'\b': result += "\\b"; break;
        case u'\f': result += "\\f"; break;
        case u'\n': result += "\\n"; break;
        case u'\r': result += "\\r"; break;
        case u'\t': result += "\\t"; break;
        case u'\v': result += "\\v"; break;
        case u'"':
        case u'\\': result += '\\', result += char(ch); break;
        default:
            if (ch <= 0x1F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (ch < 0x80) {
                result += char(ch);
            } else {
                const qsizetype length = QChar::isHighSurrogate(ch) && i + 1 < text.size() ? 2 : 1;
                result += QStringView(text).sliced(i, length).toUtf8();
                i += length - 1;
            }
        }
    }
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' '))
        result = '"' + result + '"';
    return result;
}

QByteArray UnifiedKey(QByteArrayView key) {
    return key.trimmed().toByteArray().replace('\\', '/');
}

// The text of the file with the value of the key in place: every line that gives the key takes the value, or else a
// line with it goes after the last one of its section, or a new section at the end. Every other line stays as it was,
// comments, blank lines and sections without keys included, which the toolkit drops when it writes a file.
QByteArray WithValue(const QByteArray& text, const QString& key, const QString& value) {
    const qsizetype slash = key.indexOf(u'/');
    const QByteArray section = slash < 0 ? "General" : key.first(slash).toUtf8();
    const QByteArray name = UnifiedKey((slash < 0 ? key : key.sliced(slash + 1)).toUtf8());
    const QByteArray entry = QByteArray(name).replace('/', '\\') + '=' + EscapedValue(value);
    const QByteArray lineEnd = text.contains("\r\n") ? "\r\n" : "\n";
    const QByteArrayView body = WithoutByteOrderMark(text);
    const qsizetype offset = text.size() - body.size();

    // Keys before the first section are of the general one.
    bool inSection = section == "General";
    std::optional<qsizetype> lastLine;
    std::vector<std::pair<qsizetype, qsizetype>> values;  // what follows the equals sign of a line with the key
    for (const TLine& line : SplitLines(body)) {
        const QByteArrayView content = body.sliced(line.Start, line.End - line.Start);
        const QByteArrayView trimmed = content.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            const QByteArrayView header = trimmed.sliced(1, (close < 0 ? trimmed.size() : close) - 1).trimmed();
            inSection = section == "General" ? header.compare("General", Qt::CaseInsensitive) == 0 : header == section;
            if (inSection)
                lastLine = line.End;
        } else if (const qsizetype equals = content.indexOf('='); inSection && equals > 0) {
            lastLine = line.End;
            if (UnifiedKey(content.first(equals)) == name)
                values.emplace_back(line.Start + equals + 1, line.End);
        }
    }

    QByteArray result = text;
    if (!values.empty()) {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            result.replace(offset + it->first, it->second - it->first, EscapedValue(value));
    } else if (lastLine) {
        result.insert(offset + *lastLine, lineEnd + entry);
    } else {
        if (!body.isEmpty() && !body.endsWith('\n') && !body.endsWith('\r'))
            result += lineEnd;
        if (!body.trimmed().isEmpty())
            result += lineEnd;
        result += '[' + section + ']' + lineEnd + entry + lineEnd;
    }
    return result;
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
    if (fault->Status != QSettings::AccessError)
        throw Exception(SettingsFileLeftAsItIs(file.filePath(), "The file is not one of settings."));
    // Said as for any other file that cannot be opened, such as a folder.
    QString cause = "The file cannot be read.";
    try {
        ReadWholeFile(file.filePath());
    } catch (const EFileError& error) {
        cause = error.Message();
    }
    throw Exception(SettingsFileLeftAsItIs(file.filePath(), cause));
}

}  // namespace

QString InSettingsFile(const QString& fileName, const QString& text) {
    return Format("In the settings file '%s':\r\n%s", fileName, text);
}

QString SettingsFileLeftAsItIs(const QString& fileName, const QString& fault) {
    return InSettingsFile(fileName, fault +
                                        "\r\nThe file is left as it is, and no setting is saved into it until it is "
                                        "mended or deleted.");
}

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
    const QString fileName = FileName();
    CheckRead(QSettings(company_, product_));
    QFile file(fileName);
    const bool existed = file.exists();
    const QByteArray before = existed ? ReadWholeFile(fileName) : QByteArray();
    const QDateTime modified = QFileInfo(fileName).lastModified();

    QSaveFile out(fileName);
    if (!QDir().mkpath(QFileInfo(fileName).path()) || !out.open(QIODevice::WriteOnly) ||
        out.write(WithValue(before, section_ + name, value)) < 0 || !out.commit())
        throw Exception(Format("Cannot write the file '%s'.", fileName));
    // The toolkit reads a file again only where its size or its time of change, to the millisecond, differ from when it
    // last read it; a value of the same length written within that millisecond would not be seen.
    if (existed && QFileInfo(fileName).lastModified() <= modified && file.open(QIODevice::ReadWrite))
        file.setFileTime(modified.addMSecs(1), QFileDevice::FileModificationTime);
}
