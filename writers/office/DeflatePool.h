#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads on which the office files of a run compress their blocks, one for each processor, whatever the number of
// files that are written at once. They start with the first block.
class TDeflatePool {
public:
    TDeflatePool() = default;
    // Once no file uses it any more; the blocks that nobody waits for are dropped.
    ~TDeflatePool();
    TDeflatePool(const TDeflatePool&) = delete;
    TDeflatePool& operator=(const TDeflatePool&) = delete;

    static size_t ThreadCount();

    // Runs the task, which does not throw, on one of the threads, after those posted before it.
    void Post(std::function<void()> task);
    // Whether more blocks wait or compress than keep every thread busy. A file then waits for one of its own before it
    // posts another, so that the blocks in memory do not grow with the number of files.
    bool IsFull() const;

private:
    void Serve();

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    size_t unfinished_ = 0;  // waiting or running
    bool ending_ = false;
    std::vector<std::thread> threads_;
};
