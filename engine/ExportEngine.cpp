#include "engine/ExportEngine.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "engine/ExportExternalAppThread.h"
#include "engine/ExportFunx.h"
#include "engine/ExportThread.h"
#include "engine/OraExportOptions.h"
#include "framework/CoreDataWriter.h"
#include "framework/DateTimeFormat.h"
#include "framework/FileDataWriter.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "platform/system/FileCommit.h"
#include "platform/system/LocalTime.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "writers/flat/Blob2FileWriterProperties.h"
#include "writers/flat/mdb/AccessDataWriter.h"

namespace {

QString UtilityNotSetText(TExportType type) {
    return GetLocalizedTextFmt("sUtilityNotSet",
                               "The location of the export utility (%s) is not set. Choose its program file on the "
                               "\"Export type\" page of the wizard, or give its path in the element "
                               "\"ExportOptions/UtilityLocation\" of the project.",
                               GetExternalToolFileName(type));
}

// What reaches a source of that kind: the program makes Oracle connections only, and the dump utilities are each tied
// to the connection of their server.
TConnectionType ConnectionTypeOf(TDatabaseKind kind) {
    if (kind == TDatabaseKind::Oracle)
        return TConnectionType::Oracle;
    return kind == TDatabaseKind::MySQL ? TConnectionType::MySQL : TConnectionType::ODBC;
}

// A dump utility takes the names of tables.
QString NotATableText(const TProjectInfo& project, const TExportedObjectInfo& object) {
    return Format(object.IsQuery() ? "The export type \"%s\" exports tables only, and '%s' is a query."
                                   : "The export type \"%s\" exports tables only, and '%s' is a view.",
                  GetExportTypeName(project.GetExportTypeCode()), object.TableName);
}

}  // namespace

TExportEngine::~TExportEngine() {
    Abort();
    WaitFor();
}

void TExportEngine::Start(const TProjectInfo& project) {
    if (!Database)
        throw EExportEngineError("Database is not specified!.");
    if (!HasNonBlankText(project.ExportType))
        throw EExportEngineError("The project names no export type.");
    if (project.GetExportTypeCode() == TExportType::None || !project.ExportOptions)
        throw EExportEngineError(
            Format(R"(The element "ExportType" holds "%s", which names no export type.)", project.ExportType));
    // The project names the connection, and the source is what it reaches; a dump utility needs both to be its own.
    // The files of the other types are read from the source, whatever the project names.
    if (!IsExportTypeAllowed(project.GetExportTypeCode(), project.DatabaseConnection.GetConnectionTypeCode())) {
        throw EExportEngineError(
            ConnectionNotAllowedText(project.GetExportTypeCode(), project.DatabaseConnection.ConnectionType));
    }
    if (const TConnectionType reached = ConnectionTypeOf(Database->Kind);
        !IsExportTypeAllowed(project.GetExportTypeCode(), reached)) {
        throw EExportEngineError(
            ConnectionNotReachedText(project.GetExportTypeCode(), project.DatabaseConnection.ConnectionType, reached));
    }
    if (const QString* utility = project.UtilityLocation(); utility && !HasNonBlankText(*utility))
        throw EExportEngineError(UtilityNotSetText(project.GetExportTypeCode()));
    if (IsTablesOnlyExport(project.GetExportTypeCode())) {
        for (const TExportedObjectInfo& object : project.ExportTables) {
            if (object.ObjType != TExportObjectType::eotTable)
                throw EExportEngineError(NotATableText(project, object));
        }
    }
    project_ = &project;
    completed_.assign(project.ExportTables.size(), false);
    ended_.assign(project.ExportTables.size(), false);
    ReadTimeZone();  // the workers take the local time without reading it again
    startTime_ = QDateTime::currentDateTime();
    startTick_ = std::chrono::steady_clock::now();

    NoteExportBegins();
    RecoverFolders();
    const bool runsUtility = IsExternalToolExport(project.GetExportTypeCode());
    // The lists first: when they cannot be read, the old file is still there.
    if (!runsUtility)
        RefreshLists();
    if (IsSingleFileMode())
        PrepareSingleFile();
    if (runsUtility)
        return StartThread<TExportExternalAppThread>();
    for (size_t worker = WorkerCount(); worker > 0; --worker)
        StartThread<TExportThread>();
    if (threads_.empty())
        endTick_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

void TExportEngine::Abort() {
    stop_.request_stop();
}

void TExportEngine::WaitFor() {
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
    endWarnings_ << EndRun();
}

bool TExportEngine::IsTimedOut(std::chrono::steady_clock::time_point now) const {
    const TPerformanceOptions& options = project_->PerformanceOptions;
    return options.UseExportTimeout &&
           std::chrono::floor<std::chrono::minutes>(now - startTick_).count() > options.ExportTimeout;
}

std::chrono::milliseconds TExportEngine::Elapsed() const {
    const std::chrono::steady_clock::rep end = endTick_;
    const auto endTick = end != 0 ? std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(end))
                                  : std::chrono::steady_clock::now();
    return std::chrono::floor<std::chrono::milliseconds>(endTick - startTick_);
}

