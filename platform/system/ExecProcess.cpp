#include "platform/system/ExecProcess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/StringFunx.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kPollMilliseconds = 50;

// What stands in the way before the program has started, naming it and the step.
[[noreturn]] void FailToStart(const QString& program, const char* step, int code) {
    throw Exception(Format("Cannot start '%s': %s. %s.", program, step, SysErrorMessage(code)));
}

// A pipe from the child, read as UTF-8.
class TPipe {
public:
    explicit TPipe(const QString& program) {
        if (pipe2(ends_.data(), O_CLOEXEC) != 0)
            FailToStart(program, "no pipe for its output can be made", errno);
        // A read that waits would wait for ever: the run holds the write end as long as the pipe.
        if (fcntl(ends_[0], F_SETFL, O_NONBLOCK) != 0) {
            const int code = errno;
            for (const int end : ends_)
                close(end);
            FailToStart(program, "its output cannot be read without waiting", code);
        }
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

// A descriptor that closes itself.
class TDescriptor {
public:
    TDescriptor() = default;  // none
    explicit TDescriptor(int descriptor) : descriptor_(descriptor) {
        if (descriptor_ < 0)
            throw Exception(SysErrorMessage(errno));
    }
    TDescriptor(TDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~TDescriptor() {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    TDescriptor& operator=(TDescriptor&&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

// A file in memory, which is gone with the last process that has it open.
TDescriptor MemoryFile(const QString& program, const QByteArray& text) {
    const int made = memfd_create("passed", MFD_CLOEXEC);
    if (made < 0)
        FailToStart(program, "its parameters cannot be written", errno);
    TDescriptor file(made);
    if (fchmod(file.Get(), 0600) != 0)
        FailToStart(program, "its parameters cannot be written", errno);
    for (qsizetype written = 0; written < text.size();) {
        const ssize_t count = write(file.Get(), text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR)
            FailToStart(program, "its parameters cannot be written", errno);
        written += std::max<ssize_t>(count, 0);
    }
    // Read from where it was written to, the program would find none.
    if (lseek(file.Get(), 0, SEEK_SET) != 0)
        FailToStart(program, "its parameters cannot be written", errno);
    return file;
}

// What the program is started with, made ready before the fork: after it, only calls that are safe in a child of a
// threaded process may be made.
struct TLaunch {
    QByteArray Path;
    std::vector<QByteArray> Texts;
    std::vector<char*> Argv;
    QByteArray Directory;
    std::array<int, 5> Descriptors{-1, -1, -1, -1, -1};  // what the program gets as 0 to 4
    int Report = -1;                                     // where the reason goes when the program cannot be started
};

constexpr int kReportDescriptor = 5;

void Report(int error) {
    [[maybe_unused]] const ssize_t ignored = write(kReportDescriptor, &error, sizeof error);
}

// Puts the launch's descriptors in their places and closes every other one.
void PlaceDescriptors(const TLaunch& launch) {
    constexpr int kAboveTargets = 10;
    std::array<int, 5> moved{};
    // The program would start without its input, output or parameters: the reason goes where the report would.
    const auto fail = [](int to) {
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = write(to, &error, sizeof error);
        _exit(127);
    };
    for (size_t i = 0; i < moved.size(); ++i) {
        moved[i] = launch.Descriptors[i] < 0 ? -1 : fcntl(launch.Descriptors[i], F_DUPFD_CLOEXEC, kAboveTargets);
        if (launch.Descriptors[i] >= 0 && moved[i] < 0)
            fail(launch.Report);
    }
    const int report = fcntl(launch.Report, F_DUPFD_CLOEXEC, kAboveTargets);
    if (report < 0)
        fail(launch.Report);
    for (size_t i = 0; i < moved.size(); ++i) {
        if (moved[i] >= 0 && dup2(moved[i], static_cast<int>(i)) < 0)
            fail(report);
        if (moved[i] < 0)
            close(static_cast<int>(i));
    }
    if (dup3(report, kReportDescriptor, O_CLOEXEC) < 0)
        fail(report);
    if (close_range(kReportDescriptor + 1, ~0U, 0) != 0) {
        for (int descriptor = kReportDescriptor + 1; descriptor < 65536; ++descriptor)
            close(descriptor);
    }
}

// The program gets no signal blocked, whatever the thread that started it blocks.
[[noreturn]] void StartProgram(const TLaunch& launch) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!launch.Directory.isEmpty() && chdir(launch.Directory.constData()) != 0)
        Report(errno);
    else
        execve(launch.Path.constData(), launch.Argv.data(), environ);
    Report(errno);
    _exit(127);
}

// Kills each child of the calling process, which has one thread. None of them has been collected, so none of their
// numbers can have passed to another process.
void KillChildren() {
    const int list = open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
    if (list < 0)
        return;
    std::array<char, 4096> text{};
    pid_t child = 0;
    for (ssize_t count = 0; (count = read(list, text.data(), text.size())) > 0;) {
        for (const char c : std::span(text.data(), static_cast<size_t>(count))) {
            if (c >= '0' && c <= '9') {
                child = child * 10 + (c - '0');
            } else if (child > 0) {
                kill(std::exchange(child, 0), SIGKILL);
            }
        }
    }
    if (child > 0)
        kill(child, SIGKILL);
    close(list);
}

// Ends the program's group, then every process that the watcher adopted, and collects them, as far as that ends in
// time. A process that left the group, with setsid for one, becomes the watcher's child when its parent has ended, so
// each round reaches one generation further down.
void EndGroup(pid_t program) {
    kill(-program, SIGKILL);
    for (int wait = 0; wait < 100; ++wait) {
        KillChildren();
        pid_t ended = 0;
        while ((ended = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        if (ended < 0)
            return;
        const timespec pause{.tv_sec = 0, .tv_nsec = 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

// Ends the watcher by the signal that ended the program, so that its parent learns which one it was, and without a
// core of the watcher's own.
[[noreturn]] void EndBySignal(int number) {
    prctl(PR_SET_DUMPABLE, 0);
    signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    _exit(128 + number);
}

// The first child: it starts the program in a group of its own, and ends that group and every other process that the
// program started when the program ends, when it is told to, and when the thread that started it dies, also by a kill
// that no handler sees. As their reaper it is the parent of each of them whose own parent has ended.
[[noreturn]] void Watch(const TLaunch& launch, pid_t parent) {
    sigset_t awaited;
    sigemptyset(&awaited);
    for (const int number : {SIGCHLD, SIGHUP, SIGTERM})
        sigaddset(&awaited, number);
    sigprocmask(SIG_BLOCK, &awaited, nullptr);
    signal(SIGCHLD, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (getppid() != parent)
        _exit(127);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    PlaceDescriptors(launch);

    const pid_t program = fork();
    if (program == 0)
        StartProgram(launch);
    if (program < 0) {
        Report(errno);
        _exit(127);
    }
    setpgid(program, program);
    for (int descriptor = 0; descriptor <= kReportDescriptor; ++descriptor)
        close(descriptor);

    siginfo_t ended{};
    for (;;) {
        siginfo_t info{};
        const int received = sigwaitinfo(&awaited, &info);
        if (received == SIGHUP || received == SIGTERM) {
            EndGroup(program);
            _exit(128 + SIGKILL);
        }
        // Seen without collecting it, so that its group cannot be another's before it has been ended.
        if (received == SIGCHLD && waitid(P_PID, program, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid != 0)
            break;
    }
    EndGroup(program);
    if (ended.si_code != CLD_EXITED)
        EndBySignal(ended.si_status);
    _exit(ended.si_status);
}

QByteArray FindProgram(const QString& program) {
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw Exception(Format("Cannot start '%s'. %s", program, SysErrorMessage(ENOENT)));
    return QFile::encodeName(path);
}

// The watcher of the program, and through it the program.
class TChild {
public:
    TChild(const TExecProcess& settings, const TPipe& output, const TPipe& errors) {
        TLaunch launch{.Path = FindProgram(settings.Program)};
        launch.Texts.push_back(QFile::encodeName(settings.Program));
        for (const QString& argument : settings.Arguments)
            launch.Texts.push_back(argument.toLocal8Bit());
        for (QByteArray& text : launch.Texts)
            launch.Argv.push_back(text.data());
        launch.Argv.push_back(nullptr);
        if (HasNonBlankText(settings.CurrentDirectory))
            launch.Directory = QFile::encodeName(settings.CurrentDirectory);

        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0)
            FailToStart(settings.Program, "'/dev/null' cannot be opened for its input", errno);
        const TDescriptor nothing(null);
        const TDescriptor passed =
            settings.PassedText.isNull() ? TDescriptor() : MemoryFile(settings.Program, settings.PassedText);
        launch.Descriptors = {nothing.Get(), settings.CaptureOutput ? output.WriteEnd() : nothing.Get(),
                              errors.WriteEnd(), passed.Get(), settings.PassedFolder};
        std::array<int, 2> report{};
        if (pipe2(report.data(), O_CLOEXEC) != 0)
            FailToStart(settings.Program, "no pipe for its start can be made", errno);
        const TDescriptor reportRead(report[0]);
        launch.Report = report[1];

        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0)
            Watch(launch, parent);
        const int forkError = errno;
        close(report[1]);
        if (pid_ < 0) {
            pid_ = 0;
            throw Exception(Format("Cannot start '%s'. %s", settings.Program, SysErrorMessage(forkError)));
        }
        // Ends when the program has started, or with the reason why it could not.
        int error = 0;
        ssize_t count = 0;
        while ((count = read(reportRead.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (count == sizeof error)
            throw Exception(Format("Cannot start '%s'. %s", settings.Program, SysErrorMessage(error)));
    }

    ~TChild() {
        if (pid_ == 0)
            return;
        kill(pid_, SIGTERM);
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
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        signal_ = WTERMSIG(status);
        return 128 + signal_;
    }
    // The signal that ended the program, or 0.
    int Signal() const { return signal_; }

private:
    pid_t pid_ = 0;
    int signal_ = 0;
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

QString SignalName(int number) {
    const char* description = sigdescr_np(number);
    return description ? QString::fromLatin1(description) : QStringLiteral("Unknown signal");
}

bool TExecProcess::RunProcess() {
    Started = false;
    TPipe output(Program);
    TPipe errors(Program);
    TChild child(*this, output, errors);
    Started = true;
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
    Signal = child.Signal();
    return ExitCode == 0;
}
