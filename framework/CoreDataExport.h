#pragma once

#include <cstdint>
#include <functional>

class TCoreDataWriter;
class TDataSet;

// The record loop: feeds the rows of an open data set to a writer. A thread of its own reads the rows a few batches
// ahead, while the writer and OnProgress run in the caller's thread, row after row as before.
class TCoreDataExport {
public:
    explicit TCoreDataExport(TCoreDataWriter& writer) : writer_(writer) {}

    // After each record, with the number written so far. Setting abort stops the loop.
    std::function<void(int64_t count, bool& abort)> OnProgress;
    // After the last of the records that have come, with the number written so far, before the loop waits for more,
    // which may not come for a while: where to tell how far it has got.
    std::function<void(int64_t count)> OnRowsWritten;
    // After the last record, before the writer puts its files in place. Setting abort stops the loop there.
    std::function<void(bool& abort)> OnRowsEnd;

    // When it raises or is stopped, the writer has taken back all that it wrote.
    void Execute(TDataSet& dataSet);
    bool Aborted() const { return aborted_; }

private:
    TCoreDataWriter& writer_;
    bool aborted_ = false;
};
