/*
 * Writes the shared string table through a buffer of one record and reads it back in a single
 * forward pass. A text that outgrows its record goes on in the next behind a repeated width byte,
 * by which the reader joins the parts. Finish has to follow the last Add, because it writes out
 * the buffer and fills in the counts.
 */
#include "writers/flat/xls/SharedStrings.h"

#include <algorithm>

namespace biff {

namespace {

constexpr size_t kCountsSize = 8;
constexpr size_t kStringHeaderSize = 3;

// Readers decode the text record by record, so a part ends neither within a character nor within a surrogate pair.
size_t PartThatFits(TCellText text, size_t room) {
    // For wide text a room of 8,221 bytes gives 8,220, or 8,218 if the last unit of these is a
    // high surrogate.
    if (!text.Wide)
        return room;
    const size_t size = room - room % 2;
    return QChar::isHighSurrogate(NumberAt<U16>(text.Bytes, size - 2)) ? size - 2 : size;
}

}  // namespace

TSharedStringsWriter::TSharedStringsWriter(TOutputFile& out) : out_(out), body_(kCountsSize, '\0') {}

U32 TSharedStringsWriter::Add(TCellText text) {
    // A text that does not fit starts a new record, so its three-byte header is never split.
    if (kStringHeaderSize + text.Bytes.size() > Room())
        EndRecord();
    body_ += Pack(U16(text.Bytes.size() / (text.Wide ? 2 : 1)), U8(text.Wide));
    while (text.Bytes.size() > Room()) {
        const size_t size = PartThatFits(text, Room());
        body_ += text.Bytes.substr(0, size);
        text.Bytes.remove_prefix(size);
        EndRecord();
        body_ += Pack(U8(text.Wide));
    }
    body_ += text.Bytes;
    return count_++;
}

void TSharedStringsWriter::Finish() {
    EndRecord();
    // Replaces the zeros that the constructor put behind the first header. The total and the
    // number of distinct texts are equal, as repeated texts are not merged.
    out_.WriteAt(kRecordHeaderSize, Pack(count_, count_));
}

void TSharedStringsWriter::EndRecord() {
    out_.Write(Pack(out_.Size() == 0 ? TRecordType::Sst : TRecordType::Continue, U16(body_.size())));
    out_.Write(body_);
    body_.clear();
}

TSharedStringsReader::TSharedStringsReader(TRecordReader& records) : records_(records) {
    records_.Body().Bytes(kCountsSize);
}

TCellText TSharedStringsReader::At(U32 index) {
    // Texts passed over are still decoded: At(5) after At(2) first reads 3 and 4.
    CheckIntact(index >= nextIndex_);
    while (nextIndex_ < index)
        Next();
    return Next();
}

TCellText TSharedStringsReader::Next() {
    TByteReader& body = records_.Body();
    if (body.Rest().empty())
        Continue();
    const size_t length = body.Take<U16>();
    const bool wide = body.Take<U8>() == kWideString;
    const size_t size = wide ? 2 * length : length;
    text_ = body.Bytes(std::min(size, body.Rest().size()));
    while (text_.size() < size) {
        Continue();
        CheckIntact(body.Take<U8>() == wide);
        text_ += body.Bytes(std::min(size - text_.size(), body.Rest().size()));
    }
    ++nextIndex_;
    return {text_, wide};
}

void TSharedStringsReader::Continue() {
    CheckIntact(records_.Next() == TRecordType::Continue);
}

}  // namespace biff
