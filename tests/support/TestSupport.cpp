#include "tests/support/TestSupport.h"

#include <csignal>
#include <cstring>
#include <vector>

#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

struct TPipe {
    int Ends[2] = {-1, -1};
    TPipe() {
        if (pipe2(Ends, O_CLOEXEC) != 0)
            throw Exception(QString("pipe: ") + strerror(errno));
    }
    ~TPipe() { Close(); }
    void Close() {
        for (int& end : Ends) {
            if (end >= 0)
                close(std::exchange(end, -1));
        }
    }
};

}  // namespace

// Started with posix_spawn rather than QProcess: QProcess lets the child run in the parent's memory until it starts
// the program, and what the child calls there disturbs the thread sanitizer's view of the parent, which then reports
// races on data that a mutex guards.
TProgramResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input) {
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // A program that stops reading its input makes a write fail rather than end this process; the program itself
    // starts with the default.
    static const bool kIgnoresBrokenPipes = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    Q_UNUSED(kIgnoresBrokenPipes);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    TPipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.Ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.Ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Ends[1], STDERR_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw Exception(program + ": " + strerror(error));
    close(std::exchange(in.Ends[0], -1));
    close(std::exchange(out.Ends[1], -1));
    close(std::exchange(err.Ends[1], -1));

    TProgramResult result;
    qsizetype written = 0;
    if (input.isEmpty())
        in.Close();
    for (;;) {
        std::vector<pollfd> waits;
        if (in.Ends[1] >= 0)
            waits.push_back({in.Ends[1], POLLOUT, 0});
        for (const int end : {out.Ends[0], err.Ends[0]}) {
            if (end >= 0)
                waits.push_back({end, POLLIN, 0});
        }
        if (waits.empty())
            break;
        if (poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw Exception(QString("poll: ") + strerror(errno));
        }
        for (const pollfd& ready : waits) {
            if (ready.revents == 0)
                continue;
            if (ready.fd == in.Ends[1]) {
                const ssize_t count = write(ready.fd, input.constData() + written, input.size() - written);
                if (count > 0)
                    written += count;
                if (count < 0 || written == input.size())
                    in.Close();
                continue;
            }
            char buffer[65536];
            int& end = ready.fd == out.Ends[0] ? out.Ends[0] : err.Ends[0];
            const ssize_t count = read(end, buffer, sizeof buffer);
            if (count > 0)
                (&end == &out.Ends[0] ? result.Output : result.Errors).append(buffer, count);
            else if (count == 0 || errno != EINTR)
                close(std::exchange(end, -1));
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void IsolateEnvironment(const TTempFolder& home) {
    qputenv("HOME", QFile::encodeName(home.Path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.Path()));
    qputenv("LC_ALL", "C.UTF-8");
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LANGUAGE", "ORACLE_HOME", "TNS_ADMIN"})
        qunsetenv(name);
}
