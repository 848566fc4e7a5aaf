#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/db/DataSet.h"
#include "platform/db/RowBatch.h"

// Reads the rows of an open data set on a thread of its own, in batches, while the caller writes the batches that came
// before. At most kBatches are in flight, so memory does not grow with the rows. Until the pipeline is gone the data
// set belongs to its thread; only its columns may be looked at, which reading leaves alone.
class TRowPipeline {
public:
    // Some milliseconds of rows, so that on a busy machine either thread can lose its core for a while without holding
    // up the other: with four, the reading thread waited for an empty batch several times as often.
    static constexpr size_t kBatches = 16;

    // Rows that come slowly go to the writer once it has waited this long for them, however few, so that it can tell
    // how far it has got as the rows come.
    static constexpr std::chrono::milliseconds kMostHeld{100};

    explicit TRowPipeline(TDataSet& dataSet);
    // Stops the reading, and waits for a fetch that is under way.
    ~TRowPipeline();
    TRowPipeline(const TRowPipeline&) = delete;

    // The rows in their order, and none after the last. An error of the data set is raised here, after the rows that
    // came before it. A row is valid until the next call.
    std::optional<TRow> Next();
    // Whether Next has a row without asking the reading thread for more, which may keep it waiting.
    bool HasRowsAtHand() const { return writing_ && nextRow_ < writing_->RowCount(); }

private:
    void Read(const std::stop_token& stop);
    TRowBatch* TakeEmpty(const std::stop_token& stop);
    void Hand(TRowBatch*& batch);
    void End(std::exception_ptr error);
    bool WaitUntilWritten(const std::stop_token& stop);
    bool TakeFilled();

    TDataSet& dataSet_;
    std::array<TRowBatch, kBatches> batches_;
    // What both threads change lies apart from what the writing thread alone uses for each row, so that neither waits
    // for a cache line of the other's but when a batch changes hands.
    alignas(64) std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<TRowBatch*> empty_;
    std::deque<TRowBatch*> filled_;
    bool ended_ = false;
    std::exception_ptr error_;
    // Set by the writing thread when it has waited long for a batch, and read by the reading thread after each row.
    alignas(64) std::atomic<bool> wanted_ = false;
    alignas(64) TRowBatch* writing_ = nullptr;
    size_t nextRow_ = 0;  // of that batch
    std::vector<TValue> row_;
    std::unique_ptr<TRowFinisher> finisher_;
    std::jthread reader_;  // last, so that it has stopped before the rest goes
};
