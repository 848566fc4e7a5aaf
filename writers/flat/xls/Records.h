#pragma once

#include "platform/system/Bytes.h"

class TSealedFile;

// BIFF8, the format of the workbook stream in an XLS file: records, each behind its type and size.
namespace biff {

enum class TRecordType : U16 {
    Eof = 0x000A,
    Date1904 = 0x0022,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    BoundSheet = 0x0085,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Dimensions = 0x0200,
    Row = 0x0208,
    Number = 0x0203,
    BoolErr = 0x0205,
    Window2 = 0x023E,
    Style = 0x0293,
    Format = 0x041E,
    Bof = 0x0809,
};

constexpr size_t kRecordHeaderSize = 4;
constexpr size_t kMaxRecordSize = 8224;
// Precedes the characters of a string that has two bytes for each.
constexpr U8 kWideString = 1;

template <typename... Numbers>
auto Record(TRecordType type, Numbers... fields) {
    return Pack(type, U16((sizeof fields + ... + 0)), fields...);
}

std::string RecordWithBody(TRecordType type, std::string_view body);

// A string behind its length, which takes one byte or two.
std::string ShortString(QStringView text);
std::string LongString(QStringView text);

// Goes through the records in a part of a file.
class TRecordReader {
public:
    TRecordReader(TSealedFile& file, int64_t start, int64_t end) : file_(&file), next_(start), end_(end) {}

    // Raises EDamagedFile at the end of the part.
    TRecordType Next();
    // What has not been taken of the record at hand.
    TByteReader& Body() { return body_; }

private:
    std::string_view Take(size_t count);

    TSealedFile* file_;
    int64_t next_;
    int64_t end_;
    std::string block_;
    size_t used_ = 0;
    TByteReader body_;
};

}  // namespace biff
