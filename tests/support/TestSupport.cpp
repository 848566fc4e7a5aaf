/*
 * Gives the tests their files, child processes and controlled failures. Several helpers fork,
 * install a fault that strikes at a numbered step, and report through the exit status whether that
 * step was reached, so a caller can raise the number until the work gets through. Others start
 * real programs with pipes, limit descriptors or hold a child at a known point.
 */
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/Exception.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}

std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

// Empty when nothing was thrown; an exception not derived from std::exception passes through.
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
    // Hidden files are listed too, so leftovers of a commit show up in comparisons. The sort below
    // is needed because the iterator promises no order.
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

std::map<QString, QByteArray> ContentOf(const TTempFolder& folder) {
    std::map<QString, QByteArray> content;
    for (const QString& name : folder.Files())
        content[name] = ReadFile(folder / name);
    return content;
}

// Both files are fully written before the single CommitAll, which takes them together with the
// path of c.
void CommitThree(const QString& folder) {
    std::vector<std::unique_ptr<TOutputFile>> files;
    for (const char* name : {"a", "b"}) {
        files.push_back(std::make_unique<TOutputFile>(folder + u'/' + name));
        files.back()->Write(std::string("new ") + name);
    }
    TOutputFile::CommitAll(files, {folder + "/c"});
}

