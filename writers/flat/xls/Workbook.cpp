/*
 * Collects the sheets in one scratch file and their texts in another, then joins both behind the
 * global records into a single stream. Each sheet runs from BeginSheet over its cells, row by row,
 * to EndSheet, and Save comes once after the last sheet. A row stays in memory until another row
 * or the end of the sheet flushes it, so that its height can still be set after its cells.
 */
#include "writers/flat/xls/Workbook.h"

#include "framework/CoreDataWriter.h"
#include "framework/SealedFile.h"

namespace biff {

namespace {

enum class TSubstream : U16 { Globals = 0x0005, Worksheet = 0x0010 };

auto Bof(TSubstream substream) {
    constexpr U16 kBiff8 = 0x0600;
    constexpr U16 kBuild = 0x0DBB;
    constexpr U16 kBuildYear = 1996;
    return Record(TRecordType::Bof, kBiff8, substream, kBuild, kBuildYear, U32(0x41), U32(6));
}

auto Window1() {
    constexpr U16 kScrollBarsAndTabs = 0x0038;
    return Record(TRecordType::Window1, U16(0), U16(0), U16(16'000), U16(9'000), kScrollBarsAndTabs, U16(0), U16(0),
                  U16(1), U16(600));
}

auto Window2(bool active) {
    constexpr U16 kGridHeadingsAndZeros = 0x00B6;
    constexpr U16 kSelectedAndShown = 0x0600;
    constexpr U32 kAutomaticGridColor = 64;
    return Record(TRecordType::Window2, U16(kGridHeadingsAndZeros | (active ? kSelectedAndShown : 0)), U16(0), U16(0),
                  kAutomaticGridColor, U32(0), U32(0));
}

std::string BoundSheet(const QString& name, int64_t offset) {
    return RecordWithBody(TRecordType::BoundSheet, std::string(Pack(U32(offset), U16(0))) + ShortString(name));
}

// The COLINFO and DIMENSIONS records, whose size depends only on the number of columns.
std::string Extent(size_t rowCount, std::span<const U16> widths) {
    std::string records;
    for (size_t column = 0; column < widths.size(); ++column)
        records += Record(TRecordType::ColInfo, U16(column), U16(column), widths[column], kDefaultXf, U32(0));
    // The ranges are given as the first index and the one past the last: 10 rows and 3 columns
    // make 0, 10, 0, 3.
    return records += Record(TRecordType::Dimensions, U32(0), U32(rowCount), U16(0), U16(widths.size()), U16(0));
}

void Copy(TOutputFile& from, TOutputFile& to) {
    constexpr int64_t kBlockSize = 256 * 1024;
    std::string block;
    for (int64_t offset = 0; offset < from.Size(); offset += kBlockSize) {
        block.resize(static_cast<size_t>(std::min(kBlockSize, from.Size() - offset)));
        from.ReadAt(offset, block);
        to.Write(block);
    }
}

}  // namespace

TWorkbook::TWorkbook(TOutputFile& out)
    : out_(out),
      cells_(out.FileName(), TFileAccess::Scratch),
      texts_(out.FileName(), TFileAccess::Scratch),
      strings_(texts_) {}

void TWorkbook::BeginSheet(const TSheetName& name, size_t columnCount) {
    columnCount_ = U16(columnCount);
    row_ = 0;
    // The start is relative to cells_. Save adds the size of everything that comes before the
    // sheets in the stream.
    sheets_.push_back({name, cells_.Size()});
    cells_.Write(Bof(TSubstream::Worksheet));
    cells_.Write(Record(TRecordType::DefColWidth, U16(8)));
    extentStart_ = cells_.Size();
    // Holds the place of the real extent, which must come before the cells but is known only after
    // them.
    cells_.Write(Extent(0, std::vector<U16>(columnCount)));
}

void TWorkbook::SetRowHeight(U16 row, U16 height) {
    // Moving to the row first flushes the one before and clears its height, so the new height must
    // be stored after that.
    if (row != row_)
        StartRow(row);
    rowHeight_ = height;
}

void TWorkbook::StartRow(U16 row) {
    constexpr U16 kHeightOfItsOwn = 0x0140;
    constexpr U16 kNoXf = 0x000F;
    // Uses row_ and rowHeight_ while they still describe the finished row. A row without a height
    // of its own gets no ROW record, just its cells.
    if (rowHeight_ != 0)
        cells_.Write(Record(TRecordType::Row, row_, U16(0), columnCount_, rowHeight_, U32(0), kHeightOfItsOwn, kNoXf));
    cells_.Write(rowCells_);
    rowCells_.clear();
    rowHeight_ = 0;
    row_ = row;
}

void TWorkbook::EndSheet(size_t rowCount, std::span<const U16> widths) {
    // Flushes the last row, which no later row would push out; the 0 merely resets row_ for the
    // next sheet.
    StartRow(0);
    // Overwrites the placeholder in place. There must be as many widths as BeginSheet had columns,
    // or the records would run into the cells or leave old ones behind.
    cells_.WriteAt(extentStart_, Extent(rowCount, widths));
    // The first sheet is the one that opens selected.
    cells_.Write(Window2(sheets_.size() == 1));
    cells_.Write(Record(TRecordType::Eof));
    // Stops an export that has already grown too large at the end of a sheet, before the size of
    // the remaining streams is known.
    CheckSize(0);
}

void TWorkbook::Save() {
    strings_.Finish();
    texts_.Write(Record(TRecordType::Eof));
    const std::string origins = Origins();
    // The offsets have a fixed width, so a trial run with 0 gives the final size of the globals.
    // With 1,000 bytes of globals and 5,000 of texts, a sheet that starts at 300 in cells_ is
    // entered at 6,300. The texts must be complete by now, including the EOF record that closes
    // the globals behind them.
    const std::string globals = Globals(std::ssize(Globals(0)) + texts_.Size());
    CheckSize(origins.size() + globals.size());

    const auto writeWorkbook = [&] {
        out_.Write(globals);
        Copy(texts_, out_);
        Copy(cells_, out_);
    };
    compound::WriteFile(out_, {{{"Trallex", std::ssize(origins), [&] { out_.Write(origins); }},
                                {"Workbook", std::ssize(globals) + texts_.Size() + cells_.Size(), writeWorkbook}}});
    // The seal goes into the room that Origins leaves at the head of the first stream, so the file
    // has to be written in full before.
    SealFile(out_, kSealOffset);
}

// Up to the SST.
std::string TWorkbook::Globals(int64_t firstSheetOffset) const {
    constexpr U16 kUtf16 = 1200;
    std::string records(Bof(TSubstream::Globals));
    records += Record(TRecordType::CodePage, kUtf16);
    records += Window1();
    records += Record(TRecordType::Date1904, U16(false));
    records += styles_.Records();
    for (const TSheet& sheet : sheets_)
        records += BoundSheet(sheet.Name, firstSheetOffset + sheet.Start);
    return records;
}

std::string TWorkbook::Origins() const {
    std::string stream(kSealSize, '\0');
    // Each origin is preceded by its length in UTF-16 units, not in bytes.
    for (const TSheet& sheet : sheets_)
        stream.append(Pack(U32(sheet.Origin.size()))).append(Utf16Bytes(sheet.Origin));
    return stream;
}

void TWorkbook::CheckSize(size_t otherBytes) const {
    if (texts_.Size() + cells_.Size() + static_cast<int64_t>(otherBytes) > compound::kMaxContentSize)
        throw EDataWriterError("An XLS file cannot be larger than 2 GB. Split the export into several files.");
}

}  // namespace biff
