#include "engine/ExportThread.h"

#include <algorithm>
#include <map>

#include <QScopeGuard>

#include "engine/CountBeside.h"
#include "engine/ExportEngine.h"
#include "engine/ObjectSql.h"
#include "engine/WriterFactory.h"
#include "framework/CoreDataExport.h"
#include "framework/CoreDataWriter.h"
#include "framework/FileDataWriter.h"
#include "framework/FolderAsOpened.h"
#include "framework/source/CoreDatabase.h"
#include "platform/system/FileCommit.h"
#include "platform/system/NamedLock.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "writers/flat/Blob2FileDataWriter.h"
#include "writers/office/OfficeDataWriter.h"

using namespace std::chrono_literals;

namespace {

// As long as the rows of an object wait for its count at most, which is about as often as they are told.
constexpr auto kCountWait = 1s;

void SetObjectSettings(TDataWriterProperties& properties, const TExportedObjectInfo& object,
                       const TProjectInfo& project) {
    properties.SetObjectSettings(
        {object, project.ExportDir, project.DeleteExistingExportFiles, project.BlobFileTemplate});
}

// Replacing that file would lose the earlier object's rows, whatever "Delete files if exist" says.
[[noreturn]] void RefuseWrittenFile(const QString& fileName) {
    throw EExportEngineError(Format(
        "Another object of this export has written the file '%s'. Give the objects different file names.", fileName));
}

// Waiting for it would wait on a worker of the run, which may wait for this one, and the file would take the place of
// that object's all the same.
[[noreturn]] void RefuseTakenFile(const QString& fileName) {
    throw EExportEngineError(
        Format("Another object of this export writes the file '%s'. Give the objects different file names.", fileName));
}

// A statement that the server refuses may owe that to the object's own filter or sorting, which the server's message
// does not name.
QString FailureText(const std::exception& error, const TExportedObjectInfo& object) {
    QString text = MessageOf(error);
    if (object.IsQuery() || !dynamic_cast<const EDatabaseError*>(&error))
        return text;
    if (HasNonBlankText(object.FilterSql))
        text += "\r\n" + Format("The object has a filter of its own: %s", TrimBlanks(object.FilterSql));
    if (HasNonBlankText(object.OrderSql))
        text += "\r\n" + Format("The object has a sorting of its own: %s", TrimBlanks(object.OrderSql));
    return text;
}

}  // namespace

TExportThread::TExportThread(TExportEngine& engine) : engine_(engine) {}

TExportThread::~TExportThread() = default;

void TExportThread::Execute(std::stop_token stop) {
    stop_ = std::move(stop);
    while (!stop_.stop_requested()) {
        const std::optional<size_t> next = engine_.GetNextObject();
        if (!next)
            break;
        objectIndex_ = *next;
        recordCount_ = -1;
        recordsDone_ = 0;
        lastProgress_ = {};
        started_ = std::chrono::steady_clock::now();
        engine_.IncStarted();
        Post(TExportStatus::Started);

        TProgressMessage outcome{objectIndex_, TExportStatus::Completed};
        TakeCommitWarnings();  // of an object before, which failed after its files were in place
        try {
            ExportObject();
            outcome.Count = recordsDone_;
            outcome.Text = TakeCommitWarnings().join(u'\n');
            engine_.IncSucceeded();
            engine_.NoteCompleted(objectIndex_);
        } catch (const EAbort&) {
            outcome.Status = TExportStatus::Aborted;
        } catch (const std::exception& error) {
            const bool interrupted = stop_.stop_requested() && dynamic_cast<const EDatabaseError*>(&error);
            outcome.Status = interrupted ? TExportStatus::Aborted : TExportStatus::Failed;
            outcome.Text = interrupted ? QString() : FailureText(error, CurrentObject());
        }
        if (outcome.Status == TExportStatus::Aborted)
            engine_.IncStopped();
        // The one file of a run stays locked until it is in place. The lock goes first, so that a worker that takes
        // the file next finds it free.
        if (!engine_.IsSingleFileMode())
            fileLock_.reset();
        engine_.Release(objectFiles_);
        engine_.NoteEnded(objectIndex_);
        objectFiles_.clear();
        writtenFiles_.clear();
        PostProgress(true);
        outcome.Moment = std::chrono::steady_clock::now();
        // An object of a single-file run is completed only once that file is in place, and the objects that end after
        // it wait with it, so that the outcomes come in the order in which the objects ended.
        if (engine_.IsSingleFileMode() &&
            (outcome.Status == TExportStatus::Completed || !outcomesInSingleFile_.empty()))
            outcomesInSingleFile_.push_back(outcome);
        else
            engine_.Post(outcome);
    }
    EndSingleFile();
}