bool TExportEngine::Aborted() const {
    if (!StopRequested())
        return false;
    if (IsExternalToolExport(project_->GetExportTypeCode()))
        return toolStopped_;
    return StoppedCount() > 0 || StartedCount() < project_->ExportTables.size();
}

bool TExportEngine::Succeeded() const {
    if (Aborted() || project_->ExportTables.empty())
        return false;
    if (IsExternalToolExport(project_->GetExportTypeCode()))
        return ToolExitCode() == 0;
    return SucceededCount() == project_->ExportTables.size();
}

bool TExportEngine::IsSingleFileMode() const {
    const TExportType type = project_->GetExportTypeCode();
    return IsSingleFileExport(type) || (IsXMLExport(type) && project_->UseSingleExportFile);
}

QString TExportEngine::MakeExportFileName(const QString& name) const {
    const QString dated = project_->AddDateToFilenames
                              ? ApplyFileNameDateTemplate(project_->FilenameDateTemplate, name, startTime_)
                              : name;
    return ExtractFilePath(dated).isEmpty() ? JoinPath(project_->ExportDir, dated) : dated;
}

std::optional<size_t> TExportEngine::GetNextObject() {
    const size_t index = nextObjectIndex_++;
    return index < project_->ExportTables.size() ? std::optional(index) : std::nullopt;
}

void TExportEngine::Post(const TProgressMessage& message) const {
    if (OnProgress)
        OnProgress(message);
}

bool TExportEngine::HasWritten(const QString& fileKey) const {
    const std::scoped_lock lock(writtenMutex_);
    return writtenFiles_.contains(fileKey);
}

void TExportEngine::AddWritten(const QString& fileKey) {
    const std::scoped_lock lock(writtenMutex_);
    writtenFiles_.insert(fileKey);
}

std::vector<size_t> TExportEngine::TablesMadeIn(const QString& fileKey) const {
    const std::scoped_lock lock(writtenMutex_);
    std::vector<size_t> objects;
    for (auto [made, end] = madeTables_.equal_range(fileKey); made != end; ++made)
        objects.push_back(made->second);
    return objects;
}

void TExportEngine::AddMadeTable(const QString& fileKey, size_t objectIndex) {
    const std::scoped_lock lock(writtenMutex_);
    madeTables_.emplace(fileKey, objectIndex);
}

bool TExportEngine::IsNamedByAnotherObject(size_t objectIndex, const QString& nameAsOpened, const QString& fileKey,
                                           const std::function<std::vector<TObjectFileNames>()>& makeNames) {
    const std::scoped_lock lock(namesMutex_);
    const std::vector<TObjectFileNames>& all = NamesOf(makeNames);
    for (size_t other = 0; other < all.size(); ++other) {
        const TObjectFileNames& names = all[other];
        if (other == objectIndex)
            continue;
        // A name that an earlier object's split may give a part is that object's, and the other fails without it.
        if (!names.FileKey.isEmpty() && names.FileKey == fileKey && !ClaimOf(all, other, fileKey, true))
            return true;
        if (std::ranges::find(names.Beside, fileKey) != names.Beside.end())
            return true;
        // A later object comes to a name that this one's may take only once this one has ended.
        if (other < objectIndex && !completed_[other] && std::ranges::any_of(names.Patterns, [&](const auto& pattern) {
                return pattern.match(nameAsOpened).hasMatch();
            }))
            return true;
    }
    return false;
}

void TExportEngine::NameObjectFiles(const std::function<std::vector<TObjectFileNames>()>& makeNames) {
    const std::scoped_lock lock(namesMutex_);
    NamesOf(makeNames);
}

const std::vector<TExportEngine::TObjectFileNames>& TExportEngine::NamesOf(
    const std::function<std::vector<TObjectFileNames>()>& makeNames) {
    if (!objectFileNames_)
        objectFileNames_ = makeNames();
    return *objectFileNames_;
}

std::vector<size_t> TExportEngine::EarlierObjects(size_t objectIndex,
                                                  const std::function<std::vector<TObjectFileNames>()>& makeNames,
                                                  const std::function<bool(const TObjectFileNames&)>& test) {
    const std::scoped_lock lock(namesMutex_);
    const std::vector<TObjectFileNames>& names = NamesOf(makeNames);
    std::vector<size_t> earlier;
    for (size_t other = 0; other < objectIndex && other < names.size(); ++other) {
        if (test(names[other]))
            earlier.push_back(other);
    }
    return earlier;
}

