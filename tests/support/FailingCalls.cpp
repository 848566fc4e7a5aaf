// The calls through which the program makes, changes, identifies, looks at, locks and lists files, and sets how a
// descriptor reads, each of which fails with EIO once it is the one that SaidFailingCallAt counts to, of the kinds that
// it counts (TestSupport.h). They stand in for those of the C library, which they call otherwise; the library's checked
// inline forms would stand in the way.
#undef _FORTIFY_SOURCE

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace failing_calls {

std::atomic<int> failing{0};  // the number of the call that fails; 0 for none
std::atomic<int> made{0};
std::atomic<unsigned> kinds{kFileCalls};  // of the calls that count

}  // namespace failing_calls

namespace {

// Whether this call, of that kind (TFailingCalls), is the one that fails.
bool Fails(unsigned kind = kFileCalls) {
    if (failing_calls::failing.load() == 0 || (failing_calls::kinds.load() & kind) == 0 ||
        ++failing_calls::made != failing_calls::failing.load())
        return false;
    errno = EIO;
    return true;
}

template <typename TFunction>
TFunction* Next(const char* name) {
    return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int openat(int folder, const char* name, int flags, ...) {
    static auto* const next = Next<int(int, const char*, int, ...)>("openat");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return Fails() ? -1 : next(folder, name, flags, mode);
}

int unlinkat(int folder, const char* name, int flags) noexcept {
    static auto* const next = Next<int(int, const char*, int)>("unlinkat");
    return Fails() ? -1 : next(folder, name, flags);
}

int renameat(int from, const char* name, int to, const char* newName) noexcept {
    static auto* const next = Next<int(int, const char*, int, const char*)>("renameat");
    return Fails() ? -1 : next(from, name, to, newName);
}

int renameat2(int from, const char* name, int to, const char* newName, unsigned flags) noexcept {
    static auto* const next = Next<int(int, const char*, int, const char*, unsigned)>("renameat2");
    return Fails() ? -1 : next(from, name, to, newName, flags);
}

int linkat(int from, const char* name, int to, const char* newName, int flags) noexcept {
    static auto* const next = Next<int(int, const char*, int, const char*, int)>("linkat");
    return Fails() ? -1 : next(from, name, to, newName, flags);
}

int mkdirat(int folder, const char* name, mode_t mode) noexcept {
    static auto* const next = Next<int(int, const char*, mode_t)>("mkdirat");
    return Fails() ? -1 : next(folder, name, mode);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    static auto* const next = Next<ssize_t(int, const void*, size_t)>("write");
    return Fails() ? -1 : next(descriptor, bytes, count);
}

int name_to_handle_at(int folder, const char* name, file_handle* handle, int* mount, int flags) noexcept {
    static auto* const next = Next<int(int, const char*, file_handle*, int*, int)>("name_to_handle_at");
    return Fails() ? -1 : next(folder, name, handle, mount, flags);
}

int fstatat(int folder, const char* name, struct stat* status, int flags) noexcept {
    static auto* const next = Next<int(int, const char*, struct stat*, int)>("fstatat");
    return Fails(kStatusCalls) ? -1 : next(folder, name, status, flags);
}

ssize_t readlink(const char* name, char* bytes, size_t size) noexcept {
    static auto* const next = Next<ssize_t(const char*, char*, size_t)>("readlink");
    return Fails(kPathCalls) ? -1 : next(name, bytes, size);
}

ssize_t readlinkat(int folder, const char* name, char* bytes, size_t size) noexcept {
    static auto* const next = Next<ssize_t(int, const char*, char*, size_t)>("readlinkat");
    return Fails(kPathCalls) ? -1 : next(folder, name, bytes, size);
}

// Its argument, where it takes one, is an integer or a pointer, which passes as a pointer.
int fcntl(int descriptor, int command, ...) {
    static auto* const next = Next<int(int, int, ...)>("fcntl");
    va_list arguments;
    va_start(arguments, command);
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);
    return Fails(kFlagCalls) ? -1 : next(descriptor, command, argument);
}

int flock(int descriptor, int operation) noexcept {
    static auto* const next = Next<int(int, int)>("flock");
    return Fails(kLockCalls) ? -1 : next(descriptor, operation);
}

dirent* readdir(DIR* entries) {
    static auto* const next = Next<dirent*(DIR*)>("readdir");
    return Fails(kListingCalls) ? nullptr : next(entries);
}

}  // extern "C"