void TExportThread::ExportObject() {
    ConfigureWriter();
    LockOutputFile();
    RefuseMadeTable();
    Connect();
    // The names of BLOB files follow from the columns of each object, which are described before the object's own rows
    // take the connection.
    if (objectIndex_ > 0 && IsBlobExport(engine_.Project().GetExportTypeCode()))
        engine_.NameObjectFiles([this] { return NameObjectFiles(); });
    const std::stop_callback interrupt(stop_, [this] { connection_->Interrupt(); });
    // The count wraps a query's text, in which a text that is no statement of its own can read as one.
    if (CurrentObject().IsQuery())
        CreateDataSet(BuildSelectSql(CurrentObject(), *connection_))->Describe();
    if (ConnectCountSession())
        return ExportBesideCount();
    recordCount_ = GetRecordCount(*connection_, BuildCountSql(CurrentObject(), *connection_));
    if (stop_.stop_requested())
        throw EAbort();
    Post(TExportStatus::RecordCount, recordCount_);
    if (recordCount_ == 0)
        return RemoveEarlierFiles();

    Post(TExportStatus::Opening);
    const std::unique_ptr<TDataSet> dataSet = OpenDataSet(BuildSelectSql(CurrentObject(), *connection_));
    if (dataSet->Eof())
        return RemoveEarlierFiles(dataSet.get());
    Post(TExportStatus::Exporting);
    WriteRecords(*dataSet);
    NoteWrittenFiles();
}

// A source whose sessions cost next to nothing counts an object's rows on a second one while they are read. A run into
// one file counts first, since its objects share the file that the writer has begun.
bool TExportThread::ConnectCountSession() {
    if (engine_.IsSingleFileMode() || !connection_->HasCheapSessions())
        return false;
    try {
        if (!countConnection_)
            countConnection_ = engine_.Database->Clone();
        // The count's text is made on the object's own session, so this one needs no lists of tables.
        if (!countConnection_->GetConnected())
            countConnection_->Connect();
        return true;
    } catch (const Exception&) {
        countConnection_.reset();
        return false;  // then the object's own session counts first
    }
}

// The data set is opened, and its rows read and written into files that are not in place yet, while the count runs.
// The user is told what an export that counts first tells, in that order: the count as soon as it has come, then the
// opening and the rows, or, where the count is 0, nothing more, and then nothing has been put in place either.
void TExportThread::ExportBesideCount() {
    const QString countSql = BuildCountSql(CurrentObject(), *connection_);
    const std::stop_callback interrupt(stop_, [this] { countConnection_->Interrupt(); });
    count_ = std::make_unique<TCountBeside>([this, countSql] { return GetRecordCount(*countConnection_, countSql); },
                                            objectIndex_, stop_,
                                            [this](const TProgressMessage& message) { engine_.Post(message); });
    const auto endCount = qScopeGuard([this] { count_.reset(); });

    std::unique_ptr<TDataSet> dataSet;
    try {
        dataSet = OpenDataSet(BuildSelectSql(CurrentObject(), *connection_));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // A count of 0 would have kept it from being opened.
        TakeCount(true);
        if (recordCount_ == 0)
            return RemoveEarlierFiles();
        throw;
    }
    if (dataSet->Eof()) {
        TakeCount(true);
        return RemoveEarlierFiles(dataSet.get());
    }
    Post(TExportStatus::Exporting);
    bool written = false;
    try {
        written = WriteRecords(*dataSet);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        if (!TakeCount(true) || recordCount_ != 0)
            throw;
    }
    if (!written) {
        recordsDone_ = 0;
        return RemoveEarlierFiles(dataSet.get());
    }
    NoteWrittenFiles();
}

