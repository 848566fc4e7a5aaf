#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
std::ostream& operator<<(std::ostream& out, const QString& text);

// EXPECT_THAT(text, HasText("part"))
MATCHER_P(HasText, part, "") {
    return arg.contains(part);
}

// The message of the exception that the action raises; empty when it raises none.
QString ErrorOf(const std::function<void()>& action);

// A folder that is removed with everything in it.
class TTempFolder {
public:
    QString Path() const { return folder_.path(); }
    QString operator/(const QString& name) const { return folder_.filePath(name); }
    // Every file below the folder, hidden ones too, by relative name and sorted.
    QStringList Files() const;

private:
    QTemporaryDir folder_;
};

QByteArray ReadFile(const QString& fileName);
void WriteFile(const QString& fileName, const QByteArray& content);
// Every file below the folder, hidden ones too, with what it holds.
std::map<QString, QByteArray> ContentOf(const TTempFolder& folder);

// A commit of three files into the folder: "a" is replaced, "b" is new and "c" goes.
void CommitThree(const QString& folder);

// Runs the work in a child that is killed at the step of the output file's fault injector with that number, counted
// from 1, or, for step 0, that kills itself once the work is done. False when the work ended before that step.
bool KilledAt(int step, const std::function<void()>& work);
// Runs the work in a child in which the write, rename or deletion of the run's record or journals with that number,
// counted from 1, fails with EIO (SetRecordFaultInjector). False when the work ended before that step.
bool FailedAtRecordStep(int step, const std::function<void()>& work);
// As KilledAt, at the check of a file's identity with that number (SetIdentityFaultInjector); answer, where given, is
// what the injector says before each other check, given its number.
bool KilledAtIdentityCheck(int step, const std::function<void()>& work, const std::function<int(int)>& answer = {});
// The kinds of calls that SaidFailingCallAt counts, which may be combined.
enum TFailingCalls : unsigned {
    kFileCalls = 1,     // that make, change or identify a file: openat, unlinkat, renameat, renameat2, linkat, mkdirat,
                        // write, name_to_handle_at
    kStatusCalls = 2,   // fstatat
    kLockCalls = 4,     // flock
    kListingCalls = 8,  // readdir
    kPathCalls = 16,    // readlink, readlinkat, by which a descriptor's path is read
    kFlagCalls = 32,    // fcntl
    kLookCalls = kStatusCalls | kPathCalls,  // that look at a file or at a descriptor's path
};
// Runs the work in a child in which the call with that number, counted from 1, of those of the kinds given fails with
// EIO. Returns what the work said, or nullopt when it made fewer calls.
std::optional<QStringList> SaidFailingCallAt(int step, const std::function<QStringList()>& work,
                                             unsigned calls = kFileCalls);
// The records and journals in the state folder of runs other than this process's.
QStringList FilesOfOtherRuns();
// Does the work as the user nobody, in a child, where the tests run as root, who may write a folder through its group
// or as others; else as this user. Fails the test where the work says that it failed.
void AsAnotherUser(const std::function<bool()>& work);

// The process may hold no more than that many descriptors while this lives.
class TDescriptorLimit {
public:
    explicit TDescriptorLimit(rlim_t count);
    ~TDescriptorLimit();
    TDescriptorLimit(const TDescriptorLimit&) = delete;
    TDescriptorLimit& operator=(const TDescriptorLimit&) = delete;

private:
    rlimit before_{};
};

// A file of the source tree, and a program that the build made.
QString SourcePath(const QString& relativeName);
QString ProgramPath(const QString& name);

struct TProgramResult {
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
};

TProgramResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// A child process that does its work, says a byte, and then goes on as a run under way does until it is let go, or for
// half a minute at most, so that a test that waits on it ends in any case. What the work should keep, it keeps in the
// child's copy of a variable of the test.
class THoldingChild {
public:
    explicit THoldingChild(const std::function<char()>& work);
    ~THoldingChild();
    THoldingChild(const THoldingChild&) = delete;
    THoldingChild& operator=(const THoldingChild&) = delete;

    // What the child said once its work was done; -1 when it said nothing.
    int Said();
    // Whether it still held on when let go.
    bool LetGo();

private:
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_ = 0;
};

// A program that runs beside the test, its output read into Result as it comes. Ended and waited for when it goes.
class TChildProgram {
public:
    // Environment: NAME=value texts added to this process's own.
    TChildProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                  const QStringList& environment = {});
    ~TChildProgram();
    TChildProgram(const TChildProgram&) = delete;

    pid_t Pid() const { return pid_; }
    // Reads what the program gives for at most the time; false once its outputs are closed.
    bool Read(int milliseconds);
    // Reads to the end of the outputs and waits for the program: false when that takes longer than the time. The
    // exit code is then in Result, -1 when a signal ended the program.
    bool Finish(int milliseconds = -1);

    TProgramResult Result;

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    QByteArray pending_;
};

// Points the home and settings folders to the given one and fixes the locale, so that no test sees the user's own.
void IsolateEnvironment(const TTempFolder& home);
