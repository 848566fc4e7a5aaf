#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "platform/system/Exception.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}

std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return MessageOf(error);
    }
    return {};
}

QStringList TTempFolder::Files() const {
    QStringList names;
    for (QDirIterator files(Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
        names << QDir(Path()).relativeFilePath(files.next());
    names.sort();
    return names;
}

QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(fileName + ": " + file.errorString());
    return file.readAll();
}

void WriteFile(const QString& fileName, const QByteArray& content) {
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw Exception(fileName + ": " + file.errorString());
}

QString SourcePath(const QString& relativeName) {
    return SOURCE_FOLDER "/" + relativeName;
}

QString ProgramPath(const QString& name) {
    return PROGRAM_FOLDER "/" + name;
}

TProgramResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        throw Exception(program + ": " + process.errorString());
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

void IsolateEnvironment(const TTempFolder& home) {
    qputenv("HOME", QFile::encodeName(home.Path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.Path()));
    qputenv("LC_ALL", "C.UTF-8");
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LANGUAGE", "ORACLE_HOME", "TNS_ADMIN"})
        qunsetenv(name);
}
