#include "framework/FileDataWriter.h"

#include <algorithm>
#include <utility>

#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>

#include "framework/FolderAsOpened.h"
#include "platform/system/FileCommit.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// The files of an object that share a folder go through one opening of it.
std::unique_ptr<TOutputFile> NewFile(const std::vector<std::unique_ptr<TOutputFile>>& files, const QString& fileName) {
    const auto beside = std::ranges::find_if(
        files, [&](const auto& file) { return ExtractFilePath(file->FileName()) == ExtractFilePath(fileName); });
    return std::make_unique<TOutputFile>(fileName, TFileAccess::Default,
                                         beside == files.end() ? nullptr : (*beside)->Folder());
}

// The numbers from 2 on of the parts of that name in its folder, in their order, also past a number that is missing.
std::vector<int> PartNumbers(const TOpenFolder& folder, const QString& fileName) {
    std::vector<int> numbers;
    ReadOpenFolder(folder, [&](const QString& name) {
        if (const int number = SplitPartNumber(ExtractFileName(fileName), name))
            numbers.push_back(number);
    });
    std::ranges::sort(numbers);
    return numbers;
}

}  // namespace

QString NumberedFileName(const QString& fileName, int number) {
    return number == 1 ? fileName : ChangeFileExt(fileName, u'_' + QString::number(number) + ExtractFileExt(fileName));
}

int SplitPartNumber(const QString& fileName, const QString& name) {
    const QString title = ChangeFileExt(fileName, "_");
    const QString ext = ExtractFileExt(fileName);
    if (name.size() <= title.size() + ext.size() || !name.startsWith(title) || !name.endsWith(ext))
        return 0;
    bool isNumber = false;
    const int number = QStringView(name).sliced(title.size(), name.size() - title.size() - ext.size()).toInt(&isNumber);
    // Only as the part's name writes it: no sign, no leading zero.
    return isNumber && number > 1 && NumberedFileName(fileName, number) == name ? number : 0;
}

void TFileDataWriter::DoOpen() {
    const auto* split = dynamic_cast<const IMultipleFileWritable*>(&Properties());
    recordsPerFile_ = !singleFile_ && split && split->UseMultipleFiles ? std::max(split->RecordsPerFile, 0) : 0;
    recordsInFile_ = 0;
    if (!singleFile_) {
        fileNumber_ = 0;
        StartFile();
    }
    tableStart_ = Out().Size();
    BeginTable();
}

void TFileDataWriter::DoWriteRecord(TRow row) {
    if (recordsPerFile_ > 0 && recordsInFile_ == recordsPerFile_) {
        EndTable();
        FinishFile();
        StartFile();
        BeginTable();
        recordsInFile_ = 0;
    }
    ++recordsInFile_;
    WriteRow(row);
}

void TFileDataWriter::Close() {
    EndTable();
    if (singleFile_) {
        hasCompletedTable_ = true;
    } else {
        FinishFile();
        CommitFiles();
    }
}

void TFileDataWriter::Rollback() noexcept {
    DiscardTable();
    if (singleFile_) {
        Out().Truncate(tableStart_);
    } else {
        files_.clear();
        earlierCompanions_.clear();
    }
}

void TFileDataWriter::RemoveExistingFiles(bool ofRun) {
    const QString fileName = FileSettings().FileName;
    RefuseHiddenName(fileName);
    const std::shared_ptr<const TOpenFolder> folder = TOpenFolder::Open(ExtractFilePath(fileName), false);
    if (!folder)
        return;
    QStringList names;
    for (const QString& name : QStringList{fileName} + CompanionFileNames(fileName)) {
        if (IsFileIn(*folder, name))
            names << name;
    }
    if (!ofRun)
        names += EarlierParts(1, *folder);
    TOutputFile::CommitAll([&](const TPendingFileHandler& onFile) {
        for (const QString& name : names)
            onFile({name, {}, folder});
    });
}

void TFileDataWriter::BeginSharedFile() {
    singleFile_ = true;
    hasCompletedTable_ = false;
    fileNumber_ = 0;
    try {
        StartFile();
    } catch (...) {
        singleFile_ = false;
        files_.clear();
        earlierCompanions_.clear();
        throw;
    }
}

