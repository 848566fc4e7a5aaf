/*
 * A seal is a mark followed by a CRC-32 of all bytes of the file except the seal's own. SealFile
 * computes it from a finished output file and writes it into the place left for it. TSealedFile
 * opens an existing file, computes the seal again and raises unless the two are equal. Both go
 * through SealOf, which takes the way of reading as a parameter, so writer and checker cannot
 * differ in what they sum.
 */
#include "framework/SealedFile.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/system/Bytes.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// The digit counts the layouts of our files: one that an older program could not read back needs the next.
constexpr std::string_view kMark = "Trallex1";
constexpr int64_t kBlockSize = 128 * 1024;

// Skips the seal, which cannot be part of its own checksum. With a size of 300,000 and the seal at
// 100, it sums 0 to 100 and then 112 to 300,000, the latter in blocks from 112, 131,184 and
// 262,256, the last of 37,744 bytes.
template <typename Reader>
std::string SealOf(int64_t size, int64_t sealOffset, Reader read) {
    uLong checksum = 0;
    for (auto [offset, end] : {std::pair(int64_t(0), sealOffset), std::pair(sealOffset + kSealSize, size)}) {
        for (; offset < end; offset += kBlockSize) {
            const std::string block = read(offset, std::min(kBlockSize, end - offset));
            checksum = crc32_z(checksum, reinterpret_cast<const Bytef*>(block.data()), block.size());
        }
    }
    // Eight characters of mark and four bytes of checksum make up kSealSize.
    return std::string(kMark).append(Pack(U32(checksum)));
}

[[noreturn]] void FailToRead(const QString& fileName, const QFile& file) {
    throw EFileError(Format("Cannot read the file '%s'. %s", fileName, file.errorString()));
}

}  // namespace

// Has to be the last write, since any later change to another byte breaks the seal. What stands in
// the seal's place beforehand does not matter.
void SealFile(TOutputFile& file, int64_t sealOffset) {
    const auto read = [&](int64_t offset, int64_t count) {
        std::string block(static_cast<size_t>(count), '\0');
        file.ReadAt(offset, block);
        return block;
    };
    file.WriteAt(sealOffset, SealOf(file.Size(), sealOffset, read));
}

TSealedFile::TSealedFile(const TOutputFile& replaced, int64_t sealOffset) : fileName_(replaced.FileName()) {
    const QString& fileName = fileName_;
    // The name is looked up in the folder that is already open, so renaming the folder meanwhile
    // does not lead elsewhere. O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK
    // keeps the opening of a named pipe from waiting for a writer; the test for a regular file
    // then rejects the pipe.
    const int descriptor = openat(replaced.Folder()->Descriptor(), QFile::encodeName(ExtractFileName(fileName)),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        // Taken before close, which may change errno. A descriptor that was opened but is not a
        // regular file has no error of its own, hence EINVAL.
        const int code = descriptor < 0 ? errno : EINVAL;
        if (descriptor >= 0)
            close(descriptor);
        throw EFileError(Format(
            "Cannot read the file '%s'. %s", fileName,
            code == ELOOP ? "The name is that of a symbolic link, which is not followed." : SysErrorMessage(code)));
    }
    if (!file_.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        FailToRead(fileName_, file_);
    size_ = file_.size();
    // Read checks against size_, so that is set first. A file too short for a seal gives an empty
    // one, which fails the test for the mark, and the whole file is summed only if the mark is
    // there.
    const std::string seal = size_ >= sealOffset + kSealSize ? Read(sealOffset, kSealSize) : "";
    if (!seal.starts_with(kMark) || seal != SealOf(size_, sealOffset, std::bind_front(&TSealedFile::Read, this))) {
        throw EFileError(
            Format("The file '%s' was written or changed by another program, so nothing can be added to it. Choose "
                   "another file or, to replace it, turn on \"Delete files if exist\".",
                   fileName));
    }
}

std::string TSealedFile::Read(int64_t offset, int64_t count) {
    // Compared by subtraction, because offset + count could overflow when they are taken from the
    // content of a file.
    CheckIntact(offset >= 0 && count >= 0 && count <= size_ - offset);
    std::string bytes(static_cast<size_t>(count), '\0');
    if (!file_.seek(offset) || file_.read(bytes.data(), count) != count)
        FailToRead(fileName_, file_);
    return bytes;
}