// True when the child was killed, false when the work ended before the given step. With step 0 the
// count, which starts at 1, never matches, and the child is killed after the work has finished.
// SIGKILL leaves no chance for destructors or handlers to tidy up.
bool KilledAt(int step, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        int steps = 0;
        TOutputFile::SetFaultInjector([&] {
            if (++steps == step)
                raise(SIGKILL);
            return 0;
        });
        work();
        if (step == 0)
            raise(SIGKILL);
        // Skips the exit handlers and buffered output that the child inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A crash by another signal or a nonzero exit is a test failure, not just a false result.
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Here the step fails with EIO and the work carries on. Status 3 says that fewer calls were made
// than the step asks for: with two calls, steps 1 and 2 give true and step 3 gives false.
bool FailedAtRecordStep(int step, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        int calls = 0;
        SetRecordFaultInjector([&] { return ++calls == step ? EIO : 0; });
        work();
        _exit(calls >= step ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "The child ended with the status " << status;
        return false;
    }
    return WEXITSTATUS(status) != 3;
}

// Works like KilledAt, but counts identity checks. Until the kill, answer may decide the result of
// each check from its number; without it each check gets 0.
bool KilledAtIdentityCheck(int step, const std::function<void()>& work, const std::function<int(int)>& answer) {
    const pid_t child = fork();
    if (child == 0) {
        int checks = 0;
        SetIdentityFaultInjector([&] {
            if (++checks == step)
                raise(SIGKILL);
            return answer ? answer(checks) : 0;
        });
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

namespace failing_calls {
// These are the counters that the replaced library calls consult; the types must match their
// definitions.
extern std::atomic<int> failing;
extern std::atomic<int> made;
extern std::atomic<unsigned> kinds;
}  // namespace failing_calls

// Gives the messages of the work whose numbered call failed, and nothing when fewer calls were
// made or the child ended badly. The latter also fails the test.
std::optional<QStringList> SaidFailingCallAt(int step, const std::function<QStringList()>& work, unsigned calls) {
    int said[2];
    // Close-on-exec keeps a program started by the work from holding the write end open and
    // delaying the end of file.
    EXPECT_EQ(pipe2(said, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(said[0]);
        failing_calls::made = 0;
        failing_calls::kinds = calls;
        // Set last, since a nonzero value switches the counting on.
        failing_calls::failing = step;
        const QStringList messages = work();
        // Switched off before reporting, because the write below goes through the counted calls
        // too. The number of calls made stays as it was.
        failing_calls::failing = 0;
        const QByteArray text = messages.join(u'\n').toUtf8();
        // A pipe may take only part of the text at a time.
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t written = write(said[1], text.constData() + done, size_t(text.size() - done));
            if (written <= 0)
                _exit(4);
            done += written;
        }
        _exit(failing_calls::made >= step ? 0 : 3);
    }
    // While the parent held this end open, its read would never see the end of file.
    close(said[1]);
    QByteArray text;
    char buffer[4096];
    // Read to the end before waiting for the child: a text larger than the pipe would block the
    // child, and it would never exit.
    for (ssize_t count; (count = read(said[0], buffer, sizeof buffer)) != 0;) {
        if (count > 0)
            text.append(buffer, count);
        else if (errno != EINTR)
            break;
    }
    close(said[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
        ADD_FAILURE() << "The child ended with the status " << status;
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == 3)
        return std::nullopt;
    // Splitting an empty text would give one empty message instead of none.
    return text.isEmpty() ? QStringList() : QString::fromUtf8(text).split(u'\n');
}

QStringList FilesOfOtherRuns() {
    // The lookahead drops names that start with this run's id and a dot or hyphen. For an id 12,
    // 12.x and 12-x go, but 123.x stays.
    return QDir(state_folder::Path() + "/runs")
        .entryList(QDir::Files | QDir::Hidden)
        .filter(QRegularExpression("^(?!" + QRegularExpression::escape(hidden_files::ThisRunId()) + "[.-])"));
}

void AsAnotherUser(const std::function<bool()>& work) {
    if (geteuid() != 0) {
        ASSERT_TRUE(work()) << "not run by root: this user does it";
        return;
    }
    const uid_t nobody = 65534;
    const pid_t child = fork();
    // The group changes first; once the user is no longer root, setgid would be refused.
    if (child == 0)
        _exit(setgid(nobody) == 0 && setuid(nobody) == 0 && work() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TDescriptorLimit::TDescriptorLimit(rlim_t count) {
    EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &before_), 0);
    rlimit few = before_;
    // Only the soft limit moves. The hard one stays, so the destructor can raise the soft limit
    // again without privileges.
    few.rlim_cur = count;
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
}

TDescriptorLimit::~TDescriptorLimit() {
    setrlimit(RLIMIT_NOFILE, &before_);
}

QString SourcePath(const QString& relativeName) {
    // The macro has to be a string literal, as it is joined to the slash at compile time.
    return SOURCE_FOLDER "/" + relativeName;
}

QString ProgramPath(const QString& name) {
    return PROGRAM_FOLDER "/" + name;
}

namespace {

// Both ends close on exec; the child gets its own end through a file action.
std::pair<int, int> NewPipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw Exception(QString("pipe: ") + strerror(errno));
    return {ends[0], ends[1]};
}

// The end becomes -1, which marks it as closed, so a second call does nothing and cannot close a
// reused number.
void CloseEnd(int& end) {
    if (end >= 0)
        close(std::exchange(end, -1));
}

}  // namespace

// Started with posix_spawn rather than QProcess: QProcess lets the child run in the parent's memory until it starts
// the program, and what the child calls there disturbs the thread sanitizer's view of the parent, which then reports
// races on data that a mutex guards.
TChildProgram::TChildProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                             const QStringList& environment)
    : pending_(input) {
    // A program that stops reading its input makes a write fail rather than end this process; the program itself
    // starts with the default.
    static const bool kIgnoresBrokenPipes = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    // The static is there for its initialiser, which sets the signal once per process.
    Q_UNUSED(kIgnoresBrokenPipes);

    // The texts are all collected before pointers into them are taken; a later push_back could
    // leave argv pointing at moved data. The environment below follows the same order.
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    for (const QString& variable : environment)
        variables.push_back(QFile::encodeName(variable));
    // Compares names up to and including the equals sign: a given HOME=/x compares five
    // characters, so HOMEPAGE=y does not match. Each given entry must contain the sign, otherwise
    // the length is 0 and everything matches.
    const auto isGiven = [&](const char* variable) {
        return std::ranges::any_of(environment, [&](const QString& given) {
            return std::strncmp(variable, given.toLocal8Bit().constData(), given.indexOf(u'=') + 1) == 0;
        });
    };
    for (char** variable = environ; *variable; ++variable) {
        if (!isGiven(*variable))
            variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so the child needs the default put back
    // explicitly.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    int childInput, childOutput, childErrors;
    std::tie(childInput, input_) = NewPipe();
    std::tie(output_, childOutput) = NewPipe();
    std::tie(errors_, childErrors) = NewPipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates do not inherit close-on-exec, so the three standard descriptors survive while
    // the original ends close.
    posix_spawn_file_actions_adddup2(&actions, childInput, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, childOutput, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, childErrors, STDERR_FILENO);
    const int error = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // If the parent kept the child's output ends, reading would never reach the end of file.
    for (const int end : {childInput, childOutput, childErrors})
        close(end);
    // The spawn call returns its error instead of setting errno. The pipes are closed here because
    // no destructor runs for an object whose constructor throws.
    if (error != 0) {
        pid_ = -1;
        for (int* end : {&input_, &output_, &errors_})
            CloseEnd(*end);
        throw Exception(program + ": " + strerror(error));
    }
    // With nothing to send, the child sees the end of its input at once.
    if (pending_.isEmpty())
        CloseEnd(input_);
}

TChildProgram::~TChildProgram() {
    for (int* end : {&input_, &output_, &errors_})
        CloseEnd(*end);
    // Finish sets pid_ to -1 after reaping, so only a child not yet waited for is killed. The wait
    // keeps it from remaining as a zombie.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// Does one round of polling. False means that both outputs are closed; true also covers a timeout
// or an interrupted wait, so the caller has to watch the time itself.
bool TChildProgram::Read(int milliseconds) {
    std::vector<pollfd> waits;
    if (input_ >= 0)
        waits.push_back({input_, POLLOUT, 0});
    for (const int end : {output_, errors_}) {
        if (end >= 0)
            waits.push_back({end, POLLIN, 0});
    }
    if (output_ < 0 && errors_ < 0)
        return false;
    if (poll(waits.data(), waits.size(), milliseconds) < 0 && errno != EINTR)
        throw Exception(QString("poll: ") + strerror(errno));
    for (const pollfd& ready : waits) {
        // Hang-ups and errors are reported unasked, and they also lead to the read or write below,
        // which then closes the end.
        if (ready.revents == 0)
            continue;
        if (ready.fd == input_) {
            const ssize_t count = write(input_, pending_.constData(), pending_.size());
            if (count > 0)
                pending_.remove(0, count);
            // If the program no longer reads, the rest of the input is dropped.
            if (count < 0 || pending_.isEmpty())
                CloseEnd(input_);
            continue;
        }
        int& end = ready.fd == output_ ? output_ : errors_;
        char buffer[65536];
        const ssize_t count = read(end, buffer, sizeof buffer);
        if (count > 0)
            (&end == &output_ ? Result.Output : Result.Errors).append(buffer, count);
        else if (count == 0 || errno != EINTR)
            CloseEnd(end);
    }
    return true;
}

// Drains both outputs first and then waits for the exit. A negative limit means no limit. False
// means that time ran out; the child keeps running and Finish may be called again.
bool TChildProgram::Finish(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const auto left = [&] {
        if (milliseconds < 0)
            return -1;
        const auto rest =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Kept at 0 or above, since a negative time would make poll wait forever.
        return std::max(0, static_cast<int>(rest.count()));
    };
    while (Read(left())) {
        if (left() == 0)
            return false;
    }
    int status = 0;
    for (;;) {
        // The program may close its outputs and still run. As waitpid takes no time limit, a
        // limited wait asks without blocking and sleeps briefly between tries.
        const pid_t ended = waitpid(pid_, &status, milliseconds < 0 ? 0 : WNOHANG);
        if (ended == pid_)
            break;
        if (ended < 0 && errno != EINTR)
            throw Exception(QString("waitpid: ") + strerror(errno));
        if (ended == 0) {
            if (left() == 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    pid_ = -1;
    // A program ended by a signal has no exit code and gets -1.
    Result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

TProgramResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input) {
    TChildProgram child(program, arguments, input);
    child.Finish();
    return child.Result;
}

void IsolateEnvironment(const TTempFolder& home) {
    qputenv("HOME", QFile::encodeName(home.Path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.Path()));
    qputenv("LC_ALL", "C.UTF-8");
    // Removed rather than redirected, so that lookups fall back to the defaults below the new
    // HOME, and LANGUAGE cannot change the language of messages.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "LANGUAGE",
                             "ORACLE_HOME", "TNS_ADMIN"})
        qunsetenv(name);
}

// The child does its work, sends the resulting byte and then blocks until LetGo, so whatever the
// work holds stays held meanwhile.
THoldingChild::THoldingChild(const std::function<char()>& work) {
    EXPECT_EQ(pipe(ready_), 0);
    EXPECT_EQ(pipe(done_), 0);
    pid_ = fork();
    if (pid_ == 0) {
        // Ends the child by a signal after 30 seconds if it is never let go.
        alarm(30);
        char byte = work();
        (void)!write(ready_[1], &byte, 1);
        (void)!read(done_[0], &byte, 1);
        _exit(0);
    }
}

THoldingChild::~THoldingChild() {
    LetGo();
    for (const int end : {ready_[0], ready_[1], done_[0], done_[1]})
        close(end);
}

// Waits for the byte that the work returned in the child, by which time the work is done.
int THoldingChild::Said() {
    char byte = 0;
    return read(ready_[0], &byte, 1) == 1 ? byte : -1;
}

// True when the child exited by itself, false when a signal ended it or it was already let go. The
// exchange below clears pid_, so the destructor's call after an explicit one does nothing.
bool THoldingChild::LetGo() {
    if (pid_ <= 0)
        return false;
    const char byte = 0;
    (void)!write(done_[1], &byte, 1);
    int status = 0;
    waitpid(std::exchange(pid_, 0), &status, 0);
    return WIFEXITED(status);
}
