/*
 * Writes the long texts of a table to a file of equal blocks, in one of three formats. The
 * constructor reserves room for the header, then each text goes through BeginMemo, Append calls
 * and EndMemo, which returns the block number to keep in the record. Finish comes last, because
 * the header holds the final block count.
 */
#include "xbase/MemoFile.h"

#include <limits>

#include "framework/CoreDataWriter.h"
#include "platform/system/Bytes.h"
#include "platform/system/OutputFile.h"
#include "platform/system/SystemFunx.h"
#include "xbase/TableLayout.h"

namespace dbf {

namespace {

constexpr std::array<char, 512> kZeros{};
constexpr size_t kFileHeaderSize = 512;
constexpr int64_t kMemoHeaderSize = 8;
constexpr U32 kFoxProText = 1;
constexpr U32 kBase4MemoMark = 0x0008FFFF;

}  // namespace

QString MemoFileName(const QString& tableFileName, TDBFFileVersion version) {
    const QString ext = version == TDBFFileVersion::fvxFoxPro ? ".fpt" : ".dbt";
    return ChangeFileExt(tableFileName, ExtractFileExt(tableFileName) == ".DBF" ? ext.toUpper() : ext);
}

TMemoFile::TMemoFile(TOutputFile& out, TDBFFileVersion version)
    : out_(out),
      kind_(version == TDBFFileVersion::fvxFoxPro  ? TKind::FoxPro
            : version == TDBFFileVersion::fvxBase4 ? TKind::Base4
                                                   : TKind::Base3) {
    out_.Write({kZeros.data(), kFileHeaderSize});
}

bool TMemoFile::CanHold(std::string_view text) const {
    return kind_ != TKind::Base3 || text.find(kEndOfFile) == text.npos;
}

void TMemoFile::BeginMemo() {
    memoStart_ = out_.Size();
    if (kind_ != TKind::Base3)
        out_.Write({kZeros.data(), kMemoHeaderSize});
}

void TMemoFile::Append(std::string_view text) {
    out_.Write(text);
}

int64_t TMemoFile::EndMemo() {
    const int64_t size = out_.Size() - memoStart_;
    // The length and the block number both go into 32-bit fields. The block at the end is tested,
    // as the first one is never higher.
    if (std::max(size, out_.Size() / BlockSize()) > std::numeric_limits<int32_t>::max())
        throw EDataWriterError("The texts are too large for the memo file of a DBF table.");
    switch (kind_) {
    case TKind::Base3: out_.Write(Pack(kEndOfFile, kEndOfFile)); break;
    case TKind::Base4:
        out_.WriteAt(memoStart_, Pack(kBase4MemoMark, U32(size)));
        out_.Write("\x1F\x1F");  // some readers look for these in spite of the length
        break;
    case TKind::FoxPro:
        // This length leaves out the eight header bytes, which the one for Base4 includes: 100
        // bytes of text give 100 here and 108 there.
        out_.WriteAt(memoStart_, Pack(BigEndian(kFoxProText), BigEndian(U32(size - kMemoHeaderSize))));
        break;
    }
    // Zeros fill the last block, so the next memo starts on a boundary and the division below is
    // exact. A FoxPro text of 100 bytes begun at 512 ends at 620, gets 20 zeros and returns block
    // 8.
    out_.Write({kZeros.data(), static_cast<size_t>(BlocksFor(out_.Size(), BlockSize()) * BlockSize() - out_.Size())});
    return memoStart_ / BlockSize();
}

void TMemoFile::Finish() {
    const U32 nextFreeBlock = U32(out_.Size() / BlockSize());
    std::string header(kFileHeaderSize, '\0');
    PutAt(header, 0, Pack(kind_ == TKind::FoxPro ? BigEndian(nextFreeBlock) : nextFreeBlock));
    switch (kind_) {
    case TKind::Base3: PutAt(header, 16, Pack(U8(3))); break;
    case TKind::Base4: PutAt(header, 18, Pack(U16(0x0102), U16(BlockSize()))); break;
    case TKind::FoxPro: PutAt(header, 6, Pack(BigEndian(U16(BlockSize())))); break;
    }
    out_.WriteAt(0, header);
}

}  // namespace dbf