// Takes the count where it has come, or once it comes, and unless it is 0 lets go what waited behind it; false while it
// has not come. One that comes after the rows were told without it joins them.
bool TExportThread::TakeCount(bool wait) {
    if (!count_)
        return true;
    if (!wait && !count_->HasCome())
        return false;
    const bool late = count_->IsLate();
    const std::vector<TProgressMessage> kept = count_->LetGo();
    recordCount_ = count_->Result();
    count_.reset();
    if (stop_.stop_requested())
        throw EAbort();
    if (late && recordCount_ >= 0)
        Post(TExportStatus::RecordCount, recordCount_);
    if (!late && recordCount_ != 0) {
        for (const TProgressMessage& message : kept)
            engine_.Post(message);
    }
    return true;
}

// The rows are told once the count has come or, where counting takes as long as reading them, without it: then the
// count is unknown until it comes, and the messages that waited for it go.
bool TExportThread::MayTellRows(std::chrono::steady_clock::time_point now) {
    if (TakeCount(false) || count_->IsLate())
        return true;
    if (now - started_ < kCountWait)
        return false;
    const std::optional<std::vector<TProgressMessage>> kept = count_->TellWithout();
    if (!kept)
        return TakeCount(true);  // posted just now
    Post(TExportStatus::RecordCount, -1);
    Post(TExportStatus::Opening);
    for (const TProgressMessage& message : *kept)
        engine_.Post(message);
    return true;
}

void TExportThread::NoteWrittenFiles() {
    if (!singleFile_) {
        for (const QString& name : writtenFiles_)
            engine_.AddWritten(name);
    }
    if (UsesDestTableName(engine_.Project().GetExportTypeCode()))
        engine_.AddMadeTable(lockedFileName_, objectIndex_);
}

void TExportThread::ConfigureWriter() {
    const TProjectInfo& project = engine_.Project();
    const TExportedObjectInfo& object = CurrentObject();
    if (!writer_) {
        writer_ = CreateDataWriter(project.GetExportTypeCode());
        if (!writer_)
            throw EExportEngineError(
                Format(R"(The element "ExportType" holds "%s", which names no export type.)", project.ExportType));
        if (const QString missing = MissingWriterSettings(project.GetExportTypeCode(), *writer_); !missing.isEmpty())
            throw EExportEngineError(missing);
        writer_->Properties().Assign(*project.ExportOptions);
        writer_->Stop = stop_;
        writer_->OnFile = [this](const QString& fileName, const TOpenFolder& folder) {
            TakeFile(fileName, FileKey(folder, fileName));
        };
        writer_->OnEarlierFile = [this](const QString& fileName, const TOpenFolder& folder) {
            return TakeEarlierFile(FileKey(folder, fileName));
        };
        writer_->IsAnotherObjectsName = [this](const QString& fileName, const TOpenFolder& folder) {
            return engine_.IsNamedByAnotherObject(objectIndex_, NameAsOpened(folder, fileName),
                                                  FileKey(folder, fileName), [this] { return NameObjectFiles(); });
        };
        if (auto* blob = dynamic_cast<TBlob2FileDataWriter*>(writer_.get())) {
            blob->SetFileRegister(engine_.blobFiles_);
            blob->OnNewName = [this](const QString& fileName, const TOpenFolder& folder) {
                WaitForEarlierObjectsOfName(fileName, folder);
            };
        }
        if (auto* office = dynamic_cast<TOfficeDataWriter*>(writer_.get()))
            office->SetDeflatePool(engine_.deflatePool_);
    }

    TDataWriterProperties& properties = writer_->Properties();
    if (auto* file = dynamic_cast<IFileWritable*>(&properties)) {
        if (engine_.IsSingleFileMode())
            *file = {engine_.SingleFileName(), project.DeleteExistingExportFiles};
        else if (object.FileName.isEmpty())
            throw EExportEngineError("Destination file name is empty.");
        else
            *file = {engine_.MakeExportFileName(object.FileName),
                     object.DropExistingFile || project.DeleteExistingExportFiles};
    }
    if (auto* split = dynamic_cast<IMultipleFileWritable*>(&properties))
        *split = {object.UseMultipleFiles, object.RecordsPerFile};
    SetObjectSettings(properties, object, project);
}

