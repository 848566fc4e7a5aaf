#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QRegularExpression>

#include "engine/ExportEngineError.h"
#include "engine/ProgressMessages.h"
#include "engine/ProjectClasses.h"
#include "platform/db/FileRegister.h"
#include "platform/system/FormatSettings.h"
#include "writers/office/DeflatePool.h"

class TCoreDatabase;

// Runs one project, once, in threads of its own. The caller polls it, and reads the results after WaitFor. The
// database and the project must outlive it and stay untouched while it runs.
class TExportEngine {
public:
    // Stops a run that is still going.
    ~TExportEngine();

    TCoreDatabase* Database = nullptr;  // connected
    // Called in the engine's threads; a window wraps its handler with QueuedTo. May be empty.
    TProgressHandler OnProgress;

    // Returns at once. It reloads the database's lists, and raises before any thread starts when the run cannot begin.
    void Start(const TProjectInfo& project);
    void Abort();
    void WaitFor();
    bool IsRunning() const { return runningCount_ > 0; }
    bool IsTimedOut(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) const;
    // From Start to the end of its last thread, however long its end is waited for; so far while it runs.
    std::chrono::milliseconds Elapsed() const;

    const TProjectInfo& Project() const { return *project_; }
    size_t StartedCount() const { return startedCount_; }
    size_t SucceededCount() const { return succeededCount_; }
    // Of the started objects, those that a stop or a time-out ended.
    size_t StoppedCount() const { return stoppedCount_; }
    // Stop or a time-out was asked for.
    bool StopRequested() const { return stop_.stop_requested(); }
    // After WaitFor: a stop ended an object or kept one from beginning, or ended the utility or kept its dump from
    // taking its place. One that came once all that was done stopped nothing.
    bool Aborted() const;
    int ToolExitCode() const { return toolExitCode_; }
    // The signal that ended the external utility, or 0.
    int ToolSignal() const { return toolSignal_; }
    // What failed after the external utility had run, such as putting its dump in place; empty where nothing did.
    const QString& ToolFailure() const { return toolFailure_; }
    // Nothing was stopped and nothing failed, and there was something to export.
    bool Succeeded() const;

    // What the run found in its folders and left alone there, such as the hidden files of another user's export.
    const QStringList& Warnings() const { return warnings_; }
    // After WaitFor: what the run could not note of its own in the state folder, which the next run puts right.
    const QStringList& EndWarnings() const { return endWarnings_; }

    bool IsSingleFileMode() const;
    const QString& SingleFileName() const { return singleFileName_; }
    // With the date, when the project asks for it, and in the export folder unless the result names another: a date
    // template without the file name leaves out its folder as well.
    QString MakeExportFileName(const QString& name) const;

private:
    friend class TExportThread;
    friend class TExportExternalAppThread;

    // The index of the next object that nobody has taken.
    std::optional<size_t> GetNextObject();
    void IncStarted() { ++startedCount_; }
    void IncSucceeded() { ++succeededCount_; }
    void DecSucceeded() { --succeededCount_; }
    void IncStopped() { ++stoppedCount_; }
    void Post(const TProgressMessage& message) const;
    // The files that objects of this run have completed, by the key that the run knows them by (FolderAsOpened.h).
    bool HasWritten(const QString& fileKey) const;
    void AddWritten(const QString& fileKey);
    // The objects that have made their sheet or table in the file of that key, of a format that holds one for each
    // object in a file, in the order in which they made it.
    std::vector<size_t> TablesMadeIn(const QString& fileKey) const;
    void AddMadeTable(const QString& fileKey, size_t objectIndex);
    // The names that each object of the run gives its files, by object: the key of its one file, where it names that,
    // and whether it may split that into further parts, or else the patterns of every file that it may write, under the
    // paths that their folders had when opened.
    struct TObjectFileNames {
        std::vector<QRegularExpression> Patterns;
        QString FileKey;
        // The keys of the files that go with its file, such as the memo file of a table, whether it writes them or not.
        std::vector<QString> Beside;
        bool Splits = false;
    };
    // An object before the one at hand in the project that has a file of that one's for its own.
    struct TEarlierClaim {
        enum class TKind {
            File,    // the file that it names
            Part,    // a further part that its split may give its file
            Beside,  // a file that goes with its file or with one of its parts
        };
        size_t ObjectIndex = 0;
        TKind Kind = TKind::File;
        int FileNumber = 1;       // of its file or part that the name is, or goes with
        int OwnBesideIndex = -1;  // where the name is not that of the file at hand but one that goes with it
    };
    // Whether a file from before that an object would take for one of its own bears a name that another object of the
    // run writes: that of its one file, where no earlier object's split may give a part that name, one that goes with
    // that file, or one that the names of an earlier object may take while it has not completed. The names are made
    // once a run, by the first worker that asks.
    bool IsNamedByAnotherObject(size_t objectIndex, const QString& nameAsOpened, const QString& fileKey,
                                const std::function<std::vector<TObjectFileNames>()>& makeNames);
    void NoteCompleted(size_t objectIndex);
    // Makes the names of every object's files, where they are not made yet.
    void NameObjectFiles(const std::function<std::vector<TObjectFileNames>()>& makeNames);
    // Waits until every object before this one in the project whose names may take that one has ended, so that the
    // name is the earlier one's where it writes it, whichever worker comes first; false once the run is stopped. The
    // objects are taken in that order, so each earlier one is at work by then, and waits for nothing of this one.
    bool WaitForEarlierObjectsOfName(size_t objectIndex, const QString& nameAsOpened, std::stop_token stop,
                                     const std::function<std::vector<TObjectFileNames>()>& makeNames);
    // The first object before this one in the project that names the file of this one's of that number (1 for the
    // file that it names, from 2 on a further part of its split), or one that goes with it, or whose split may give a
    // part of its own file that name, or that has it go with its file or a part. The names as they were made decide,
    // whichever worker comes first; the objects of a format that adds to its file share the name that they give it.
    std::optional<TEarlierClaim> EarlierClaim(size_t objectIndex, int fileNumber, bool sharesName,
                                              const std::function<std::vector<TObjectFileNames>()>& makeNames);
    // The same of a file by its key among the names given.
    static std::optional<TEarlierClaim> ClaimOf(const std::vector<TObjectFileNames>& names, size_t objectIndex,
                                                const QString& fileKey, bool sharesName);
    // A file that an object at hand writes is that worker's until the object ends: false while another worker has it.
    bool TryTake(const QString& fileKey);
    // For a format that adds to its file: takes it once every earlier object that names the same file has ended and no
    // other worker has it, so that they add to it in the project's order; false once the run is stopped. The objects
    // are taken in that order, so each earlier one is at work by then, and waits for nothing of this one.
    bool TakeInTurn(size_t objectIndex, const QString& fileKey, std::stop_token stop,
                    const std::function<std::vector<TObjectFileNames>()>& makeNames);
    void Release(const std::vector<QString>& fileKeys);
    // Whatever became of the object: an object of the same file after it may take its turn.
    void NoteEnded(size_t objectIndex);

