/*
 * Builds the rows of one table as bytes, then writes what describes them. The constructor gives
 * each field its place, the Put methods fill the row at hand, and EndRow closes it, passes it to
 * the row pages and begins the next. Finish belongs after the last EndRow, since it writes the
 * last page and the definition with the final row count.
 */
#include "writers/flat/mdb/TableWriter.h"

#include <algorithm>

#include "framework/CoreDataWriter.h"
#include "platform/system/StringFunx.h"
#include "writers/flat/mdb/UsageMaps.h"

namespace jet {

// The inner minimum keeps the unsigned subtraction from wrapping: when the largest possible row
// exceeds the limit, no bytes are spare.
TTableWriter::TTableWriter(TPageFile& file, TTableDefinition table)
    : file_(file),
      table_(std::move(table)),
      rows_(file, table_.Page),
      spareBytesARow_(kMaxRowSize - std::min(LargestRowSize(table_.Fields), kMaxRowSize)) {
    for (const TField& field : table_.Fields) {
        if (field.IsLong())
            longValues_.emplace(places_.size(), file);
        // A 4-byte number, a text and an 8-byte number get the places 2, 0 and 6, and fixedEnd_
        // becomes 14.
        places_.push_back(field.IsVariable() ? variableCount_++ : fixedEnd_);
        fixedEnd_ += field.FixedSize();
    }
    BeginRow();
}

void TTableWriter::BeginRow() {
    row_.assign(fixedEnd_, '\0');
    PutAt(row_, 0, Pack(U16(places_.size())));
    variableStarts_.clear();
    notNull_.assign(BlocksFor(places_.size(), 8), '\0');
    spareBytes_ = spareBytesARow_;
}

// The NULL fields before it start, and end, at the same place.
void TTableWriter::BeginVariable(size_t field) {
    // Needs rising field numbers, as a lower one would shrink the list and lose starts. If only
    // the third variable field has a value, at offset 20, the starts are 20, 20, 20.
    variableStarts_.resize(places_[field] + 1, U16(row_.size()));
}

void TTableWriter::Put(size_t field, std::string_view value) {
    SetBit(notNull_, 0, field);
    if (!Field(field).IsVariable())
        return PutAt(row_, places_[field], value);
    BeginVariable(field);
    row_ += value;
}

// It has no byte of its own and is never NULL, so that the bit tells its value.
void TTableWriter::PutBool(size_t field, bool value) {
    if (value)
        SetBit(notNull_, 0, field);
}

void TTableWriter::PutLongValue(size_t field) {
    SetBit(notNull_, 0, field);
    BeginVariable(field);
    LongValue(field).End(row_, spareBytes_);
}

TRowPointer TTableWriter::EndRow() {
    if (variableCount_ > 0) {
        // One entry more than there are variable fields: the last is the end of the data. They are
        // stored in reverse, so the end comes first.
        variableStarts_.resize(variableCount_ + 1, U16(row_.size()));
        std::for_each(variableStarts_.rbegin(), variableStarts_.rend(), [this](U16 start) { row_ += Pack(start); });
        row_ += Pack(U16(variableCount_));
    }
    row_ += notNull_;
    // Counted before the check, so that the message numbers rows from 1.
    ++table_.RowCount;
    if (row_.size() > kMaxRowSize) {
        throw EDataWriterError(Format("Row %d takes %d bytes, but MS Access allows %d. Export fewer columns.",
                                      table_.RowCount, row_.size(), kMaxRowSize));
    }
    const TRowPointer pointer = rows_.Add(row_);
    BeginRow();
    return pointer;
}

void TTableWriter::Finish(TRowPages& maps) {
    const auto addMap = [&](const TPageList& pages) { return maps.Add(UsageMap(file_, pages)); };
    rows_.EndPage();
    table_.Maps = {addMap(rows_.Pages()), addMap(rows_.PagesWithRoom())};
    for (auto& [field, values] : longValues_) {
        values.Finish();
        table_.LongFieldMaps[field] = {addMap(values.Pages()), addMap(values.PagesWithRoom())};
    }
    for (const TIndex& index : table_.Indexes)
        table_.IndexMaps.push_back(addMap(WriteIndex(file_, table_.Page, index)));
    // Comes last because the definition holds the pointers to all the maps added above.
    WriteDefinition(file_, table_);
}

}  // namespace jet
