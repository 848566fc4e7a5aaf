/*
 * Wraps two streams into a compound file and finds them again in such a file. TLayout works out
 * the sector of every part from the stream sizes alone, before anything is written, so the file
 * can be written in one pass without going back. Header, directory, FAT and DIFAT all take their
 * numbers from that layout, and WriteFile must emit the parts in its order: streams, directory,
 * FAT, DIFAT.
 */
#include "writers/flat/xls/CompoundFile.h"

#include <algorithm>

#include "framework/SealedFile.h"
#include "platform/system/Bytes.h"
#include "platform/system/OutputFile.h"

namespace compound {

namespace {

constexpr U32 kSectorSize = 512;
constexpr U32 kNumbersASector = kSectorSize / 4;
constexpr U32 kFatSectorsInHeader = 109;
constexpr U32 kFatSectorsADifatSector = kNumbersASector - 1;
// A shorter stream would have to go into a second file system, of small sectors.
constexpr U32 kMinStreamSize = 4096;
constexpr size_t kEntrySize = 128;
constexpr size_t kDirectoryOffsetInHeader = 48;
constexpr size_t kStartOffsetInEntry = 116;

constexpr U32 kDifatSector = 0xFFFFFFFC;
constexpr U32 kFatSector = 0xFFFFFFFD;
constexpr U32 kEndOfChain = 0xFFFFFFFE;
constexpr U32 kNone = 0xFFFFFFFF;

enum class TEntryType : U8 { Unused = 0, Stream = 2, Root = 5 };
enum class TColor : U8 { Red = 0, Black = 1 };

// The first sector of each part. The FAT chains the sectors; the DIFAT lists those of the FAT.
struct TLayout {
    explicit TLayout(const std::array<TStream, 2>& streams)
        : SecondStream(SectorsOf(streams[0])), Directory(SecondStream + SectorsOf(streams[1])), Fat(Directory + 1) {
        // Both tables take sectors that they must list themselves.
        for (Difat = End = Fat; FatCount() * kNumbersASector < End;) {
            ++Difat;
            // The minimum keeps the unsigned difference at 0 while the header can list all FAT
            // sectors.
            End = Difat + BlocksFor(FatCount() - std::min(FatCount(), kFatSectorsInHeader), kFatSectorsADifatSector);
        }
    }

    // Rounds up: 5000 bytes take 10 sectors, and even an empty stream takes 8.
    static U32 SectorsOf(const TStream& stream) {
        return BlocksFor(std::max(U32(stream.Size), kMinStreamSize), kSectorSize);
    }
    U32 FatCount() const { return Difat - Fat; }
    // Gives kNone past the last FAT sector, which lets callers fill lists of a fixed length.
    U32 FatSector(U32 index) const { return index < FatCount() ? Fat + index : kNone; }

