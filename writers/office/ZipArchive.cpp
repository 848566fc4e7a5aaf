/*
 * Writes a zip container through minizip, whose file access is routed to an output file by
 * callbacks. Short texts are handed over whole and compressed or stored by the library. A large
 * entry instead runs through a parallel deflater into a scratch file and is copied into the
 * archive as finished bytes when it ends. Begin, write and end have to follow one another for such
 * an entry, and closing the archive comes last, as it writes the directory.
 */
#include "writers/office/ZipArchive.h"

#include <algorithm>
#include <utility>

#include <minizip/zip.h>

#include "platform/system/LocalTime.h"
#include "platform/system/StringFunx.h"

// The library's handle, writing through a TOutputFile. An exception cannot pass through the library, so a failed write
// is kept and raised when the call is back.
class TZipArchive::TMinizip {
public:
    // ToDeflate leaves compression to the library; Deflated announces bytes that are compressed
    // already and go in unchanged.
    enum class TContent { Stored, ToDeflate, Deflated };

    explicit TMinizip(TOutputFile& out) : out_(out) {
        // The object itself serves as the open stream, because the library takes a null stream for
        // a failure. The callbacks keep its address, so it must neither move nor be copied.
        zlib_filefunc64_def functions{.zopen64_file = [](voidpf self, const void*, int) { return self; },
                                      .zwrite_file = OnWrite,
                                      .ztell64_file = OnTell,
                                      .zseek64_file = OnSeek,
                                      .zclose_file = [](voidpf, voidpf) { return 0; },
                                      .opaque = this};
        handle_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
        Check(handle_ ? ZIP_OK : ZIP_INTERNALERROR);
    }
    ~TMinizip() {
        // Closing is still needed to free the library's memory, but with this flag set OnWrite
        // drops the bytes, so no directory is added to an unfinished file.
        abandoned_ = true;
        if (handle_)
            zipClose(handle_, nullptr);
    }
    TMinizip(const TMinizip&) = delete;

    void OpenEntry(const QString& name, TContent content, bool zip64 = false) {
        const bool stored = content == TContent::Stored;
        Check(zipOpenNewFileInZip2_64(handle_, name.toUtf8(), &fileInfo_, nullptr, 0, nullptr, 0, nullptr,
                                      stored ? 0 : Z_DEFLATED, stored ? 0 : kDeflateLevel,
                                      content == TContent::Deflated, zip64));
    }
    void Write(std::string_view bytes) {
        // The library takes a 32-bit length, so larger contents have to come in pieces.
        Check(zipWriteInFileInZip(handle_, bytes.data(), static_cast<unsigned>(bytes.size())));
    }
    // For an entry opened as Deflated the library cannot know these: the size is that of the
    // uncompressed data, and the checksum covers the same data.
    void CloseDeflatedEntry(uint64_t size, uint32_t checksum) {
        Check(zipCloseFileInZipRaw64(handle_, size, checksum));
    }

    void AddEntry(const QString& name, TContent content, const QString& text) {
        OpenEntry(name, content);
        Write(text.toStdString());
        Check(zipCloseFileInZip(handle_));
    }
    // The handle is cleared before the call, so the destructor does not close it again, even when
    // Check throws.
    void Close() { Check(zipClose(std::exchange(handle_, nullptr), nullptr)); }

private:
    static zip_fileinfo MadeNow() {
        const std::tm now = LocalTimeNow();
        // DOS counts years from 1980, tm_year from 1900. May 17, 2024 gives 44 << 9 | 5 << 5 | 17
        // = 22705.
        const int dosDate = (now.tm_year - 80) << 9 | (now.tm_mon + 1) << 5 | now.tm_mday;
        // Five bits are left for the seconds, so they are kept in steps of two: 13:45:30 ends in
        // 15.
        const int dosTime = now.tm_hour << 11 | now.tm_min << 5 | now.tm_sec / 2;
        return {.dosDate = static_cast<uLong>(dosDate) << 16 | static_cast<uLong>(dosTime)};
    }

