#pragma once

#include <chrono>
#include <memory>
#include <stop_token>
#include <vector>

#include "engine/ExportEngine.h"
#include "engine/ProgressMessages.h"

class ISingleFileWritable;
class TCountBeside;
class TCoreDatabase;
class TCoreDataWriter;
class TDataSet;
class TNamedLock;
class TOpenFolder;
struct TExportedObjectInfo;

// One worker of a run, with a writer and a connection of its own. It takes objects from the engine until none is left
// or it is stopped; a failure ends only the object at hand.
class TExportThread {
public:
    explicit TExportThread(TExportEngine& engine);
    ~TExportThread();

    void Execute(std::stop_token stop);

private:
    void ExportObject();
    bool ConnectCountSession();
    void ExportBesideCount();
    bool TakeCount(bool wait);
    bool MayTellRows(std::chrono::steady_clock::time_point now);
    void NoteWrittenFiles();
    void ConfigureWriter();
    void LockOutputFile();
    bool AddsToFile() const;
    // Takes the file for the object at hand: false while another worker of the run has it, which is never waited for.
    bool TakeName(const QString& name);
    // Each file that the writer begins, by the name that the run knows it by, checked against what the other objects
    // of the run write and wrote.
    void TakeFile(const QString& fileName, const QString& name);
    bool TakeEarlierFile(const QString& name);
    // Fails the object where an object before it in the project has the object's file of that number (1 for the file
    // that it names, from 2 on a further part) for its own.
    void RefuseClaimedFile(const QString& fileName, int fileNumber, bool sharesName);
    // Of a BLOB file whose name the template of an earlier object in the project may give: waits for that object.
    void WaitForEarlierObjectsOfName(const QString& fileName, const TOpenFolder& folder);
    // Fails the object where an earlier object of the run has made its sheet or table in the file.
    void RefuseMadeTable();
    std::vector<TExportEngine::TObjectFileNames> NameObjectFiles();
    void RemoveEarlierFiles(const TDataSet* opened = nullptr);
    void CheckColumnCount(const TDataSet* opened);
    void Connect();
    int64_t GetRecordCount(TCoreDatabase& database, const QString& sql) const;
    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) const;
    std::unique_ptr<TDataSet> CreateDataSet(TCoreDatabase& database, const QString& sql) const;
    std::unique_ptr<TDataSet> CreateDataSet(TCoreDatabase& database, const QString& sql,
                                            const TExportedObjectInfo& object) const;
    std::unique_ptr<TDataSet> OpenDataSet(const QString& sql) const;
    bool WriteRecords(TDataSet& dataSet);
    void EndSingleFile();

    const TExportedObjectInfo& CurrentObject() const;
    void Post(TExportStatus status, int64_t count = 0, const QString& text = {});
    void PostProgress(bool force, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

    TExportEngine& engine_;
    std::stop_token stop_;
    std::unique_ptr<TCoreDatabase> connection_;
    std::unique_ptr<TCoreDatabase> countConnection_;  // where the count runs beside the rows
    std::unique_ptr<TCountBeside> count_;             // under way beside the rows
    std::unique_ptr<TNamedLock> fileLock_;
    QString lockedFile_;                 // as the object names it
    QString lockedFileName_;             // its key when it was locked
    std::vector<QString> objectFiles_;   // by the keys that the run knows them by, taken for the object at hand
    std::vector<QString> writtenFiles_;  // of those the files that it writes
    std::unique_ptr<TCoreDataWriter> writer_;
    ISingleFileWritable* singleFile_ = nullptr;  // set once that file is begun
    QString singleFileName_;                     // as the writer named it
    std::vector<size_t> objectsInSingleFile_;
    std::vector<size_t> emptyObjects_;  // of a single-file run, completed without rows
    // Of a single-file run, posted once that file is in place, in the order in which their objects ended.
    std::vector<TProgressMessage> outcomesInSingleFile_;

    size_t objectIndex_ = 0;
    int64_t recordCount_ = -1;
    int64_t recordsDone_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastProgress_;
};
