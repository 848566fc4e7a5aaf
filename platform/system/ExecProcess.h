#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include <QStringList>

#include "platform/system/Exception.h"

class ETimeoutError : public Exception {
public:
    ETimeoutError() : Exception("Timeout error!") {}
};

// The system's description of a signal, such as "Killed" for 9.
QString SignalName(int number);

// Runs a program, without a shell and without input, and relays what it prints.
class TExecProcess {
public:
    using TTextHandler = std::function<void(const QString& text)>;

    // The name under which the program reads PassedText.
    static constexpr const char* kPassedTextName = "/dev/fd/3";
    // The name under which the program reaches PassedFolder.
    static constexpr const char* kPassedFolderName = "/dev/fd/4";

    QString Program;  // looked up on the PATH when it has no folder
    QStringList Arguments;
    QString CurrentDirectory;
    // Handed over in memory, as descriptor 3, so that nothing of it is left behind on the disk, whatever happens.
    QByteArray PassedText;
    // A folder, handed over as descriptor 4, which the program reaches whatever becomes of the names on the way to it;
    // -1 for none. It stays the caller's.
    int PassedFolder = -1;
    bool CaptureOutput = false;  // the error output is always captured
    TTextHandler OnOutputLine;   // one or more whole lines, without the last line end
    TTextHandler OnErrorText;    // piece by piece, as it comes
    std::chrono::milliseconds IdleTimeout = std::chrono::minutes(5);
    int ExitCode = 0;      // 128 plus the signal when one ended the program
    int Signal = 0;        // the signal that ended the program, or 0
    bool Started = false;  // whether the last run got as far as the program's start

    // True when the program ended with 0. Raises when it cannot be started, and ETimeoutError when it stays silent
    // for too long. Neither the program nor what it starts outlives the call, or the thread that made it, or this
    // process, even when that is killed.
    bool RunProcess();
    // From any thread, also before the run: ends the program and has it report that exit code, which must not be 0.
    void Terminate(int exitCode) { terminateCode_ = exitCode; }

private:
    std::atomic<int> terminateCode_ = 0;
};