void TExportThread::LockOutputFile() {
    auto* file = dynamic_cast<IFileWritable*>(&writer_->Properties());
    if (!file || fileLock_)
        return;
    // The folder is not open yet, so it is looked up once, here; the writer's files are known by the folder that it
    // opens, which is the same one unless it has been moved or swapped meanwhile, and then are checked again.
    const QString name = FileKey(file->FileName);
    lockedFile_ = file->FileName;
    lockedFileName_ = name;
    const bool adds = AddsToFile();
    // The project decides whose file it is before the run takes it, so that the earlier object never finds it taken.
    if (!engine_.IsSingleFileMode())
        RefuseClaimedFile(file->FileName, 1, adds);
    // Taken within the run first, so that only another run of this user can hold the lock: one that ends. A format
    // that adds to the file waits for the objects before it that name the file, holding nothing of the run meanwhile,
    // so that no worker waits for it, and the objects add to the file in their order.
    if (!adds) {
        if (!TakeName(name))
            RefuseTakenFile(file->FileName);
    } else if (engine_.TakeInTurn(objectIndex_, name, stop_, [this] { return NameObjectFiles(); })) {
        objectFiles_.push_back(name);
    } else {
        throw EAbort();
    }
    // By the same key, which no other worker of the run holds then, so that it only waits for another run.
    while (!(fileLock_ = TNamedLock::TryAcquire(name))) {
        if (stop_.stop_requested())
            throw EAbort();
        std::this_thread::sleep_for(100ms);
    }
    // "Delete files if exist" is about the files from before the run: what an earlier object wrote is kept, so only
    // other names help, whether the option is on or off.
    if (engine_.HasWritten(name)) {
        if (!adds)
            RefuseWrittenFile(file->FileName);
        file->DropExistingFile = false;
    }
}

bool TExportThread::AddsToFile() const {
    const auto* fileWriter = dynamic_cast<const TFileDataWriter*>(writer_.get());
    return fileWriter && fileWriter->AddsToExistingFile();
}

bool TExportThread::TakeName(const QString& name) {
    if (!engine_.TryTake(name))
        return false;
    objectFiles_.push_back(name);
    return true;
}

// The first file was taken and checked when it was locked; the further parts of a split object may bear the name of a
// file that another worker is writing or that an earlier object wrote, which they must not replace.
void TExportThread::TakeFile(const QString& fileName, const QString& name) {
    if (engine_.IsSingleFileMode())
        singleFileName_ = fileName;
    writtenFiles_.push_back(name);
    if (name == lockedFileName_)
        return Post(TExportStatus::FileOpened, 0, fileName);
    if (const int part = SplitPartNumber(lockedFile_, fileName); part > 0)
        RefuseClaimedFile(fileName, part, false);
    if (!TakeName(name))
        RefuseTakenFile(fileName);
    // The locked file itself, in a folder that was moved or made since it was locked: the object that writes the key
    // that it was locked by next takes it for this one, and one that adds to it here adds to what it found written.
    const bool locked = fileName == lockedFile_;
    if (locked)
        writtenFiles_.push_back(lockedFileName_);
    const bool adds = locked && AddsToFile() && !dynamic_cast<IFileWritable&>(writer_->Properties()).DropExistingFile;
    if (engine_.HasWritten(name) && !adds)
        RefuseWrittenFile(fileName);
    Post(TExportStatus::FileOpened, 0, fileName);
}

// A file from before that continues the object's names goes with its files, unless another object of this run writes
// it or has written it.
bool TExportThread::TakeEarlierFile(const QString& name) {
    if (name == lockedFileName_)
        return true;
    return TakeName(name) && !engine_.HasWritten(name);
}

