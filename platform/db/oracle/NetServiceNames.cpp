#include "platform/db/oracle/NetServiceNames.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/db/oracle/OciLibrary.h"
#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

namespace {

// The client reads only the first file that it finds.
QString FindConfiguration() {
    const auto adminFolderOf = [](const QString& home) { return home.isEmpty() ? home : home + "/network/admin"; };
    for (const QString& folder :
         {qEnvironmentVariable("TNS_ADMIN"), QString("/etc"), adminFolderOf(qEnvironmentVariable("ORACLE_HOME")),
          adminFolderOf(oci::ClientFolder())}) {
        if (const QString fileName = folder + "/tnsnames.ora"; !folder.isEmpty() && QFile::exists(fileName))
            return fileName;
    }
    return {};
}

// The text without its comments and with every bracketed value reduced to "()".
QString Outline(const QString& text) {
    static const QRegularExpression kToken(R"re(#[^\r\n]*|"[^"\r\n]*"|[()"]|[^#"()]+)re");
    QString outline;
    int depth = 0;
    for (const QRegularExpressionMatch& match : kToken.globalMatch(text)) {
        const QStringView token = match.capturedView();
        if (token == u")")
            depth = std::max(depth - 1, 0);
        if (depth == 0 && !token.startsWith(u'#'))
            outline += token;
        if (token == u"(")
            ++depth;
    }
    return outline;
}

// An entry is "NAME[, NAME...] = value"; the name IFILE includes another file.
void CollectNames(const QFileInfo& source, QStringList& visited, QStringList& names) {
    if (!source.exists() || visited.contains(source.canonicalFilePath()))
        return;
    visited << source.canonicalFilePath();
    QFile file(source.filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format("Unable to read the file '%s'. %s", file.fileName(), file.errorString()));

    static const QRegularExpression kEntry(R"(([^\s=(),]+(?:\s*,\s*[^\s=(),]+)*)\s*=\s*(\(\)|[^\r\n]*))");
    const QString outline = Outline(QString::fromUtf8(file.readAll()).remove(QChar::ByteOrderMark));
    for (const QRegularExpressionMatch& entry : kEntry.globalMatch(outline)) {
        if (SameText(entry.capturedView(1), u"IFILE")) {
            CollectNames(QFileInfo(source.dir(), entry.captured(2).trimmed().remove(u'"')), visited, names);
            continue;
        }
        for (const QString& name : entry.captured(1).split(u','))
            names << name.trimmed();
    }
}

}  // namespace

QStringList ReadNetServiceNames() {
    QStringList visited;
    QStringList names;
    CollectNames(QFileInfo(FindConfiguration()), visited, names);
    std::ranges::stable_sort(names, {}, [](const QString& name) { return name.toUpper(); });
    names.erase(std::unique(names.begin(), names.end(), SameText), names.end());
    return names;
}
