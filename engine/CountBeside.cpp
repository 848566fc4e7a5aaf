/*
 * Counts on a separate thread, while one mutex settles who reports the result. If the thread posts
 * first, TellWithout gives nothing. If TellWithout comes first, the thread only stores its result.
 */
#include "engine/CountBeside.h"

#include <utility>

TCountBeside::TCountBeside(std::function<int64_t()> count, size_t objectIndex, std::stop_token stop, TPost post)
    : thread_([this, count = std::move(count), objectIndex, stop = std::move(stop), post = std::move(post)] {
          const int64_t result = count();
          // Held through both posts, so post must not call back into a method that locks, such as
          // Keeps.
          const std::scoped_lock lock(mutex_);
          result_ = result;
          if (!stop.stop_requested() && !late_) {
              post({objectIndex, TExportStatus::RecordCount, result});
              if (result != 0)
                  post({objectIndex, TExportStatus::Opening});
              posted_ = true;
          }
          // Set under the mutex, so that WaitUntil cannot miss the wake-up between its check and
          // its sleep.
          done_.store(true, std::memory_order_release);
          came_.notify_all();
      }) {}

bool TCountBeside::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return came_.wait_until(lock, deadline, [this] { return HasCome(); });
}

int64_t TCountBeside::Result() {
    if (thread_.joinable())
        thread_.join();
    return result_;
}

bool TCountBeside::Keeps(const TProgressMessage& message) {
    const std::scoped_lock lock(mutex_);
    // After a posted count of 5, a message still queues behind kept ones, so that it cannot
    // overtake them.
    if (late_ || (posted_ && result_ != 0 && kept_.empty()))
        return false;
    kept_.push_back(message);
    return true;
}

std::vector<TProgressMessage> TCountBeside::LetGo() {
    // Joins before locking, as the counting thread needs the mutex to finish.
    Result();
    const std::scoped_lock lock(mutex_);
    return std::exchange(kept_, {});
}

std::optional<std::vector<TProgressMessage>> TCountBeside::TellWithout() {
    const std::scoped_lock lock(mutex_);
    if (posted_)
        return std::nullopt;
    late_ = true;
    return std::exchange(kept_, {});
}

bool TCountBeside::IsLate() const {
    const std::scoped_lock lock(mutex_);
    return late_;
}
