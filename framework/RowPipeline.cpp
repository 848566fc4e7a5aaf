#include "framework/RowPipeline.h"

TRowPipeline::TRowPipeline(TDataSet& dataSet)
    : dataSet_(dataSet), row_(dataSet.Columns().size()), finisher_(dataSet.CreateFinisher()) {
    for (TRowBatch& batch : batches_) {
        batch.HandOverWhen(wanted_);
        empty_.push_back(&batch);
    }
    dataSet_.SetReadingAhead(true);
    reader_ = std::jthread([this](std::stop_token stop) { Read(stop); });
}

TRowPipeline::~TRowPipeline() {
    reader_.request_stop();
    reader_.join();
    dataSet_.SetReadingAhead(false);
}

std::optional<TRow> TRowPipeline::Next() {
    if ((!writing_ || nextRow_ == writing_->RowCount()) && !TakeFilled())
        return std::nullopt;
    writing_->CopyRow(nextRow_++, row_);
    if (finisher_)
        finisher_->Finish(row_);
    return row_;
}

// Gives back the batch that has been written, and takes the next.
bool TRowPipeline::TakeFilled() {
    std::unique_lock lock(mutex_);
    if (writing_) {
        empty_.push_back(std::exchange(writing_, nullptr));
        changed_.notify_all();
    }
    const auto came = [this] { return !filled_.empty() || ended_; };
    // Rows that come slowly would wait in a batch that is not full, however quickly the rows before them came: once
    // this thread has waited a while, the reading thread hands over what it has after the row that it is reading.
    if (!changed_.wait_for(lock, kMostHeld, came)) {
        wanted_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, came);
    }
    if (filled_.empty()) {
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
        return false;
    }
    writing_ = filled_.front();
    filled_.pop_front();
    nextRow_ = 0;
    return true;
}

void TRowPipeline::Read(const std::stop_token& stop) {
    TRowBatch* batch = nullptr;
    try {
        while (!dataSet_.Eof()) {
            if (!batch && !(batch = TakeEmpty(stop)))
                return;
            dataSet_.Fill(*batch);
            if (dataSet_.Eof())
                break;
            // Rows that are at hand go to the writer before a fetch that may keep them waiting, and those that it waits
            // for before the batch is full.
            if (batch->IsFull() || dataSet_.NextFetches()) {
                const bool holdsView = batch->HoldsViewOfSource();
                Hand(batch);
                if (holdsView && !WaitUntilWritten(stop))
                    return;
            }
            dataSet_.Next();
        }
        Hand(batch);
        End(nullptr);
    } catch (...) {
        Hand(batch);
        End(std::current_exception());
    }
}

TRowBatch* TRowPipeline::TakeEmpty(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait(lock, stop, [this] { return !empty_.empty(); }))
        return nullptr;
    TRowBatch* batch = empty_.front();
    empty_.pop_front();
    lock.unlock();
    batch->Clear(dataSet_.Columns().size());
    return batch;
}

void TRowPipeline::Hand(TRowBatch*& batch) {
    if (!batch)
        return;
    const std::scoped_lock lock(mutex_);
    if (batch->IsEmpty()) {
        empty_.push_back(batch);
    } else {
        filled_.push_back(batch);
        wanted_.store(false, std::memory_order_relaxed);
    }
    batch = nullptr;
    changed_.notify_all();
}

void TRowPipeline::End(std::exception_ptr error) {
    const std::scoped_lock lock(mutex_);
    ended_ = true;
    error_ = std::move(error);
    changed_.notify_all();
}

bool TRowPipeline::WaitUntilWritten(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    return changed_.wait(lock, stop, [this] { return empty_.size() == batches_.size(); });
}
