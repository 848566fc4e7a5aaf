#include "writers/flat/Blob2FileDataWriter.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <map>
#include <thread>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/FolderAsOpened.h"
#include "platform/system/AsideFolder.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/NamedLock.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "writers/flat/OlePicture.h"

namespace {

// Writes a range of the bytes that it is given piece by piece.
struct TRangeOutput {
    TOutputFile& File;
    TByteRange Rest;

    void Write(std::string_view piece) {
        const size_t skipped = std::min(Rest.Start, piece.size());
        piece = piece.substr(skipped, Rest.Size);
        Rest = {Rest.Start - skipped, Rest.Size - piece.size()};
        File.Write(piece);
    }
};

QString Pattern(const TBlob2FileWriterProperties& properties) {
    return properties.FileNameTemplate.isEmpty() ? "{field_name}{row_index}.dat" : properties.FileNameTemplate;
}

// Commits of BLOB exports take turns by the folders of their files: one that shares a file with another shares its
// folder. The folders fall into a few groups, so that a commit holds a few locks however many folders it writes to.
constexpr int kFolderGroups = 64;

// Of a folder's canonical name with its last delimiter.
int FolderGroup(const QString& folder) {
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    return static_cast<int>(static_cast<uchar>(hash[0]) % kFolderGroups);
}

// The first part of a path that holds the row's number, as a pattern that takes the number as QString::number writes
// it; the number comes again wherever the template has it once more in that part.
QRegularExpression NumberedPart(const QStringList& nameParts) {
    QString pattern = u'^' + QRegularExpression::escape(ExtractFileName(nameParts.front())) + "([1-9][0-9]*)";
    for (qsizetype part = 1; part < nameParts.size(); ++part) {
        const qsizetype delimiter = nameParts[part].indexOf(u'/');
        pattern += QRegularExpression::escape(nameParts[part].left(delimiter));
        if (delimiter >= 0)
            break;
        if (part + 1 < nameParts.size())
            pattern += R"(\1)";
    }
    return QRegularExpression(pattern + u'$');
}

// Folders beyond so many are opened again for each file, from the output folder, so that a template that gives each row
// a folder of its own does not run out of descriptors.
constexpr size_t kHeldFolders = 32;

}  // namespace

void TBlob2FileDataWriter::DoOpen() {
    owner_ = files_->NewOwner();
    hasFiles_.assign(Columns().size(), false);
    nameParts_.clear();
    for (size_t column = 0; column < Columns().size(); ++column)
        nameParts_.push_back(NameParts(column));
}

void TBlob2FileDataWriter::DoWriteRecord(TRow row) {
    for (size_t column = 0; column < row.size(); ++column) {
        if (GetsFile(column, row[column]))
            WriteFile(column, row[column]);
    }
}

void TBlob2FileDataWriter::Close() {
    Commit();
    madeFolders_.LetGo();
    // A file that has gone is no value of the run, which another object may write.
    files_->ReleaseRemovals(owner_);
    folders_.clear();
    registered_.clear();
    reopened_ = {};
    outputFolder_.reset();
    owner_ = 0;
}

const std::shared_ptr<const TOpenFolder>& TBlob2FileDataWriter::OutputFolder(bool create) {
    if (!outputFolder_)
        outputFolder_ = TOpenFolder::Open(properties_.OutputFolder, create);
    return outputFolder_;
}

// The template leads from the output folder, into folders below it and out of it by "..".
std::shared_ptr<const TOpenFolder> TBlob2FileDataWriter::FolderOf(const QString& fileName, bool create) {
    const QString inner = ExtractFilePath(fileName).mid(JoinPath(properties_.OutputFolder, {}).size());
    if (const auto held = folders_.find(inner); held != folders_.end())
        return held->second;
    const std::shared_ptr<const TOpenFolder>& output = OutputFolder(create);
    std::shared_ptr<const TOpenFolder> folder = output ? madeFolders_.Enter(output, inner, create) : nullptr;
    if (folder && folders_.size() < kHeldFolders) {
        registered_.emplace(IncludeTrailingPathDelimiter(folder->Path()), folder);
        folders_.emplace(inner, folder);
    }
    return folder;
}