    // The first three are initialised in this order, each from the one before, so their
    // declarations must not be reordered.
    U32 SecondStream;
    U32 Directory;
    U32 Fat;
    U32 Difat;
    U32 End;
};

// Sector 0 lies behind the header. The cast comes before the product so that it is computed in 64
// bits.
int64_t OffsetOf(U32 sector) {
    return kFirstStreamOffset + int64_t(sector) * kSectorSize;
}

std::string Header(const TLayout& layout) {
    std::string header(76, '\0');
    PutAt(header, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    // The sector sizes are powers of two: 9 stands for 512, which must agree with kSectorSize, and
    // 6 for 64.
    PutAt(header, 24, Pack(U16(0x3E), U16(3), U16(0xFFFE), U16(9), U16(6)));  // version, byte order, sector sizes
    PutAt(header, 44, Pack(layout.FatCount()));
    PutAt(header, kDirectoryOffsetInHeader, Pack(layout.Directory));
    const U32 difatCount = layout.End - layout.Difat;
    PutAt(header, 56, Pack(kMinStreamSize, kEndOfChain, U32(0), difatCount ? layout.Difat : kEndOfChain, difatCount));
    // 76 bytes and 109 numbers of 4 bytes fill the header's 512 exactly.
    for (U32 i = 0; i < kFatSectorsInHeader; ++i)
        header += Pack(layout.FatSector(i));
    return header;
}

struct TEntry {
    QString Name;
    TEntryType Type = TEntryType::Unused;
    TColor Color = TColor::Red;
    U32 Right = kNone;
    U32 Child = kNone;
    U32 Start = 0;
    U32 Size = 0;
};

std::string DirectoryEntry(const TEntry& entry) {
    std::string bytes(kEntrySize, '\0');
    const std::string_view name = Utf16Bytes(entry.Name);
    PutAt(bytes, 0, name);
    // The name's size includes a closing zero character, which the zeroed bytes already supply:
    // "Root Entry" gives 22.
    PutAt(bytes, 64,
          Pack(U16(name.empty() ? 0 : name.size() + 2), entry.Type, entry.Color, kNone, entry.Right, entry.Child));
    PutAt(bytes, kStartOffsetInEntry, Pack(entry.Start, entry.Size));
    return bytes;
}

// The root's children are a red-black tree.
std::string Directory(const std::array<TStream, 2>& streams, const TLayout& layout) {
    // Both sizes are whole sectors, padding included, so they never fall below kMinStreamSize.
    // FindStreams therefore returns extents that may end in padding.
    const U32 firstSize = layout.SecondStream * kSectorSize;
    const U32 secondSize = (layout.Directory - layout.SecondStream) * kSectorSize;
    // The root points to entry 1 and that one to entry 2 on its right, which is why the shorter
    // name has to come first. The unused fourth entry fills up the sector.
    return DirectoryEntry({"Root Entry", TEntryType::Root, TColor::Black, kNone, 1, kEndOfChain}) +
           DirectoryEntry({streams[0].Name, TEntryType::Stream, TColor::Black, 2, kNone, 0, firstSize}) +
           DirectoryEntry(
               {streams[1].Name, TEntryType::Stream, TColor::Red, kNone, kNone, layout.SecondStream, secondSize}) +
           DirectoryEntry({});
}

void WriteFat(TOutputFile& out, const TLayout& layout) {
    for (U32 sector = 0; sector < layout.Fat; ++sector) {
        const U32 next = sector + 1;
        // A sector points to the next, except at the end of a stream and for the directory, which
        // is a single sector. With streams of 8 sectors each, 7, 15 and 16 end their chains.
        out.Write(Pack(next == layout.SecondStream || next >= layout.Directory ? kEndOfChain : next));
    }
    // Runs on past End to fill the last FAT sector with kNone.
    for (U32 sector = layout.Fat; sector < layout.FatCount() * kNumbersASector; ++sector)
        out.Write(Pack(sector < layout.Difat ? kFatSector : sector < layout.End ? kDifatSector : kNone));
}

void WriteDifat(TOutputFile& out, const TLayout& layout) {
    // The header lists the first 109 FAT sectors, so this goes on from there. Each DIFAT sector
    // holds 127 of them and then the number of the next DIFAT sector.
    U32 index = kFatSectorsInHeader;
    for (U32 sector = layout.Difat; sector < layout.End; ++sector) {
        for (U32 i = 0; i < kFatSectorsADifatSector; ++i)
            out.Write(Pack(layout.FatSector(index++)));
        out.Write(Pack(sector + 1 < layout.End ? sector + 1 : kEndOfChain));
    }
}

}  // namespace

void WriteFile(TOutputFile& out, const std::array<TStream, 2>& streams) {
    const TLayout layout(streams);
    // Counts from the start of the file, so out must be empty at first, and a stream must not
    // write more than its Size has reserved. A stream of 5000 bytes gets 120 zeros.
    const auto padTo = [&](U32 sector) { out.Write(std::string(size_t(OffsetOf(sector) - out.Size()), '\0')); };
    out.Write(Header(layout));
    streams[0].Write();
    padTo(layout.SecondStream);
    streams[1].Write();
    padTo(layout.Directory);
    out.Write(Directory(streams, layout));
    WriteFat(out, layout);
    WriteDifat(out, layout);
}

std::array<TExtent, 2> FindStreams(TSealedFile& file) {
    const U32 directorySector = NumberAt<U32>(file.Read(0, kSectorSize), kDirectoryOffsetInHeader);
    const std::string directory = file.Read(OffsetOf(directorySector), kSectorSize);
    const auto extentOf = [&](size_t entry) {
        TByteReader fields(directory, entry * kEntrySize + kStartOffsetInEntry);
        const int64_t start = OffsetOf(fields.Take<U32>());
        const int64_t end = start + fields.Take<U32>();
        CheckIntact(end <= file.Size());
        return TExtent{start, end};
    };
    // Entry 0 is the root; the streams follow in the order in which Directory wrote them.
    return {extentOf(1), extentOf(2)};
}

}  // namespace compound
