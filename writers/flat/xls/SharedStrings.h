#pragma once

#include "platform/system/OutputFile.h"
#include "writers/flat/xls/Records.h"

// The texts of all cells are in one table, the SST, that runs on over CONTINUE records. Ours has an entry for each
// cell, in the order of the cells, so that neither writing nor reading has to keep the texts in memory.
namespace biff {

// Latin-1 or, when wide, UTF-16.
struct TCellText {
    std::string_view Bytes;
    bool Wide = false;
};

class TSharedStringsWriter {
public:
    explicit TSharedStringsWriter(TOutputFile& out);

    // The index of the text.
    U32 Add(TCellText text);
    void Finish();

private:
    size_t Room() const { return kMaxRecordSize - body_.size(); }
    void EndRecord();

    TOutputFile& out_;
    std::string body_;
    U32 count_ = 0;
};

class TSharedStringsReader {
public:
    // The records stand on the SST.
    explicit TSharedStringsReader(TRecordReader& records);

    // Indexes must rise from call to call. The text is valid until the next one.
    TCellText At(U32 index);

private:
    TCellText Next();
    void Continue();

    TRecordReader& records_;
    int64_t nextIndex_ = 0;
    std::string text_;
};

}  // namespace biff
