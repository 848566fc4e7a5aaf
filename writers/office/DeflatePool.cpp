/*
 * Runs posted tasks in order of arrival on threads that are started as the load demands. One mutex
 * guards the queue, the thread list and the count of unfinished tasks, and is released while a
 * task runs. The destructor drops waiting tasks but lets running ones finish.
 */
#include "writers/office/DeflatePool.h"

#include <algorithm>

TDeflatePool::~TDeflatePool() {
    {
        const std::scoped_lock lock(mutex_);
        ending_ = true;
        tasks_.clear();
    }
    posted_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

size_t TDeflatePool::ThreadCount() {
    // The number of processors may be reported as 0 when it is unknown, hence the lower bound.
    static const size_t count = std::clamp(std::thread::hardware_concurrency(), 1U, 16U);
    return count;
}

void TDeflatePool::Post(std::function<void()> task) {
    {
        const std::scoped_lock lock(mutex_);
        tasks_.push_back(std::move(task));
        ++unfinished_;
        try {
            // The new task is already counted, so a thread is added only if the tasks outnumber
            // the threads. Blocks that each finish before the next is posted share a single
            // thread.
            if (threads_.size() < ThreadCount() && threads_.size() < unfinished_)
                threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // Fewer threads than processors still compress everything.
            if (threads_.empty()) {
                tasks_.pop_back();
                --unfinished_;
                throw;
            }
        }
    }
    posted_.notify_one();
}

bool TDeflatePool::IsFull() const {
    // Two more than there are threads keep all busy while a file takes the result of the oldest.
    const std::scoped_lock lock(mutex_);
    return unfinished_ >= ThreadCount() + 2;
}

void TDeflatePool::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
        if (ending_)
            return;
        const std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
        // Counted down only after the task has run, so IsFull includes running tasks: with 8
        // threads it turns true at 10.
        --unfinished_;
    }
}
