#pragma once

#include <array>
#include <functional>

#include <QString>

class TOutputFile;
class TSealedFile;

// The container of an XLS file: a small file system of 512-byte sectors. Ours holds its streams one behind the other,
// each in one piece, and then the directory and the allocation table.
namespace compound {

constexpr int64_t kFirstStreamOffset = 512;
// Leaves room for the allocation table within the format's 2 GB.
constexpr int64_t kMaxContentSize = 2'100'000'000;

struct TStream {
    QString Name;
    int64_t Size;
    std::function<void()> Write;
};

// Two streams, in the order of the directory: the one with the shorter name first.
void WriteFile(TOutputFile& out, const std::array<TStream, 2>& streams);

struct TExtent {
    int64_t Start;
    int64_t End;
};

// Where the streams lie in a file that WriteFile made.
std::array<TExtent, 2> FindStreams(TSealedFile& file);

}  // namespace compound
