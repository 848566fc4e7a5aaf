/*
 * Rows are packed value by value into one string, which is written to a scratch file as a chunk
 * whenever a row has brought it to 256 KB. Large objects are copied at once to a second scratch
 * file, and the packed row keeps only where they start and end there. Replay decodes the chunks in
 * their order and then the rows still in memory, so the reading of a value has to mirror its
 * writing field for field.
 */
#include "framework/RowSpool.h"

#include <cstring>

namespace {

constexpr size_t kBlockSize = 256 * 1024;
// Shares the tag byte with the kind, so the number of a kind has to stay below 128.
constexpr uint8_t kLargeObjectFlag = 0x80;

template <typename T>
std::string_view BytesOf(const T& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

// Copied rather than read through a pointer, because a value can start at any byte of a block and
// need not be aligned.
template <typename T>
void Take(std::string_view& bytes, T& value) {
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
}

// Both scratch files are chunks, each behind its length.
void WriteChunk(TOutputFile& file, std::string_view chunk) {
    file.Write(BytesOf(chunk.size()));
    file.Write(chunk);
}

// One string serves all the chunks, so what onChunk gets is valid only until it returns. With
// offset equal to end nothing is read.
void ReadChunks(TOutputFile& file, int64_t offset, int64_t end, std::string& chunk,
                const TLargeObject::TPieceHandler& onChunk) {
    while (offset < end) {
        size_t size = 0;
        file.ReadAt(offset, {reinterpret_cast<char*>(&size), sizeof size});
        offset += sizeof size;
        chunk.resize(size);
        file.ReadAt(offset, chunk);
        offset += std::ssize(chunk);
        onChunk(chunk);
    }
}

// Stands in for the original large object during a replay. It reads from Start each time, so it
// can be read more than once.
struct TSpooledObject : TLargeObject {
    TOutputFile* File = nullptr;
    int64_t Start = 0;
    int64_t End = 0;
    std::string Piece;

    void Read(const TPieceHandler& onPiece) override { ReadChunks(*File, Start, End, Piece, onPiece); }
};

// Text and bytes are not copied: Data points into the block, which is why a row from Replay must
// be used before its handler returns.
void TakeValue(std::string_view& bytes, TValue& value, TSpooledObject& object) {
    uint8_t tag = 0;
    Take(bytes, tag);
    // Assigning a whole new value clears what the row before left in this column, such as its
    // LargeObject pointer.
    value = {.Kind = static_cast<TValueKind>(tag & ~kLargeObjectFlag)};
    if (tag & kLargeObjectFlag) {
        Take(bytes, object.Start);
        Take(bytes, object.End);
        value.LargeObject = &object;
    } else if (value.Kind == TValueKind::Integer) {
        Take(bytes, value.Integer);
    } else if (value.Kind == TValueKind::Float) {
        Take(bytes, value.Float);
    } else if (value.Kind == TValueKind::DateTime) {
        Take(bytes, value.DateTime);
    } else if (!value.IsNull()) {
        uint32_t size = 0;
        Take(bytes, size);
        value.Data = bytes.substr(0, size);
        bytes.remove_prefix(size);
    }
}

}  // namespace

void TRowSpool::Add(TRow row, int64_t rowNumber) {
    if (rowCount_++ == 0) {
        firstRowNumber_ = rowNumber;
        columnCount_ = row.size();
    }
    for (const TValue& value : row)
        AddValue(value);
    // Looked at only after a whole row, so that no row is split between chunks; replayBlock counts
    // on that when it decodes until the block is empty.
    if (block_.size() >= kBlockSize) {
        WriteChunk(Scratch(blocks_), block_);
        block_.clear();
    }
}

// The tag decides what follows. The text "abc" takes 8 bytes, one for the tag, four for the length
// and three for the characters, while a null takes the tag alone.
void TRowSpool::AddValue(const TValue& value) {
    block_ += static_cast<char>(static_cast<uint8_t>(value.Kind) | (value.LargeObject ? kLargeObjectFlag : 0));
    if (value.LargeObject)
        AddLargeObject(*value.LargeObject);
    else if (value.Kind == TValueKind::Integer)
        block_ += BytesOf(value.Integer);
    else if (value.Kind == TValueKind::Float)
        block_ += BytesOf(value.Float);
    else if (value.Kind == TValueKind::DateTime)
        block_ += BytesOf(value.DateTime);
    else if (!value.IsNull())
        block_.append(BytesOf(static_cast<uint32_t>(value.Data.size()))).append(value.Data);
}

// The size of the file before and after the copy is the range of the object's chunks. An object
// without pieces gets two equal offsets and is replayed as empty.
void TRowSpool::AddLargeObject(TLargeObject& object) {
    TOutputFile& file = Scratch(largeObjects_);
    block_ += BytesOf(file.Size());
    object.Read([&](std::string_view piece) { WriteChunk(file, piece); });
    block_ += BytesOf(file.Size());
}

void TRowSpool::Replay(const TRowHandler& onRow) {
    std::vector<TValue> row(columnCount_);
    std::vector<TSpooledObject> objects(columnCount_);
    // Null if no large object was added, but then no tag has the flag and File is not used.
    for (TSpooledObject& object : objects)
        object.File = largeObjects_.get();
    const auto replayBlock = [&](std::string_view block) {
        while (!block.empty()) {
            for (size_t column = 0; column < columnCount_; ++column)
                TakeValue(block, row[column], objects[column]);
            onRow(row);
        }
    };
    if (std::string block; blocks_)
        ReadChunks(*blocks_, 0, blocks_->Size(), block, replayBlock);
    // The rows in memory are the latest, so they come last. They stay in place, and the spool can
    // be replayed again.
    replayBlock(block_);
}

TOutputFile& TRowSpool::Scratch(std::unique_ptr<TOutputFile>& file) const {
    if (!file)
        file = std::make_unique<TOutputFile>(outputName_, TFileAccess::Scratch);
    return *file;
}