std::shared_ptr<const TOpenFolder> TBlob2FileDataWriter::RegisteredFolder(const QString& fileName) const {
    const QString folder = ExtractFilePath(fileName);
    if (const auto held = registered_.find(folder); held != registered_.end())
        return held->second;
    // The files of a folder come one after the other.
    if (reopened_.first != folder) {
        reopened_ = {folder, outputFolder_->OpenRelative(QDir(outputFolder_->Path()).relativeFilePath(folder), false)};
        if (!reopened_.second)
            throw EFileError(Format("Cannot write the file '%s'. %s", fileName, SysErrorMessage(ENOENT)));
    }
    return reopened_.second;
}

TPendingFileHandler TBlob2FileDataWriter::WithFolders(const TPendingFileHandler& onFile) const {
    return [this, &onFile](const TPendingFile& file) {
        onFile({file.FileName, file.PendingName, RegisteredFolder(file.FileName), file.Found});
    };
}

void TBlob2FileDataWriter::RemoveExistingFiles(const std::vector<TColumn>& columns) {
    Open(columns);
    try {
        Close();
    } catch (...) {
        Rollback();
        throw;
    }
}

std::unique_ptr<TNamedLock> TBlob2FileDataWriter::WaitForLock(const QString& name) const {
    std::unique_ptr<TNamedLock> lock;
    while (!(lock = TNamedLock::TryAcquire(name))) {
        if (Stop.stop_requested())
            throw EAbort();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return lock;
}

// The groups of the object's folders are locked in their order and held until the files are in place, so that two
// commits into one folder never mix. The files from before are looked for under the locks, so that none of another
// commit that ends meanwhile stays among the object's names; where they lie in the folders of further groups, the locks
// are taken again with those. Each target is also taken under the lock that a format with one file per object holds
// for its file while it writes it.
void TBlob2FileDataWriter::Commit() {
    std::bitset<kFolderGroups> groups;
    files_->ForEachFile(owner_,
                        [&](const TPendingFile& file) { groups.set(FolderGroup(ExtractFilePath(file.FileName))); });
    std::vector<std::unique_ptr<TNamedLock>> held;
    for (;;) {
        for (int group = 0; group < kFolderGroups; ++group) {
            if (groups[group])
                held.push_back(WaitForLock("export folders " + QString::number(group)));
        }
        std::bitset<kFolderGroups> reached;
        for (const QString& folder : ClaimEarlierFiles())
            reached.set(FolderGroup(folder));
        if ((reached & ~groups).none())
            break;
        held.clear();
        groups |= reached;
    }
    // Files put in place through a folder that has been moved away meanwhile would not be where the run says.
    if (outputFolder_)
        CheckStillInPlace(*outputFolder_);
    for (const auto& [path, folder] : registered_)
        CheckStillInPlace(*folder);
    std::unique_ptr<TNamedLock> file;
    const auto takeFile = [&](const TPendingFile& pending) {
        file.reset();
        // The register keeps the names of the folders as they were opened.
        file = WaitForLock(pending.FileName);
        // Another export may have put a file there since the value was written.
        if (!pending.PendingName.isEmpty() && !properties_.DeleteExistingFiles &&
            EntryIn(*pending.Folder, pending.FileName))
            RefuseExistingFile(pending.FileName);
    };
    TOutputFile::CommitAll(
        [this](const TPendingFileHandler& onFile) { files_->ForEachFile(owner_, WithFolders(onFile)); }, takeFile);
}

// The files from before that the template names for any row, the rows that are NULL now and those past the last one,
// would be read as values of this object. They go with its files, unless it writes them again or another object of the
// run has; where files may not be deleted, the first one fails the object. They are found by reading the folders where
// the number of a row would be, whatever numbers are missing, as the object opened them. Returns the folders that it
// looked into, as the register names them.
std::set<QString> TBlob2FileDataWriter::ClaimEarlierFiles() {
    std::set<QString> reached;
    const auto claim = [&](const QString& fileName) {
        // Not when another object of the run writes it, or has.
        const std::shared_ptr<const TOpenFolder> folder = FolderOf(fileName, false);
        if (!folder)
            return;
        reached.insert(IncludeTrailingPathDelimiter(folder->Path()));
        const std::optional<mode_t> mode = EntryIn(*folder, fileName);
        if (!mode || S_ISDIR(*mode) || (IsAnotherObjectsName && IsAnotherObjectsName(fileName, *folder)) ||
            !files_->Claim(owner_, {fileName, {}, folder}) || (OnEarlierFile && !OnEarlierFile(fileName, *folder)))
            return;
        if (!properties_.DeleteExistingFiles)
            RefuseExistingFile(fileName);
    };
    // The columns whose names have the row's number first in a folder, by that folder, each with the pattern of its
    // names there, so that each folder is read once.
    std::map<QString, std::vector<std::pair<size_t, QRegularExpression>>> numbered;
    for (size_t column = 0; column < Columns().size(); ++column) {
        if (!hasFiles_[column] && !HasFileType(column))
            continue;
        const QStringList& parts = nameParts_[column];
        if (parts.size() == 1)
            claim(parts.front());
        else
            numbered[ExtractFilePath(parts.front())].emplace_back(column, NumberedPart(parts));
    }
    for (const auto& [folderName, columns] : numbered) {
        const std::shared_ptr<const TOpenFolder> folder = FolderOf(folderName, false);
        if (!folder)
            continue;
        reached.insert(IncludeTrailingPathDelimiter(folder->Path()));
        ReadOpenFolder(*folder, [&](const QString& name) {
            // A folder may hold millions of files.
            if (Stop.stop_requested())
                throw EAbort();
            for (const auto& [column, pattern] : columns) {
                bool isNumber = false;
                const int64_t row = pattern.match(name).captured(1).toLongLong(&isNumber);
                if (isNumber && row > 0)
                    claim(MakeFileName(column, row));
            }
        });
    }
    return reached;
}

void TBlob2FileDataWriter::Rollback() noexcept {
    try {
        hidden_files::TAside aside(hidden_files::AddCommitWarning);
        files_->ForEachFile(owner_, [&](const TPendingFile& file) {
            // A file in a folder that cannot be reached again is left to the next run into the output folder.
            try {
                if (file.PendingName.isEmpty())
                    return;
                // Noted as gone, so that the record of the run does not send a later run to look for it.
                hidden_files::DeleteMadeFile(aside, *RegisteredFolder(file.FileName),
                                             QFile::encodeName(ExtractFileName(file.PendingName)));
            } catch (const EFileError&) {
            }
        });
        files_->Release(owner_);
    } catch (const std::exception&) {
        // The object has failed or was stopped anyway, and only hidden files can be left.
    }
    folders_.clear();
    registered_.clear();
    reopened_ = {};
    madeFolders_.LetGo();
    outputFolder_.reset();
    owner_ = 0;
}

bool TBlob2FileDataWriter::GetsFile(size_t column, const TValue& value) const {
    if (value.IsNull() && properties_.SkipNullValues)
        return false;
    return HasFileType(column) || value.Kind == TValueKind::Bytes;
}

bool TBlob2FileDataWriter::HasFileType(size_t column) const {
    const TColumn& declared = Columns()[column];
    return declared.Type == TColumnType::LongText || declared.Type == TColumnType::LongBinary ||
           declared.Type == TColumnType::Binary || declared.RowId;
}

QStringList TBlob2FileDataWriter::NameParts(size_t column) const {
    return NameParts(properties_, Columns()[column].Name);
}

// The name that the template gives the column's files, with the output folder, cut where the row's number goes.
QStringList TBlob2FileDataWriter::NameParts(const TBlob2FileWriterProperties& properties, const QString& columnName) {
    static const QRegularExpression kMacro(R"(\{(?:(field_name)|(table_name)|row_index)\})",
                                           QRegularExpression::CaseInsensitiveOption);
    const QString pattern = Pattern(properties);
    QStringList parts{JoinPath(properties.OutputFolder, {})};
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& macro : kMacro.globalMatch(pattern)) {
        parts.back() += QStringView(pattern).sliced(copied, macro.capturedStart() - copied);
        if (macro.hasCaptured(1))
            parts.back() += MakePathComponent(columnName);
        else if (macro.hasCaptured(2))
            parts.back() += MakePathComponent(properties.TableName);
        else
            parts << QString();
        copied = macro.capturedEnd();
    }
    parts.back() += pattern.sliced(copied);
    return parts;
}

