#include "platform/db/oracle/OciLibrary.h"

#include <cerrno>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <link.h>

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"

namespace {

constexpr char kLibraryName[] = "libclntsh.so";
// An Instant Client does not always come with the link that has no version.
constexpr const char* kSuffixes[] = {"", ".23.1", ".21.1", ".19.1", ".18.1", ".12.1", ".11.1"};

// Null when no file of that name loads; the reason is added to the faults unless there simply is no such file.
void* TryLibrary(const QString& fileName, QStringList& faults) {
    void* library = dlopen(QFile::encodeName(fileName).constData(), RTLD_LAZY);
    if (!library) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        if (!reason.startsWith(fileName) || !reason.endsWith(SysErrorMessage(ENOENT)))
            faults << Format("%s could not be loaded: %s", fileName, reason);
    }
    return library;
}

// Null when there is none, and then the failure says so.
void* FindLibrary(QString& failure) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString home = qEnvironmentVariable("ORACLE_HOME");
    QStringList prefixes = {programFolder + u'/', ""};
    if (!home.isEmpty())
        prefixes << home + "/lib/";

    QStringList faults;
    for (const QString& prefix : prefixes) {
        for (const char* suffix : kSuffixes) {
            if (void* library = TryLibrary(prefix + kLibraryName + suffix, faults))
                return library;
        }
    }
    faults.prepend(
        Format("Unable to load the Oracle client library. %s, with and without a version suffix, was "
               "looked for in '%s', on the system's library path and in $ORACLE_HOME/lib (%s).",
               kLibraryName, programFolder, home.isEmpty() ? "ORACLE_HOME is not set" : home + "/lib"));
    failure = faults.join(u'\n');
    return nullptr;
}

QString LoadedFileName(void* library) {
    link_map* loaded = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &loaded) != 0 || !loaded)
        return {};
    return QFileInfo(QFile::decodeName(loaded->l_name)).absoluteFilePath();
}

}  // namespace

oci::Library oci::LoadClient() {
    QString failure;
    void* library = FindLibrary(failure);
    if (!library)
        throw EDatabaseError(failure);

    // Every client from release 12.1 on has each of these; OCIDefineByPos2, the newest, came with it.
    const auto resolve = [&]<typename Function>(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(dlsym(library, name));
        if (!function) {
            throw EDatabaseError(
                Format("The Oracle client library %s has no function %s. The clients of release "
                       "12.1 and later have every function that is needed: install one of them.",
                       LoadedFileName(library), name));
        }
    };
    Library client{};
    resolve(client.EnvNlsCreate, "OCIEnvNlsCreate");
    resolve(client.HandleAlloc, "OCIHandleAlloc");
    resolve(client.HandleFree, "OCIHandleFree");
    resolve(client.DescriptorAlloc, "OCIDescriptorAlloc");
    resolve(client.DescriptorFree, "OCIDescriptorFree");
    resolve(client.AttrGet, "OCIAttrGet");
    resolve(client.AttrSet, "OCIAttrSet");
    resolve(client.ErrorGet, "OCIErrorGet");
    resolve(client.ServerAttach, "OCIServerAttach");
    resolve(client.ServerDetach, "OCIServerDetach");
    resolve(client.ServerRelease, "OCIServerRelease");
    resolve(client.Break, "OCIBreak");
    resolve(client.SessionBegin, "OCISessionBegin");
    resolve(client.SessionEnd, "OCISessionEnd");
    resolve(client.StmtPrepare2, "OCIStmtPrepare2");
    resolve(client.StmtExecute, "OCIStmtExecute");
    resolve(client.StmtFetch2, "OCIStmtFetch2");
    resolve(client.StmtRelease, "OCIStmtRelease");
    resolve(client.ParamGet, "OCIParamGet");
    resolve(client.DefineByPos2, "OCIDefineByPos2");
    resolve(client.DefineDynamic, "OCIDefineDynamic");
    resolve(client.LobRead2, "OCILobRead2");
    resolve(client.LobIsTemporary, "OCILobIsTemporary");
    resolve(client.LobFreeTemporary, "OCILobFreeTemporary");
    resolve(client.LobFileOpen, "OCILobFileOpen");
    resolve(client.LobFileClose, "OCILobFileClose");
    resolve(client.DateTimeGetDate, "OCIDateTimeGetDate");
    resolve(client.DateTimeGetTime, "OCIDateTimeGetTime");
    resolve(client.DateTimeGetTimeZoneOffset, "OCIDateTimeGetTimeZoneOffset");
    resolve(client.IntervalGetYearMonth, "OCIIntervalGetYearMonth");
    resolve(client.IntervalGetDaySecond, "OCIIntervalGetDaySecond");
    return client;
}

QString oci::ClientFolder() {
    QString failure;
    void* library = FindLibrary(failure);
    Dl_info origin{};
    if (!library || !dladdr(dlsym(library, "OCIEnvNlsCreate"), &origin))
        return {};
    return QFileInfo(QFile::decodeName(origin.dli_fname)).absolutePath();
}
