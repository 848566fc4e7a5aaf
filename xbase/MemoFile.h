#pragma once

#include <cstdint>
#include <string_view>

#include "xbase/DBFWriterProperties.h"

class TOutputFile;

namespace dbf {

QString MemoFileName(const QString& tableFileName, TDBFFileVersion version);

// The long texts of a table. Each begins on a block, whose number its record holds.
class TMemoFile {
public:
    TMemoFile(TOutputFile& out, TDBFFileVersion version);

    // False for a text with the character that ends the memos of dBase III and Clipper.
    bool CanHold(std::string_view text) const;

    void BeginMemo();
    void Append(std::string_view text);
    // The memo's first block.
    int64_t EndMemo();
    void Finish();

private:
    enum class TKind { Base3, Base4, FoxPro };

    int64_t BlockSize() const { return kind_ == TKind::FoxPro ? 64 : 512; }

    TOutputFile& out_;
    TKind kind_;
    int64_t memoStart_ = 0;
};

}  // namespace dbf
