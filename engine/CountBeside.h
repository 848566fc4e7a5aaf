#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/ProgressMessages.h"

// The count of an object's rows, made on a thread and a session of its own while the worker reads and writes the rows.
// The user is told what counting first tells, in that order: as soon as it has come, the count and, unless it is 0,
// "opening"; the messages that the worker posts meanwhile wait here until it lets them go after that. A count that
// takes long is no longer waited for once the worker tells without it; the worker then tells it when it comes.
class TCountBeside {
public:
    using TPost = std::function<void(const TProgressMessage&)>;

    // Starts count, whose result is posted with post, unless the run has been stopped meanwhile.
    TCountBeside(std::function<int64_t()> count, size_t objectIndex, std::stop_token stop, TPost post);
    TCountBeside(const TCountBeside&) = delete;

    bool HasCome() const { return done_.load(std::memory_order_acquire); }
    // Whether it has come by then.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);
    // Waits for the count, and gives it.
    int64_t Result();
    // Whether a message of the worker waits, which is then kept: until the count has been posted and the kept messages
    // have been let go, and after a count of 0 for good.
    bool Keeps(const TProgressMessage& message);
    // Once the count has come: the kept messages, which wait no longer.
    std::vector<TProgressMessage> LetGo();
    // Where the count has not been posted: the kept messages, which the worker posts after an unknown count and
    // "opening", as nothing is posted here or kept any more; none where it has been.
    std::optional<std::vector<TProgressMessage>> TellWithout();
    // Told without the count, which is then the worker's to post.
    bool IsLate() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable came_;
    bool posted_ = false;
    bool late_ = false;
    std::atomic<bool> done_ = false;
    int64_t result_ = -1;
    std::vector<TProgressMessage> kept_;
    std::jthread thread_;  // last, so that it has ended before the rest goes
};
