#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/db/DataSet.h"
#include "platform/db/RowBatch.h"

// Reads the rows of an open data set on a thread of its own, in batches, while the caller writes the batches that came
// before. At most kBatches are in flight, so memory does not grow with the rows. Until the pipeline is gone the data
// set belongs to its thread; only its columns may be looked at, which reading leaves alone.
class TRowPipeline {
public:
    static constexpr size_t kBatches = 4;

    explicit TRowPipeline(TDataSet& dataSet);
    // Stops the reading, and waits for a fetch that is under way.
    ~TRowPipeline();
    TRowPipeline(const TRowPipeline&) = delete;

    // The batches in the order of their rows, and null after the last. An error of the data set is raised here, after
    // the rows that came before it. A batch is valid until the next call.
    const TRowBatch* Next();

private:
    void Read(const std::stop_token& stop);
    TRowBatch* TakeEmpty(const std::stop_token& stop);
    void Hand(TRowBatch*& batch);
    void End(std::exception_ptr error);
    bool WaitUntilWritten(const std::stop_token& stop);

    TDataSet& dataSet_;
    std::array<TRowBatch, kBatches> batches_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<TRowBatch*> empty_;
    std::deque<TRowBatch*> filled_;
    TRowBatch* writing_ = nullptr;
    bool ended_ = false;
    std::exception_ptr error_;
    std::jthread reader_;  // last, so that it has stopped before the rest goes
};
