#include "platform/system/DesktopFunx.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

QStringList SplitArguments(const QString& line) {
    static const QRegularExpression kArgument(R"((?:"[^"]*"|[^" ])+)");
    static const QRegularExpression kQuotedPart(R"re("((?:[^"]|"")*)")re");
    QStringList arguments;
    for (const QRegularExpressionMatch& match : kArgument.globalMatch(line))
        arguments << match.captured().replace(kQuotedPart, "\\1").replace("\"\"", "\"");
    return arguments;
}

// In an Exec line four characters stay special between quotes, and "%" begins a field code.
QString QuoteArgument(QString argument) {
    static const QRegularExpression kSpecial(R"((["`$\\]))");
    return u'"' + argument.replace(kSpecial, R"(\\1)").replace(u'%', "%%") + u'"';
}

// Every value is escaped as a string, on top of the quoting of Exec.
QString Entry(const QString& key, QString value) {
    value.replace(u'\\', "\\\\").replace(u'\n', "\\n").replace(u'\r', "\\r").replace(u'\t', "\\t");
    return value.isEmpty() ? value : key + u'=' + value + u'\n';
}

QString DesktopEntry(const TShortcut& shortcut) {
    QStringList command{QuoteArgument(shortcut.Target)};
    for (const QString& argument : SplitArguments(shortcut.Arguments))
        command << QuoteArgument(argument);
    const QString folder = shortcut.WorkingFolder.isEmpty() ? ExtractFilePath(shortcut.Target) : shortcut.WorkingFolder;
    return "[Desktop Entry]\n" + Entry("Type", "Application") + Entry("Name", shortcut.Name) +
           Entry("Comment", shortcut.Description) + Entry("Exec", command.join(u' ')) + Entry("Path", folder) +
           Entry("Terminal", "true");
}

}  // namespace

QString CreateShortcut(const TShortcut& shortcut) {
    const QString root = shortcut.Location == TShortcutLocation::Desktop ? GetDesktopFolder() : GetQuickLaunchFolder();
    const QString name = ChangeFileExt(MakePathComponent(shortcut.Name), ".desktop");
    TOutputFile file(JoinPath(JoinPath(root, shortcut.SubFolder), name));
    file.Write(DesktopEntry(shortcut).toStdString());
    file.Close();
    // Desktops start only those entries that may be executed.
    QFile pending(file.PendingName());
    if (!pending.setPermissions(pending.permissions() | QFile::ExeOwner))
        throw EFileError(Format("Cannot make the file '%s' executable. %s", file.FileName(), pending.errorString()));
    file.Commit();
    return file.FileName();
}