// Whichever worker comes first, and whatever becomes of the earlier object: the file would take the place of what that
// one writes under the name.
void TExportThread::RefuseClaimedFile(const QString& fileName, int fileNumber, bool sharesName) {
    const std::optional<TExportEngine::TEarlierClaim> claim =
        engine_.EarlierClaim(objectIndex_, fileNumber, sharesName, [this] { return NameObjectFiles(); });
    if (!claim)
        return;
    using enum TExportEngine::TEarlierClaim::TKind;
    const auto* fileWriter = dynamic_cast<const TFileDataWriter*>(writer_.get());
    const auto besideOf = [&](const QString& name, int index) {
        return fileWriter ? fileWriter->CompanionFileNames(name).value(index) : QString();
    };
    // The name that both give a file: the object's own, or one that goes with it.
    const QString name = claim->OwnBesideIndex < 0 ? fileName : besideOf(fileName, claim->OwnBesideIndex);
    const QString earlier = engine_.MakeExportFileName(engine_.Project().ExportTables[claim->ObjectIndex].FileName);
    const QString earlierFile = NumberedFileName(earlier, claim->FileNumber);
    QString text;
    if (claim->Kind == File)
        text = Format("An earlier object of this export writes the file '%s'", name);
    else if (claim->Kind == Part)
        text = Format("An earlier object of this export may write the file '%s' as a further part of its file '%s'",
                      name, earlier);
    else
        text = Format("An earlier object of this export %s the file '%s', and '%s' goes with it",
                      claim->FileNumber == 1 ? "writes" : "may write", earlierFile, name);
    if (claim->OwnBesideIndex >= 0)
        text += Format(claim->Kind == Beside ? ", as it goes with this object's file '%s'"
                                             : ", which goes with this object's file '%s'",
                       fileName);
    throw EExportEngineError(text + ". Give the objects different file names.");
}

// Whichever worker comes first: a name that an earlier object of the project writes is that one's, and the value
// fails for it, while one that it leaves, or gives back as it fails, a later object may take.
void TExportThread::WaitForEarlierObjectsOfName(const QString& fileName, const TOpenFolder& folder) {
    if (objectIndex_ > 0 && !engine_.WaitForEarlierObjectsOfName(objectIndex_, NameAsOpened(folder, fileName), stop_,
                                                                 [this] { return NameObjectFiles(); }))
        throw EAbort();
}

// "Drop sheet if exists" and "Drop table if exists" are about what the file held before the run: what an earlier object
// has made there stays, whatever the option says. The objects of a file take their turns in the project's order, so
// each earlier one has ended by then.
void TExportThread::RefuseMadeTable() {
    const auto* fileWriter = dynamic_cast<const TFileDataWriter*>(writer_.get());
    if (!fileWriter || !UsesDestTableName(engine_.Project().GetExportTypeCode()))
        return;
    const TExportedObjectInfo& object = CurrentObject();
    for (const size_t other : engine_.TablesMadeIn(lockedFileName_)) {
        const TExportedObjectInfo& earlier = engine_.Project().ExportTables[other];
        if (other < objectIndex_ && fileWriter->IsSameTable(earlier.DestTableName, object.DestTableName)) {
            const bool sheet = engine_.Project().GetExportTypeCode() == TExportType::Excel;
            throw EExportEngineError(Format(
                sheet ? "An earlier object of this export, '%s', has made the sheet '%s' in '%s'. Give the objects "
                        "different sheet names."
                      : "An earlier object of this export, '%s', has made the table '%s' in '%s'. Give the objects "
                        "different table names.",
                earlier.TableName, object.DestTableName, lockedFile_));
        }
    }
}

// A format with a file an object names it; the names of BLOB files follow from the columns of each object, which are
// described for that.
std::vector<TExportEngine::TObjectFileNames> TExportThread::NameObjectFiles() {
    const TProjectInfo& project = engine_.Project();
    std::vector<TExportEngine::TObjectFileNames> names(project.ExportTables.size());
    const bool splits = dynamic_cast<const IMultipleFileWritable*>(&writer_->Properties()) != nullptr;
    const auto* fileWriter = dynamic_cast<const TFileDataWriter*>(writer_.get());
    // One object alone has no other to describe.
    for (size_t index = 0; names.size() > 1 && index < names.size(); ++index) {
        const TExportedObjectInfo& object = project.ExportTables[index];
        if (!IsBlobExport(project.GetExportTypeCode())) {
            if (!object.FileName.isEmpty()) {
                const QString fileName = engine_.MakeExportFileName(object.FileName);
                names[index].FileKey = FileKey(fileName);
                names[index].Splits = splits && object.UseMultipleFiles && object.RecordsPerFile > 0;
                for (const QString& beside : fileWriter ? fileWriter->CompanionFileNames(fileName) : QStringList())
                    names[index].Beside.push_back(FileKey(beside));
            }
            continue;
        }
        TBlob2FileWriterProperties properties;
        properties.Assign(*project.ExportOptions);
        SetObjectSettings(properties, object, project);
        try {
            const std::unique_ptr<TDataSet> dataSet =
                CreateDataSet(*connection_, BuildSelectSql(object, *connection_), object);
            dataSet->Describe();
            names[index].Patterns = TBlob2FileDataWriter::NamePatterns(properties, dataSet->Columns());
        } catch (const Exception&) {
            // It fails as well when its turn comes, and writes nothing.
        }
        if (stop_.stop_requested())
            throw EAbort();
    }
    return names;
}

