#include "writers/office/ParallelDeflater.h"

#include <algorithm>
#include <cstring>

#include <QScopeGuard>

#include <zlib.h>

namespace {

constexpr size_t kWindowSize = size_t{1} << MAX_WBITS;
constexpr size_t kBlockSize = 512 * 1024;

size_t MostRunningBlocks() {
    // Two more than there are processors keep all busy while the oldest block is waited for.
    return TDeflatePool::ThreadCount() + 2;
}

Bytef* AsBytes(std::string& text) {
    return reinterpret_cast<Bytef*>(text.data());
}

}  // namespace

TParallelDeflater::TParallelDeflater(TOutputFile& out, TDeflatePool& pool)
    : out_(out), pool_(pool), block_(kBlockSize, '\0') {}

void TParallelDeflater::Finish() {
    StartCompressing(true);
    while (!running_.empty())
        WriteOldest();
}

void TParallelDeflater::WriteAcrossBlocks(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == block_.size())
            StartCompressing(false);
        const size_t copied = bytes.copy(block_.data() + used_, block_.size() - used_);
        used_ += copied;
        bytes.remove_prefix(copied);
    }
}

void TParallelDeflater::StartCompressing(bool isLast) {
    // Where other streams keep the pool busy, a stream waits for a block of its own before it adds one.
    while (running_.size() == MostRunningBlocks() || (!running_.empty() && pool_.IsFull()))
        WriteOldest();
    auto compress = std::make_shared<std::packaged_task<TCompressedBlock()>>(
        [block = block_.substr(0, used_), primerSize = primerSize_, isLast]() mutable {
            return Compress(std::move(block), primerSize, isLast);
        });
    std::future<TCompressedBlock> compressed = compress->get_future();
    pool_.Post([compress] { (*compress)(); });
    running_.push_back(std::move(compressed));
    primerSize_ = std::min(used_, kWindowSize);
    std::memmove(block_.data(), block_.data() + used_ - primerSize_, primerSize_);
    used_ = primerSize_;
}

void TParallelDeflater::WriteOldest() {
    const TCompressedBlock block = running_.front().get();
    running_.pop_front();
    out_.Write(block.Bytes);
    size_ += block.OriginalSize;
    checksum_ =
        static_cast<uint32_t>(crc32_combine(checksum_, block.Checksum, static_cast<z_off_t>(block.OriginalSize)));
}

TParallelDeflater::TCompressedBlock TParallelDeflater::Compress(std::string block, size_t primerSize, bool isLast) {
    constexpr int kMemoryLevel = 8;
    constexpr size_t kRoomForFlush = 16;
    z_stream stream{};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // The top level follows a chain of up to 4,096 earlier places for every match. In the XML of a sheet, where each
    // row and cell names its place, those beyond the 256th save about 3 bytes in 1,000 and take a third of the time.
    constexpr int kGoodLength = 32, kMaxLazy = 258, kNiceLength = 258, kMaxChain = 256;
    deflateTune(&stream, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
    const auto end = qScopeGuard([&] { deflateEnd(&stream); });
    deflateSetDictionary(&stream, AsBytes(block), static_cast<uInt>(primerSize));

    TCompressedBlock result{.OriginalSize = block.size() - primerSize};
    stream.next_in = AsBytes(block) + primerSize;
    stream.avail_in = static_cast<uInt>(result.OriginalSize);
    result.Checksum = static_cast<uint32_t>(crc32(0, stream.next_in, stream.avail_in));
    result.Bytes.resize(deflateBound(&stream, stream.avail_in) + kRoomForFlush);
    stream.next_out = AsBytes(result.Bytes);
    stream.avail_out = static_cast<uInt>(result.Bytes.size());
    if (deflate(&stream, isLast ? Z_FINISH : Z_SYNC_FLUSH) != (isLast ? Z_STREAM_END : Z_OK) || stream.avail_out == 0)
        throw Exception("Cannot compress the data.");
    result.Bytes.resize(stream.total_out);
    result.Bytes.shrink_to_fit();
    return result;
}
