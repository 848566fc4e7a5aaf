#include "platform/db/oracle/OciLibrary.h"

#include <cerrno>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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
            faults << Format("'%s' could not be loaded: %s", fileName, reason);
    }
    return library;
}

QString LoadedFileName(void* library) {
    link_map* loaded = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &loaded) != 0 || !loaded)
        return {};
    return QFileInfo(QFile::decodeName(loaded->l_name)).absoluteFilePath();
}

// Every client from release 12.1 on has each of these; OCIDefineByPos2, the newest, came with it. Null when the
// client has them all, else the first that it lacks.
const char* Resolve(void* library, oci::Library& client) {
    const char* missing = nullptr;
    const auto take = [&]<typename Function>(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(dlsym(library, name));
        if (!function && !missing)
            missing = name;
    };
    take(client.EnvNlsCreate, "OCIEnvNlsCreate");
    take(client.HandleAlloc, "OCIHandleAlloc");
    take(client.HandleFree, "OCIHandleFree");
    take(client.DescriptorAlloc, "OCIDescriptorAlloc");
    take(client.DescriptorFree, "OCIDescriptorFree");
    take(client.AttrGet, "OCIAttrGet");
    take(client.AttrSet, "OCIAttrSet");
    take(client.ErrorGet, "OCIErrorGet");
    take(client.ServerAttach, "OCIServerAttach");
    take(client.ServerDetach, "OCIServerDetach");
    take(client.ServerRelease, "OCIServerRelease");
    take(client.Break, "OCIBreak");
    take(client.SessionBegin, "OCISessionBegin");
    take(client.SessionEnd, "OCISessionEnd");
    take(client.StmtPrepare2, "OCIStmtPrepare2");
    take(client.StmtExecute, "OCIStmtExecute");
    take(client.StmtFetch2, "OCIStmtFetch2");
    take(client.StmtRelease, "OCIStmtRelease");
    take(client.ParamGet, "OCIParamGet");
    take(client.DefineByPos2, "OCIDefineByPos2");
    take(client.DefineDynamic, "OCIDefineDynamic");
    take(client.LobRead2, "OCILobRead2");
    take(client.LobIsTemporary, "OCILobIsTemporary");
    take(client.LobFreeTemporary, "OCILobFreeTemporary");
    take(client.LobFileOpen, "OCILobFileOpen");
    take(client.LobFileClose, "OCILobFileClose");
    take(client.DateTimeGetDate, "OCIDateTimeGetDate");
    take(client.DateTimeGetTime, "OCIDateTimeGetTime");
    take(client.DateTimeGetTimeZoneOffset, "OCIDateTimeGetTimeZoneOffset");
    take(client.IntervalGetYearMonth, "OCIIntervalGetYearMonth");
    take(client.IntervalGetDaySecond, "OCIIntervalGetDaySecond");
    return missing;
}

struct TClient {
    void* Handle;
    oci::Library Functions;
};

// The places to look, each a folder with its slash or nothing for wherever the loader finds the name: the program's
// folder, each folder of the library path, which the loader would look in only up to the first that holds a name,
// the loader's own places and the Oracle home. A folder of the library path that only the loader can read, being
// empty or holding one of its variables, is left to it.
QStringList PlacesToLook(const QString& programFolder, const QString& home) {
    QStringList prefixes = {programFolder + u'/'};
    for (const QString& folder : qEnvironmentVariable("LD_LIBRARY_PATH").split(QRegularExpression("[:;]"))) {
        if (!folder.isEmpty() && !folder.contains(u'$'))
            prefixes << (folder.endsWith(u'/') ? folder : folder + u'/');
    }
    prefixes << "";
    if (!home.isEmpty())
        prefixes << home + "/lib/";
    prefixes.removeDuplicates();
    return prefixes;
}

// The first client in the places to look that has every function: one that is too old may come before a newer one,
// such as an old client early on the library path before one later on it or in the Oracle home. Raises when there is
// none, naming every client that was refused.
TClient FindClient() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString home = qEnvironmentVariable("ORACLE_HOME");
    const QStringList prefixes = PlacesToLook(programFolder, home);

    QStringList faults;
    QStringList tooOld;
    for (const QString& prefix : prefixes) {
        for (const char* suffix : kSuffixes) {
            void* library = TryLibrary(prefix + kLibraryName + suffix, faults);
            if (!library)
                continue;
            TClient client{library, {}};
            const char* missing = Resolve(library, client.Functions);
            if (!missing)
                return client;
            // Under its other names the same file is the same client.
            const QString refused = Format("'%s' has no function %s", LoadedFileName(library), missing);
            if (!tooOld.contains(refused))
                tooOld << refused;
            dlclose(library);
        }
    }
    if (!tooOld.isEmpty()) {
        faults.prepend(
            Format("The Oracle client library %s. The clients of release 12.1 and later have every "
                   "function that is needed: install one of them.",
                   tooOld.join(", and the library ")));
    } else {
        faults.prepend(
            Format("Unable to load the Oracle client library. %s, with and without a version suffix, was "
                   "looked for in '%s', on the system's library path and in $ORACLE_HOME/lib (%s).",
                   kLibraryName, programFolder,
                   home.isEmpty() ? QString("ORACLE_HOME is not set") : Format("'%s/lib'", home)));
    }
    throw EDatabaseError(faults.join(u'\n'));
}

}  // namespace

oci::Library oci::LoadClient() {
    return FindClient().Functions;
}

QString oci::ClientFolder() {
    Dl_info origin{};
    try {
        if (const TClient client = FindClient();
            dladdr(reinterpret_cast<void*>(client.Functions.EnvNlsCreate), &origin))
            return QFileInfo(QFile::decodeName(origin.dli_fname)).absolutePath();
    } catch (const EDatabaseError&) {
    }
    return {};
}