std::vector<QRegularExpression> TBlob2FileDataWriter::NamePatterns(const TBlob2FileWriterProperties& properties,
                                                                   const std::vector<TColumn>& columns) {
    std::vector<QRegularExpression> patterns;
    for (const TColumn& column : columns) {
        QStringList parts = NameParts(properties, column.Name);
        // The folder where the name begins is spelt as it is found; what follows the row's number is kept as it is.
        parts.front() =
            JoinPath(CanonicalFileName(ExtractFilePath(parts.front()) + u'.'), ExtractFileName(parts.front()));
        QString pattern = QRegularExpression::escape(parts.front());
        for (qsizetype part = 1; part < parts.size(); ++part)
            pattern += (part == 1 ? "([1-9][0-9]*)" : R"(\1)") + QRegularExpression::escape(parts[part]);
        patterns.emplace_back(QRegularExpression::anchoredPattern(pattern));
    }
    return patterns;
}

void TBlob2FileDataWriter::WriteFile(size_t column, const TValue& value) {
    const QString fileName = MakeFileName(column, RowNumber());
    const std::shared_ptr<const TOpenFolder> folder = FolderOf(fileName, true);
    hasFiles_[column] = true;
    if (OnNewName)
        OnNewName(fileName, *folder);
    TOutputFile file(fileName, TFileAccess::Default, folder);
    if (!files_->Claim(owner_, {fileName, file.PendingName(), folder})) {
        RefuseValue(column, Format("another value of this run goes to the file '%s'. Change the file name template, or "
                                   "give each object a folder of its own.",
                                   fileName));
    }
    if (!properties_.DeleteExistingFiles && EntryIn(*folder, fileName))
        RefuseExistingFile(fileName);
    ReportFile(fileName, *folder);

    if (value.Kind == TValueKind::Bytes && properties_.ExtractPicturesFromOleObjects)
        WritePictureOrBytes(file, value);
    else if (value.Kind == TValueKind::Bytes || value.Kind == TValueKind::Text)
        value.ForEachPiece([&](std::string_view piece) { file.Write(piece); });
    else if (!value.IsNull())
        file.Write(Formatter(column).Text(value));
    file.LeavePending();
}

void TBlob2FileDataWriter::WritePictureOrBytes(TOutputFile& file, const TValue& value) {
    std::optional<TRangeOutput> out;
    const auto writeHead = [&] {
        out.emplace(file, FindOlePicture(head_).value_or(TByteRange{0, std::string_view::npos}));
        out->Write(head_);
    };
    head_.clear();
    value.ForEachPiece([&](std::string_view piece) {
        if (!out) {
            const size_t missing = kOleHeadSize - head_.size();
            head_ += piece.substr(0, missing);
            if (piece.size() < missing)
                return;
            piece.remove_prefix(missing);
            writeHead();
        }
        out->Write(piece);
    });
    if (!out)
        writeHead();
}