// An object without rows writes no file, and where existing files may be deleted it leaves none from before under its
// name. In a single-file run that waits for the end of the run.
void TExportThread::RemoveEarlierFiles(const TDataSet* opened) {
    CheckColumnCount(opened);
    if (engine_.IsSingleFileMode())
        return emptyObjects_.push_back(objectIndex_);
    if (auto* blob = dynamic_cast<TBlob2FileDataWriter*>(writer_.get())) {
        if (!blob->Properties().DeleteExistingFiles)
            return;
        // The names of the files come from the columns, which a count does not give.
        std::unique_ptr<TDataSet> described;
        if (!opened) {
            described = CreateDataSet(BuildSelectSql(CurrentObject(), *connection_));
            described->Describe();
        }
        return blob->RemoveExistingFiles((opened ? opened : described.get())->Columns());
    }
    const auto* file = dynamic_cast<const IFileWritable*>(&writer_->Properties());
    auto* fileWriter = dynamic_cast<TFileDataWriter*>(writer_.get());
    if (file && fileWriter && file->DropExistingFile)
        fileWriter->RemoveExistingFiles();
}

// An object without rows fails where the format cannot hold its columns, as it will once it has rows.
void TExportThread::CheckColumnCount(const TDataSet* opened) {
    if (!writer_->LimitsColumns())
        return;
    if (opened)
        return writer_->CheckColumnCount(opened->Columns().size());
    const std::unique_ptr<TDataSet> described = CreateDataSet(BuildSelectSql(CurrentObject(), *connection_));
    try {
        described->Describe();
    } catch (const Exception&) {
        return;  // the count found no rows, which is all that an object without them is asked
    }
    writer_->CheckColumnCount(described->Columns().size());
}

void TExportThread::Connect() {
    if (!connection_)
        connection_ = engine_.Database->Clone();
    if (!connection_->GetConnected()) {
        connection_->Connect();
        engine_.Database->CopyMetadataTo(*connection_);
    }
}