void TFileDataWriter::EndSharedFile() {
    const auto end = qScopeGuard([this] {
        singleFile_ = false;
        files_.clear();
        earlierCompanions_.clear();
    });
    if (hasCompletedTable_) {
        FinishFile();
        CommitFiles();
    }
}

QString TFileDataWriter::Title() const {
    return ChangeFileExt(ExtractFileName(out_->FileName()), "");
}

TOutputFile& TFileDataWriter::CreateCompanionFile(const QString& fileName) {
    if (fileName == Out().FileName())
        throw EDataWriterError("The name '" + fileName + "' is needed for a second file. Choose another extension.");
    TOutputFile& file = *files_.emplace_back(NewFile(files_, fileName));
    if (!FileSettings().DropExistingFile && EntryIn(*file.Folder(), fileName, true))
        RefuseExistingFile(fileName);
    return file;
}

const IFileWritable& TFileDataWriter::FileSettings() {
    return dynamic_cast<const IFileWritable&>(Properties());
}

void TFileDataWriter::StartFile() {
    const QString fileName = NumberedFileName(FileSettings().FileName, ++fileNumber_);
    firstOpenFile_ = files_.size();
    out_ = files_.emplace_back(NewFile(files_, fileName)).get();
    // What lies there is looked at in the folder that the file is written into.
    const TOpenFolder& folder = *out_->Folder();
    adding_ = !FileSettings().DropExistingFile && IsFileIn(folder, fileName);
    if (adding_ && !AddsToExistingFile())
        RefuseExistingFile(fileName);
    for (const QString& companion : CompanionFileNames(fileName)) {
        if (!IsFileIn(folder, companion))
            continue;
        if (!FileSettings().DropExistingFile)
            RefuseExistingFile(companion);
        earlierCompanions_ << companion;
    }
    BeginFile();
    ReportFile(fileName, folder);
}

void TFileDataWriter::FinishFile() {
    EndFile();
    for (size_t i = firstOpenFile_; i < files_.size(); ++i)
        files_[i]->Close();
}

void TFileDataWriter::CommitFiles() {
    earlierCompanions_ += EarlierParts(fileNumber_, *out_->Folder());
    // The files of a folder share its opening.
    for (const TOpenFolder* checked = nullptr; const auto& file : files_) {
        if (file->Folder().get() != std::exchange(checked, file->Folder().get()))
            CheckStillInPlace(*checked);
    }
    for (const auto& file : files_)
        earlierCompanions_.removeAll(file->FileName());
    TOutputFile::CommitAll(files_, earlierCompanions_);
    files_.clear();
    earlierCompanions_.clear();
}

QStringList TFileDataWriter::EarlierParts(int lastNumber, const TOpenFolder& folder) {
    const IFileWritable& settings = FileSettings();
    QStringList names;
    if (singleFile_ || !dynamic_cast<const IMultipleFileWritable*>(&Properties()))
        return names;
    // A format that adds to an existing file would add to these parts, too, when it came to them.
    if (!settings.DropExistingFile && AddsToExistingFile())
        return names;
    for (const int number : PartNumbers(folder, settings.FileName)) {
        const QString part = NumberedFileName(settings.FileName, number);
        // A part that another object of the run writes, or has written, is passed over.
        if (number <= lastNumber || !IsFileIn(folder, part) ||
            (IsAnotherObjectsName && IsAnotherObjectsName(part, folder)) ||
            (OnEarlierFile && !OnEarlierFile(part, folder)))
            continue;
        if (!settings.DropExistingFile) {
            throw EDataWriterError(
                Format("The file '%s' is there from before, and a reader would take it for a part of this export, "
                       "which ends with '%s'. To delete it, turn on \"Delete files if exist\".",
                       part, NumberedFileName(settings.FileName, lastNumber)));
        }
        names << part;
        for (const QString& companion : CompanionFileNames(part)) {
            if (IsFileIn(folder, companion) && !(IsAnotherObjectsName && IsAnotherObjectsName(companion, folder)))
                names << companion;
        }
    }
    return names;
}
