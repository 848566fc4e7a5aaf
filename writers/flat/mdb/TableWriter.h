#pragma once

#include "writers/flat/mdb/LongValues.h"
#include "writers/flat/mdb/TableDefinition.h"

namespace jet {

// Writes the pages of one table. A row takes its values by rising field number; a field that gets none is NULL.
class TTableWriter {
public:
    TTableWriter(TPageFile& file, TTableDefinition table);

    const TField& Field(size_t field) const { return table_.Fields[field]; }
    TIndex& Index(size_t index) { return table_.Indexes[index]; }

    // In its stored form.
    void Put(size_t field, std::string_view value);
    void PutBool(size_t field, bool value);
    // A value of an Ole or Memo field is appended here and then put.
    TLongValues& LongValue(size_t field) { return longValues_.at(field); }
    void PutLongValue(size_t field);
    TRowPointer EndRow();

    // Adds the table's usage maps to the given pages.
    void Finish(TRowPages& maps);

private:
    void BeginRow();
    void BeginVariable(size_t field);

    TPageFile& file_;
    TTableDefinition table_;
    TRowPages rows_;
    std::map<size_t, TLongValues> longValues_;
    // Of a fixed field its offset in the row; of a variable one how many of those come before it.
    std::vector<size_t> places_;
    size_t fixedEnd_ = sizeof(U16);
    size_t variableCount_ = 0;
    size_t spareBytesARow_;

    std::string row_;
    std::vector<U16> variableStarts_;
    std::string notNull_;
    size_t spareBytes_ = 0;
};

}  // namespace jet
