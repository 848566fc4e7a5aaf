/*
 * Packs records and strings for writing, and walks the records of a byte range for reading, where
 * the body at hand points into a block that a later read may replace.
 */
#include "writers/flat/xls/Records.h"

#include <algorithm>

#include "framework/SealedFile.h"

namespace biff {

std::string RecordWithBody(TRecordType type, std::string_view body) {
    return std::string(Pack(type, U16(body.size()))).append(body);
}

std::string ShortString(QStringView text) {
    return std::string(Pack(U8(text.size()), kWideString)).append(Utf16Bytes(text));
}

std::string LongString(QStringView text) {
    return std::string(Pack(U16(text.size()), kWideString)).append(Utf16Bytes(text));
}

TRecordType TRecordReader::Next() {
    TByteReader header(Take(kRecordHeaderSize));
    const auto type = header.Take<TRecordType>();
    const size_t size = header.Take<U16>();
    CheckIntact(size <= kMaxRecordSize);
    body_ = TByteReader(Take(size));
    return type;
}

std::string_view TRecordReader::Take(size_t count) {
    constexpr int64_t kBlockSize = 64 * 1024;
    // Reading resumes at next_, the first byte not yet taken, so what the old block still held is
    // read again. A body of at most 8,224 bytes then fits in one block.
    if (count > block_.size() - used_) {
        block_ = file_->Read(next_, std::min(kBlockSize, end_ - next_));
        used_ = 0;
    }
    const std::string_view bytes = TByteReader(block_, used_).Bytes(count);
    used_ += count;
    next_ += static_cast<int64_t>(count);
    return bytes;
}

}  // namespace biff