bool TExportEngine::WaitUntilEnded(const std::vector<size_t>& objects, std::stop_token stop,
                                   const std::function<bool()>& then) {
    std::unique_lock lock(writtenMutex_);
    return turns_.wait(lock, stop, [&] {
        return std::ranges::all_of(objects, [&](size_t other) { return ended_[other]; }) && (!then || then());
    });
}

bool TExportEngine::WaitForEarlierObjectsOfName(size_t objectIndex, const QString& nameAsOpened, std::stop_token stop,
                                                const std::function<std::vector<TObjectFileNames>()>& makeNames) {
    const std::vector<size_t> earlier = EarlierObjects(objectIndex, makeNames, [&](const TObjectFileNames& names) {
        return std::ranges::any_of(names.Patterns,
                                   [&](const auto& pattern) { return pattern.match(nameAsOpened).hasMatch(); });
    });
    return earlier.empty() || WaitUntilEnded(earlier, stop);
}

std::optional<TExportEngine::TEarlierClaim> TExportEngine::EarlierClaim(
    size_t objectIndex, int fileNumber, bool sharesName,
    const std::function<std::vector<TObjectFileNames>()>& makeNames) {
    const std::scoped_lock lock(namesMutex_);
    const std::vector<TObjectFileNames>& names = NamesOf(makeNames);
    if (objectIndex >= names.size() || names[objectIndex].FileKey.isEmpty())
        return std::nullopt;
    // A part lies beside the file that it is split from, and what goes with a part is named as that goes with the file.
    const TObjectFileNames& own = names[objectIndex];
    if (auto claim =
            ClaimOf(names, objectIndex, NumberedFileName(own.FileKey, fileNumber), sharesName && fileNumber == 1))
        return claim;
    // Where more than one name goes, the one that is the earlier object's own file or part is told.
    std::optional<TEarlierClaim> told;
    for (size_t beside = 0; beside < own.Beside.size(); ++beside) {
        auto claim = ClaimOf(names, objectIndex, NumberedFileName(own.Beside[beside], fileNumber), false);
        if (claim && (!told || claim->Kind < told->Kind)) {
            told = claim;
            told->OwnBesideIndex = static_cast<int>(beside);
        }
    }
    return told;
}

std::optional<TExportEngine::TEarlierClaim> TExportEngine::ClaimOf(const std::vector<TObjectFileNames>& names,
                                                                   size_t objectIndex, const QString& fileKey,
                                                                   bool sharesName) {
    for (size_t other = 0; other < objectIndex && other < names.size(); ++other) {
        const TObjectFileNames& earlier = names[other];
        if (earlier.FileKey.isEmpty())
            continue;
        using enum TEarlierClaim::TKind;
        if (earlier.FileKey == fileKey && !sharesName)
            return TEarlierClaim{other, File};
        if (const int part = earlier.Splits ? SplitPartNumber(earlier.FileKey, fileKey) : 0; part > 0)
            return TEarlierClaim{other, Part, part};
        for (const QString& beside : earlier.Beside) {
            const int part = beside == fileKey ? 1 : earlier.Splits ? SplitPartNumber(beside, fileKey) : 0;
            if (part > 0)
                return TEarlierClaim{other, Beside, part};
        }
    }
    return std::nullopt;
}

void TExportEngine::NoteCompleted(size_t objectIndex) {
    const std::scoped_lock lock(namesMutex_);
    completed_[objectIndex] = true;
}

bool TExportEngine::TryTake(const QString& fileKey) {
    const std::scoped_lock lock(writtenMutex_);
    return takenFiles_.insert(fileKey).second;
}

bool TExportEngine::TakeInTurn(size_t objectIndex, const QString& fileKey, std::stop_token stop,
                               const std::function<std::vector<TObjectFileNames>()>& makeNames) {
    // The keys of the objects as they were made together, so that one folder gives them all alike.
    QString own;
    {
        const std::scoped_lock lock(namesMutex_);
        const std::vector<TObjectFileNames>& names = NamesOf(makeNames);
        own = objectIndex < names.size() ? names[objectIndex].FileKey : QString();
    }
    const std::vector<size_t> earlier = EarlierObjects(
        objectIndex, makeNames, [&](const TObjectFileNames& names) { return !own.isEmpty() && names.FileKey == own; });
    return WaitUntilEnded(earlier, stop, [&] { return takenFiles_.insert(fileKey).second; });
}

void TExportEngine::Release(const std::vector<QString>& fileKeys) {
    {
        const std::scoped_lock lock(writtenMutex_);
        for (const QString& key : fileKeys)
            takenFiles_.erase(key);
    }
    turns_.notify_all();
}

void TExportEngine::NoteEnded(size_t objectIndex) {
    {
        const std::scoped_lock lock(writtenMutex_);
        ended_[objectIndex] = true;
    }
    turns_.notify_all();
}

