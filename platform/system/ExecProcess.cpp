#include "platform/system/ExecProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/StringFunx.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kPollMilliseconds = 50;

// A pipe from the child, read as UTF-8.
class TPipe {
public:
    TPipe() {
        if (pipe2(ends_.data(), O_CLOEXEC) != 0)
            throw Exception(SysErrorMessage(errno));
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    }
    ~TPipe() {
        for (const int end : ends_)
            close(end);
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    int WriteEnd() const { return ends_[1]; }
    pollfd Watch() const { return {.fd = ends_[0], .events = POLLIN}; }

    // One read takes all that a pipe can hold.
    QString ReadAvailable() {
        std::array<char, 65536> bytes;
        const ssize_t count = read(ends_[0], bytes.data(), bytes.size());
        return count > 0 ? QString(decoder_(QByteArrayView(bytes.data(), count))) : QString();
    }

private:
    std::array<int, 2> ends_{};
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

// The child leads a process group of its own, so that whatever it starts ends with it.
class TChild {
public:
    TChild(const TExecProcess& settings, const TPipe& output, const TPipe& errors) {
        std::vector<QByteArray> texts{QFile::encodeName(settings.Program)};
        for (const QString& argument : settings.Arguments)
            texts.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (settings.CaptureOutput)
            posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errors.WriteEnd(), STDERR_FILENO);
        if (HasNonBlankText(settings.CurrentDirectory))
            posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(settings.CurrentDirectory));
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

        const int error = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw Exception(Format("Cannot start '%s'. %s", settings.Program, SysErrorMessage(error)));
    }

    ~TChild() {
        if (pid_ == 0)
            return;
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // Empty while the child runs.
    std::optional<int> ExitCode() {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == 0)
            return std::nullopt;
        pid_ = 0;
        if (ended < 0)
            throw Exception(SysErrorMessage(errno));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = 0;
};

// Takes the whole lines off the front of the text.
std::optional<QString> TakeLines(QString& pending) {
    const qsizetype end = pending.lastIndexOf(u'\n');
    if (end < 0)
        return std::nullopt;
    QString lines = pending.left(end);
    pending.remove(0, end + 1);
    if (lines.endsWith(u'\r'))
        lines.chop(1);
    return lines;
}

}  // namespace

bool TExecProcess::RunProcess() {
    TPipe output;
    TPipe errors;
    TChild child(*this, output, errors);
    QString pendingOutput;
    TClock::time_point lastActivity = TClock::now();

    std::optional<int> exitCode;
    while (!exitCode) {
        std::array watched{output.Watch(), errors.Watch()};
        if (poll(watched.data(), watched.size(), kPollMilliseconds) > 0)
            lastActivity = TClock::now();
        // Asked before reading, so that nothing the child wrote before it ended is missed.
        exitCode = child.ExitCode();

        pendingOutput += output.ReadAvailable();
        if (const std::optional<QString> lines = TakeLines(pendingOutput); lines && OnOutputLine)
            OnOutputLine(*lines);
        if (const QString text = errors.ReadAvailable(); !text.isEmpty() && OnErrorText)
            OnErrorText(text);

        if (!exitCode && terminateCode_ != 0)
            exitCode = terminateCode_;
        if (!exitCode && TClock::now() - lastActivity > IdleTimeout)
            throw ETimeoutError();
    }
    if (!pendingOutput.isEmpty() && OnOutputLine)
        OnOutputLine(pendingOutput);
    ExitCode = *exitCode;
    return ExitCode == 0;
}
