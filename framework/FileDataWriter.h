#pragma once

#include <memory>

#include "framework/CoreDataWriter.h"
#include "platform/system/OutputFile.h"

// NAME.ext for 1, and NAME_2.ext, NAME_3.ext, ... for the further parts of a split file of that name, in its folder.
QString NumberedFileName(const QString& fileName, int number);
// The number, from 2 on, of the part of a split file of the first name that the second name is; 0 where it is none.
int SplitPartNumber(const QString& fileName, const QString& name);

// The base of the formats that write rows into a file named by their settings' IFileWritable part. It splits the
// output, applies the rule for existing files, and commits or takes back all files of an object together. For each
// file a format sees
//
//     BeginFile  BeginTable  WriteRow...  EndTable  EndFile
//
// and only in a single-file run more than one table. After a failure it just sees the next BeginFile or BeginTable,
// which must therefore start afresh.
class TFileDataWriter : public TCoreDataWriter {
public:
    void Close() final;
    void Rollback() noexcept final;
    // Whether the format takes over the content of an existing file that may not be deleted, instead of failing.
    virtual bool AddsToExistingFile() const { return false; }
    // Deletes the file that the settings name, and the files that belong to it, as an object without rows does where
    // existing files may be deleted: it writes none, and none from before may look like its own. That takes the further
    // parts of a file that the object could have split, too, but not those of the one file of a run.
    void RemoveExistingFiles(bool ofRun = false);
    // The names of the further files that a file of that name may have, whether this writer makes them or not. Those
    // from before go with that file, so that it is never read together with a companion of another run.
    virtual QStringList CompanionFileNames([[maybe_unused]] const QString& fileName) const { return {}; }
    // Of a format that holds a sheet or table for each object in a file: whether the two names give the same one.
    virtual bool IsSameTable([[maybe_unused]] const QString& name, [[maybe_unused]] const QString& other) const {
        return false;
    }

protected:
    virtual void BeginFile() {}
    virtual void BeginTable() {}
    virtual void WriteRow(TRow row) = 0;
    virtual void EndTable() {}
    virtual void EndFile() {}
    // The table at hand failed or was stopped: its files are about to be removed or, in a single-file run, Out() is
    // about to be cut back to where the table began.
    virtual void DiscardTable() noexcept {}
    TOutputFile& Out() { return *out_; }
    // The name of Out() without its folder and extension.
    QString Title() const;
    // Out() will replace a file whose content the format has to carry over.
    bool IsAddingToExistingFile() const { return adding_; }
    // A further file that stands or falls with Out(), such as a schema or a memo file. It is valid until EndFile
    // returns.
    TOutputFile& CreateCompanionFile(const QString& fileName);

    void BeginSharedFile();
    void EndSharedFile();

private:
    void DoOpen() final;
    void DoWriteRecord(TRow row) final;

    const IFileWritable& FileSettings();
    void StartFile();
    void FinishFile();
    void CommitFiles();
    // The files from before of the parts after the given one, with their companions: they would be read as parts of the
    // new file. Where files may not be deleted, the first one fails the object. None for a format that does not split,
    // or for the one file of a run.
    QStringList EarlierParts(int lastNumber, const TOpenFolder& folder);

    std::vector<std::unique_ptr<TOutputFile>> files_;
    QStringList earlierCompanions_;  // to be deleted with the commit, unless a file of files_ replaces them
    TOutputFile* out_ = nullptr;
    size_t firstOpenFile_ = 0;
    int fileNumber_ = 0;
    int64_t recordsPerFile_ = 0;  // 0 for all in one
    int64_t recordsInFile_ = 0;
    bool adding_ = false;
    bool singleFile_ = false;
    bool hasCompletedTable_ = false;
    int64_t tableStart_ = 0;
};

// The base of the formats that can also hold all objects of a run.
class TSingleFileDataWriter : public TFileDataWriter, public ISingleFileWritable {
public:
    void BeginSingleFile() final { BeginSharedFile(); }
    void EndSingleFile() final { EndSharedFile(); }
};
