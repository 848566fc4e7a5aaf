#pragma once

#include <deque>
#include <future>
#include <string>

#include "platform/system/OutputFile.h"
#include "writers/office/DeflatePool.h"

constexpr int kDeflateLevel = 9;

// Makes one raw deflate stream on all processors, those of the pool, which other streams may share. Each block is
// compressed by itself, primed with the end of the one before it, and ends on a byte boundary, so that the results only
// have to be joined.
class TParallelDeflater {
public:
    TParallelDeflater(TOutputFile& out, TDeflatePool& pool);

    void Write(std::string_view bytes) {
        if (bytes.size() > block_.size() - used_)
            return WriteAcrossBlocks(bytes);
        used_ += bytes.copy(block_.data() + used_, bytes.size());
    }
    void Finish();

    // Of what was written, once it is finished.
    uint64_t Size() const { return size_; }
    uint32_t Checksum() const { return checksum_; }

private:
    struct TCompressedBlock {
        std::string Bytes;
        size_t OriginalSize = 0;
        uint32_t Checksum = 0;
    };

    static TCompressedBlock Compress(std::string block, size_t primerSize, bool isLast);

    void WriteAcrossBlocks(std::string_view bytes);
    void StartCompressing(bool isLast);
    void WriteOldest();

    TOutputFile& out_;
    TDeflatePool& pool_;
    std::string block_;  // begins with its primer
    size_t primerSize_ = 0;
    size_t used_ = 0;
    std::deque<std::future<TCompressedBlock>> running_;
    uint64_t size_ = 0;
    uint32_t checksum_ = 0;
};