void TExportEngine::PrepareSingleFile() {
    if (project_->ExportFile.isEmpty())
        throw EExportEngineError("The project names no export file.");
    singleFileName_ = MakeExportFileName(project_->ExportFile);
    if (project_->GetExportTypeCode() == TExportType::Access)
        TAccessDataWriter::CheckFileName(singleFileName_);
    // The old file stays until the run has a new one: a writer builds it beside the old one and replaces that only at
    // the end of a run in which an object was exported, and a dump takes the place of the earlier one only once the
    // utility has succeeded.
    if (IsExternalToolExport(project_->GetExportTypeCode()))
        TExportExternalAppThread::RefuseFiles(*project_, singleFileName_);
}

// A run of this user that was killed may have left a commit unfinished and hidden files wherever it wrote: they are put
// right before anything else happens. The folders that this run writes to are looked into only for the journals of an
// earlier version, which kept them there and which are left alone with a warning.
void TExportEngine::RecoverFolders() {
    std::set<QString> folders;
    const auto add = [&](const QString& folder) { folders.insert(CanonicalFileName(JoinPath(folder, "."))); };
    add(project_->ExportDir);
    if (IsSingleFileMode())
        add(ExtractFilePath(MakeExportFileName(project_->ExportFile)));
    // The dump utility's log is written beside its place, too.
    if (const auto* dump = dynamic_cast<const TOraExportOptions*>(project_->ExportOptions.get());
        dump && dump->EnableLogFile && !dump->LogFileName.isEmpty())
        add(ExtractFilePath(dump->LogFileName));
    const auto* blob = dynamic_cast<const TBlob2FileWriterProperties*>(project_->ExportOptions.get());
    const QString blobTemplate =
        !blob || blob->FileNameTemplate.isEmpty() ? project_->BlobFileTemplate : blob->FileNameTemplate;
    for (const TExportedObjectInfo& object : project_->ExportTables) {
        if (!blob) {
            if (!object.FileName.isEmpty())
                add(ExtractFilePath(MakeExportFileName(object.FileName)));
            continue;
        }
        const QString folder = object.ExportDir.isEmpty() ? project_->ExportDir : object.ExportDir;
        add(folder);
        // The folder of the template, where the object's name is all it depends on.
        QString inner = ExtractFilePath(blobTemplate);
        inner.replace("{table_name}", MakePathComponent(object.TableName), Qt::CaseInsensitive);
        if (!inner.isEmpty() && !inner.contains(u'{'))
            add(JoinPath(folder, inner));
    }
    warnings_ = ::RecoverFolders({folders.begin(), folders.end()});
}

void TExportEngine::RefreshLists() {
    const auto exports = [this](TExportObjectType type) {
        return std::ranges::count(project_->ExportTables, type, &TExportedObjectInfo::ObjType) > 0;
    };
    if (exports(TExportObjectType::eotTable))
        Database->Tables.RefreshQuiet();
    if (exports(TExportObjectType::eotView))
        Database->Views.RefreshQuiet();
}

size_t TExportEngine::WorkerCount() const {
    const TPerformanceOptions& options = project_->PerformanceOptions;
    const int wanted = options.UseMultipleThreads && !IsSingleFileMode() ? std::max(options.ThreadCount, 1) : 1;
    return std::min(static_cast<size_t>(wanted), project_->ExportTables.size());
}

template <typename Thread>
void TExportEngine::StartThread() {
    ++runningCount_;
    try {
        threads_.emplace_back([this] {
            Thread(*this).Execute(stop_.get_token());
            EndThread();
        });
    } catch (const std::system_error&) {
        // Fewer workers than were asked for still export everything.
        EndThread();
        if (threads_.empty())
            throw;
    }
}

void TExportEngine::EndThread() {
    const auto now = std::chrono::steady_clock::now();
    if (--runningCount_ == 0)
        endTick_ = now.time_since_epoch().count();
}

QString ApplyFileNameDateTemplate(const QString& nameTemplate, const QString& fileName, const QDateTime& moment,
                                  const TFormatSettings& settings) {
    // Control characters pass through the date format untouched.
    constexpr QChar kName(1);
    constexpr QChar kExt(2);
    QString pattern = nameTemplate;
    pattern.replace("{file_name}", kName, Qt::CaseInsensitive).replace("{file_ext}", kExt, Qt::CaseInsensitive);
    TFormatSettings inName = settings;
    if (QDir::fromNativeSeparators(inName.DateSeparator) == u"/")
        inName.DateSeparator = u'-';

    QString result;
    for (const QChar c : FormatDateTime(pattern, moment, inName))
        result += c == kName ? ChangeFileExt(fileName, "") : c == kExt ? ExtractFileExt(fileName).mid(1) : c;
    return result;
}
