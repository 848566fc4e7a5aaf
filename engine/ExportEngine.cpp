#include "engine/ExportEngine.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "engine/ExportExternalAppThread.h"
#include "engine/ExportThread.h"
#include "framework/DateTimeFormat.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "platform/system/SystemFunx.h"
#include "writers/flat/mdb/AccessDataWriter.h"

TExportEngine::~TExportEngine() {
    Abort();
    WaitFor();
}

void TExportEngine::Start(const TProjectInfo& project) {
    if (!Database)
        throw EExportEngineError("Database is not specified!.");
    if (project.GetExportTypeCode() == TExportType::None || !project.ExportOptions)
        throw EExportEngineError(Format("Unknown export type '%s'.", project.ExportType));
    project_ = &project;
    startTime_ = QDateTime::currentDateTime();
    startTick_ = std::chrono::steady_clock::now();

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
}

void TExportEngine::Abort() {
    stop_.request_stop();
}

void TExportEngine::WaitFor() {
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

bool TExportEngine::IsTimedOut(std::chrono::steady_clock::time_point now) const {
    const TPerformanceOptions& options = project_->PerformanceOptions;
    return options.UseExportTimeout &&
           std::chrono::floor<std::chrono::minutes>(now - startTick_).count() > options.ExportTimeout;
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

bool TExportEngine::HasWritten(const QString& fileName) const {
    const std::scoped_lock lock(writtenMutex_);
    return writtenFiles_.contains(fileName);
}

void TExportEngine::AddWritten(const QString& fileName) {
    const std::scoped_lock lock(writtenMutex_);
    writtenFiles_.insert(fileName);
}

bool TExportEngine::TryTake(const QString& fileName) {
    const std::scoped_lock lock(writtenMutex_);
    return takenFiles_.insert(fileName).second;
}

void TExportEngine::Release(const std::vector<QString>& fileNames) {
    const std::scoped_lock lock(writtenMutex_);
    for (const QString& name : fileNames)
        takenFiles_.erase(name);
}

void TExportEngine::PrepareSingleFile() {
    if (project_->ExportFile.isEmpty())
        throw EExportEngineError("The project names no export file.");
    singleFileName_ = MakeExportFileName(project_->ExportFile);
    // A name that the writer would refuse must not cost the user the file that has it.
    if (project_->GetExportTypeCode() == TExportType::Access)
        TAccessDataWriter::CheckFileName(singleFileName_);
    // A dump takes the place of the earlier one only once the utility has succeeded.
    if (IsExternalToolExport(project_->GetExportTypeCode())) {
        if (!project_->DeleteExistingExportFiles && QFileInfo::exists(singleFileName_)) {
            throw EExportEngineError(Format(
                "The file '%s' already exists. To replace it, turn on \"Delete files if exist\".", singleFileName_));
        }
        return;
    }
    if (!project_->DeleteExistingExportFiles)
        return;
    if (const QString reason = TryDeleteFile(singleFileName_); !reason.isEmpty()) {
        throw EExportEngineError(
            GetLocalizedTextFmt("sUnableDeleteFileFmt", "Unable to delete the file '%s'. %s", singleFileName_, reason));
    }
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
            --runningCount_;
        });
    } catch (const std::system_error&) {
        // Fewer workers than were asked for still export everything.
        --runningCount_;
        if (threads_.empty())
            throw;
    }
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