    // Under namesMutex_: the names, made by the first worker that asks.
    const std::vector<TObjectFileNames>& NamesOf(const std::function<std::vector<TObjectFileNames>()>& makeNames);
    // The objects before this one in the project whose names pass the test.
    std::vector<size_t> EarlierObjects(size_t objectIndex,
                                       const std::function<std::vector<TObjectFileNames>()>& makeNames,
                                       const std::function<bool(const TObjectFileNames&)>& test);
    // Waits until each of the objects has ended and then, where given, says true, under the lock of the files taken;
    // false once the run is stopped.
    bool WaitUntilEnded(const std::vector<size_t>& objects, std::stop_token stop,
                        const std::function<bool()>& then = {});

    void RecoverFolders();
    void PrepareSingleFile();
    void RefreshLists();
    size_t WorkerCount() const;
    template <typename Thread>
    void StartThread();
    void EndThread();

    const TProjectInfo* project_ = nullptr;
    QDateTime startTime_;
    std::chrono::steady_clock::time_point startTick_;
    std::atomic<std::chrono::steady_clock::rep> endTick_ = 0;  // since the clock's epoch; 0 until the run has ended
    QString singleFileName_;
    QStringList warnings_;
    QStringList endWarnings_;
    TFileRegister blobFiles_;
    TDeflatePool deflatePool_;           // of the office files of every worker
    mutable std::mutex writtenMutex_;    // over the files and tables below and the objects that have ended
    std::condition_variable_any turns_;  // a file was released or an object ended
    std::set<QString> writtenFiles_;
    std::set<QString> takenFiles_;
    std::multimap<QString, size_t> madeTables_;
    std::vector<bool> ended_;
    std::mutex namesMutex_;  // over the two below
    std::optional<std::vector<TObjectFileNames>> objectFileNames_;
    std::vector<bool> completed_;
    std::vector<std::thread> threads_;
    std::stop_source stop_;
    std::atomic<size_t> nextObjectIndex_ = 0;
    std::atomic<size_t> runningCount_ = 0;
    std::atomic<size_t> startedCount_ = 0;
    std::atomic<size_t> succeededCount_ = 0;
    std::atomic<size_t> stoppedCount_ = 0;
    std::atomic<int> toolExitCode_ = 0;
    std::atomic<int> toolSignal_ = 0;
    std::atomic<bool> toolStopped_ = false;
    QString toolFailure_;  // written by the utility's thread, read once it has ended
};

// Fills a date and time pattern that may also hold "{file_name}" (with its folder) and "{file_ext}". Where the locale
// separates the parts of a date as a path does its folders, they are separated by "-".
QString ApplyFileNameDateTemplate(const QString& nameTemplate, const QString& fileName, const QDateTime& moment,
                                  const TFormatSettings& settings = FormatSettings());