    static uLong OnWrite(voidpf opaque, voidpf, const void* data, uLong size) {
        TMinizip& self = *static_cast<TMinizip*>(opaque);
        const std::string_view bytes(static_cast<const char*>(data), size);
        try {
            if (self.abandoned_ || self.failure_)
                return size;  // the library frees its memory only when it gets through
            // At the end of the file the bytes are appended; anywhere else the library has gone
            // back to fill in a header, and they replace what stands there.
            if (self.position_ == self.out_.Size())
                self.out_.Write(bytes);
            else
                self.out_.WriteAt(self.position_, bytes);
            self.position_ += std::ssize(bytes);
        } catch (...) {
            // Success is reported all the same, and Check raises the kept exception once the
            // library has returned.
            self.failure_ = std::current_exception();
        }
        return size;
    }

    static ZPOS64_T OnTell(voidpf opaque, voidpf) { return static_cast<TMinizip*>(opaque)->position_; }

    static long OnSeek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
        TMinizip& self = *static_cast<TMinizip*>(opaque);
        const int64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                             : origin == ZLIB_FILEFUNC_SEEK_CUR ? self.position_
                                                                : self.out_.Size();
        // Only the position changes here; the file is touched by the next write.
        self.position_ = base + static_cast<int64_t>(offset);
        return 0;
    }

    void Check(int status) const {
        // Asked first, since the kept exception tells the real cause. It stays set, so later calls
        // fail with it as well.
        if (failure_)
            std::rethrow_exception(failure_);
        if (status != ZIP_OK)
            throw EFileError(Format("Cannot write the file '%s'. Zip error %d", out_.FileName(), status));
    }

    TOutputFile& out_;
    const zip_fileinfo fileInfo_ = MadeNow();
    zipFile handle_ = nullptr;
    int64_t position_ = 0;
    std::exception_ptr failure_;
    bool abandoned_ = false;
};

TZipArchive::TZipArchive(TOutputFile& out, TDeflatePool& pool)
    : out_(out), pool_(pool), zip_(std::make_unique<TMinizip>(out)) {}

// Defined here because destroying the pointer needs the complete TMinizip, which the header only
// declares.
TZipArchive::~TZipArchive() = default;

void TZipArchive::AddEntry(const QString& name, const QString& text) {
    zip_->AddEntry(name, TMinizip::TContent::ToDeflate, text);
}

void TZipArchive::AddStoredEntry(const QString& name, const QString& text) {
    zip_->AddEntry(name, TMinizip::TContent::Stored, text);
}

void TZipArchive::BeginEntry(const QString& name) {
    entryName_ = name;
    // The deflater writes into the scratch file, so the file has to exist first. The archive
    // itself stays untouched until EndEntry.
    deflater_.emplace(compressed_.emplace(out_.FileName(), TFileAccess::Scratch), pool_);
}

void TZipArchive::EndEntry() {
    constexpr uint64_t kZip64Size = 0xFFFFFFFF;
    constexpr int64_t kPieceSize = 256 * 1024;
    deflater_->Finish();
    const int64_t size = compressed_->Size();
    // 0xFFFFFFFF is reserved in the 32-bit size fields as a mark for ZIP64, so that value itself
    // needs the larger form. Either size can call for it.
    zip_->OpenEntry(entryName_, TMinizip::TContent::Deflated,
                    std::max(deflater_->Size(), static_cast<uint64_t>(size)) >= kZip64Size);
    std::string piece;
    // 600 KiB are copied as 256, 256 and 88; an empty file is not read at all.
    for (int64_t offset = 0; offset < size; offset += kPieceSize) {
        piece.resize(static_cast<size_t>(std::min(kPieceSize, size - offset)));
        compressed_->ReadAt(offset, piece);
        zip_->Write(piece);
    }
    zip_->CloseDeflatedEntry(deflater_->Size(), deflater_->Checksum());
    // The deflater goes first, as it refers to the scratch file.
    deflater_.reset();
    compressed_.reset();
}

void TZipArchive::Close() {
    zip_->Close();
}
