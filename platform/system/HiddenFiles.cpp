#include "platform/system/HiddenFiles.h"

#include <cerrno>
#include <memory>
#include <mutex>

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/NamedLock.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace hidden_files {

namespace {

class TRun {
public:
    QString Id() {
        const std::scoped_lock lock(mutex_);
        if (pid_ != getpid()) {
            // The parent's lock stays the parent's: the child's copy of it must not be given up.
            (void)lock_.release();
            while (!lock_)
                lock_ = TNamedLock::TryAcquire(RunLockName(id_ = RandomId()));
            pid_ = getpid();
        }
        return id_;
    }

private:
    std::mutex mutex_;
    pid_t pid_ = 0;
    QString id_;
    std::unique_ptr<TNamedLock> lock_;
};

TRun& ThisRun() {
    static auto* const run = new TRun;  // lives as long as any thread may write
    return *run;
}

}  // namespace

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

QString RandomId() {
    return QString::number(QRandomGenerator::system()->generate64(), 36).rightJustified(kIdLength, u'0');
}

QString RunLockName(const QString& run) {
    return "export run " + run;
}

QString ThisRunId() {
    return ThisRun().Id();
}

QString RunOf(const QString& name) {
    if (!name.startsWith(kPrefix) || name.size() <= kPrefix.size() + kIdLength ||
        name[kPrefix.size() + kIdLength] != u'-')
        return {};
    const QString run = name.mid(kPrefix.size(), kIdLength);
    for (const QChar c : run) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z'))
            return {};
    }
    return run;
}

[[noreturn]] void FailToWrite(const QString& fileName, int code) {
    throw EFileError(Format("Cannot write the file '%s'. %s", fileName, SysErrorMessage(code)));
}

void CheckStep(const QString& fileName) {
    if (const int fault = InjectedFault())
        FailToWrite(fileName, fault);
}

int RestorePrevious(int folder, const QByteArray& target, const QByteArray& kept, bool removeTarget) {
    const auto failed = [](int result) { return result != 0 && errno != ENOENT; };
    if (!kept.isNull() && renameat(folder, kept, folder, target) == 0) {
        // Renaming one link onto another of the same file removes neither.
        if (failed(unlinkat(folder, kept, 0)))
            return errno;
    } else if (!kept.isNull() && errno != ENOENT) {
        return errno;
    } else if (removeTarget && failed(unlinkat(folder, target, 0))) {
        return errno;  // there was none before, and the new one stays
    }
    return 0;
}

QByteArray Encode(const QString& name) {
    return Native(name).toPercentEncoding();
}

QString Decode(const QByteArray& text) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

QString TJournalName::FileName() const {
    return JoinPath(Folder, Stem + kJournalExt);
}

QString TJournalName::KeptName(const QString& target, int64_t index) const {
    return ExtractFilePath(target) + Stem + u'.' + QString::number(index) + ".old";
}

}  // namespace hidden_files