// From any thread, on a session that no other uses meanwhile.
int64_t TExportThread::GetRecordCount(TCoreDatabase& database, const QString& sql) const {
    try {
        const std::unique_ptr<TDataSet> count = CreateDataSet(database, sql);
        count->Open();
        return !count->Eof() && count->Columns().size() == 1 ? AsInteger(count->Row().front()) : -1;
    } catch (const Exception&) {
        return -1;  // the export does without, or fails with the error of the statement itself
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::unique_ptr<TDataSet> TExportThread::CreateDataSet(const QString& sql) const {
    return CreateDataSet(*connection_, sql);
}

std::unique_ptr<TDataSet> TExportThread::CreateDataSet(TCoreDatabase& database, const QString& sql) const {
    return CreateDataSet(database, sql, CurrentObject());
}

std::unique_ptr<TDataSet> TExportThread::CreateDataSet(TCoreDatabase& database, const QString& sql,
                                                       const TExportedObjectInfo& object) const {
    std::unique_ptr<TDataSet> dataSet = database.CreateQuery(sql);
    if (object.IsQuery() && engine_.Project().DatabaseConnection.GetConnectionTypeCode() != TConnectionType::ODBC)
        WriteDataSetParams(object.QueryParams, *dataSet);
    return dataSet;
}

std::unique_ptr<TDataSet> TExportThread::OpenDataSet(const QString& sql) const {
    std::unique_ptr<TDataSet> dataSet = CreateDataSet(sql);
    dataSet->Open();
    return dataSet;
}

// Whether the rows have been written; not where a count that came meanwhile is 0, when the writer has taken them back.
bool TExportThread::WriteRecords(TDataSet& dataSet) {
    auto* canShare = dynamic_cast<ISingleFileWritable*>(writer_.get());
    if (canShare && engine_.IsSingleFileMode()) {
        if (!singleFile_) {
            canShare->BeginSingleFile();
            singleFile_ = canShare;
        } else {
            // Opened once for the run, it is the file of each object that writes into it.
            Post(TExportStatus::FileOpened, 0, singleFileName_);
        }
    }

    TCoreDataExport loop(*writer_);
    loop.OnProgress = [this](int64_t count, bool& abort) {
        abort = stop_.stop_requested();
        recordsDone_ = count;
        if (!TakeCount(false))
            return;
        abort = abort || recordCount_ == 0;
        if (recordsDone_ == recordCount_)
            PostProgress(true);
    };
    // The clock is read once for the rows that came together, and not for each row.
    loop.OnRowsWritten = [this](int64_t) {
        if (const auto now = std::chrono::steady_clock::now(); MayTellRows(now))
            PostProgress(false, now);
    };
    // With all the rows written, they are told while the count is waited for, where it takes long.
    loop.OnRowsEnd = [this](bool& abort) {
        if (count_ && !count_->WaitUntil(started_ + kCountWait) && MayTellRows(std::chrono::steady_clock::now()))
            PostProgress(true);
        abort = TakeCount(true) && recordCount_ == 0;
    };
    loop.Execute(dataSet);
    if (loop.Aborted() && (stop_.stop_requested() || recordCount_ != 0))
        throw EAbort();
    if (loop.Aborted())
        return false;
    if (singleFile_)
        objectsInSingleFile_.push_back(objectIndex_);
    return true;
}

// The file of a single-file run takes the place of the one from before at the end of the run, and only when an object
// has been exported: with the objects that wrote into it or, when none of those did, as no file at all.
void TExportThread::EndSingleFile() {
    std::map<size_t, QString> failures;
    const auto fail = [&](const std::vector<size_t>& objects, const std::exception& error) {
        // Without the file, none of the objects in it has been exported.
        for (const size_t index : objects) {
            engine_.DecSucceeded();
            failures[index] = MessageOf(error);
        }
    };
    const auto postOutcomes = qScopeGuard([&] {
        for (TProgressMessage& outcome : outcomesInSingleFile_) {
            if (const auto failure = failures.find(outcome.ObjectIndex); failure != failures.end())
                outcome = {outcome.ObjectIndex, TExportStatus::Failed, 0, failure->second};
            // Its time, as the user is shown it, runs until that file is in place.
            outcome.Moment = std::chrono::steady_clock::now();
            engine_.Post(outcome);
        }
    });
    try {
        if (singleFile_)
            singleFile_->EndSingleFile();
    } catch (const std::exception& error) {
        fail(objectsInSingleFile_, error);
    }
    const auto* file = writer_ ? dynamic_cast<const IFileWritable*>(&writer_->Properties()) : nullptr;
    auto* fileWriter = dynamic_cast<TFileDataWriter*>(writer_.get());
    if (!objectsInSingleFile_.empty() || emptyObjects_.empty() || !file || !fileWriter || !file->DropExistingFile)
        return;
    try {
        fileWriter->RemoveExistingFiles(true);
    } catch (const std::exception& error) {
        fail(emptyObjects_, error);
    }
}

const TExportedObjectInfo& TExportThread::CurrentObject() const {
    return engine_.Project().ExportTables[objectIndex_];
}

// Beside a count, a message may have to wait behind it.
void TExportThread::Post(TExportStatus status, int64_t count, const QString& text) {
    const TProgressMessage message{objectIndex_, status, count, text};
    if (!count_ || !count_->Keeps(message))
        engine_.Post(message);
}

void TExportThread::PostProgress(bool force, std::chrono::steady_clock::time_point now) {
    if (!force && now - lastProgress_ <= 1s)
        return;
    lastProgress_ = now;
    Post(TExportStatus::Progress, recordsDone_);
}
