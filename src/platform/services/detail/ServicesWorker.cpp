/*
 * Works the store's jobs on a thread of its own and tells the main thread how far it has come.
 * Jobs are kept without a lock, moved to the queue in one go, taken by the worker as a whole round
 * and run with the mutex free, so handing over more does not wait for a store call. The number in
 * finished_ links both sides: it moves forward once a job has ended and its batch is closed, and
 * waits compare against it.
 */
#include "platform/services/detail/ServicesWorker.h"

#include <algorithm>
#include <utility>

namespace engine::detail {

ServicesWorker::ServicesWorker(std::unique_ptr<ServicesBackend> backend, std::chrono::milliseconds busyLimit)
    : backend_(std::move(backend)), busyLimit_(busyLimit) {
    thread_ = std::thread([this] { Run(); });
}

ServicesWorker::~ServicesWorker() {
    Release();
    bool drop = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        closing_ = true;
        wake_.notify_all();
        // DROP is true when jobs remain after kCloseGrace; Run then leaves at its next look at
        // dropping_, with the rest unworked.
        drop = !progress_.wait_for(lock, kCloseGrace, [&] { return queue_.empty() && !working_; });
        if (drop) {
            dropping_ = true;
            wake_.notify_all();
        }
    }
    if (drop) backend_->Interrupt();
    thread_.join();
}

void ServicesWorker::Release() {
    if (held_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& job : held_) queue_.push_back(std::move(job));
    }
    held_.clear();
    wake_.notify_all();  // after the unlock: the worker wakes to a free mutex
}

std::uint64_t ServicesWorker::Finished() const { return finished_.load(std::memory_order_acquire); }

ServicesWorker::Wait ServicesWorker::WaitFor(std::uint64_t seq, std::chrono::milliseconds timeout) {
    // A timeout of 0 gives no watch at all, and the wait below then only looks at the state.
    for (const auto until = std::chrono::steady_clock::now() + std::min<std::chrono::microseconds>(kWatch, timeout);
         std::chrono::steady_clock::now() < until;) {
        if (finished_.load(std::memory_order_acquire) >= seq) return Wait::Done;
        if (busy_.load(std::memory_order_acquire)) return Wait::Busy;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    progress_.wait_for(lock, timeout, [&] { return finished_ >= seq || busy_; });
    if (finished_ >= seq) return Wait::Done;
    return busy_ ? Wait::Busy : Wait::TimedOut;
}

std::vector<std::string> ServicesWorker::TakeWarnings() {
    if (!warned_.load(std::memory_order_acquire)) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    warned_ = false;
    return std::exchange(warnings_, {});
}

void ServicesWorker::Publish(std::uint64_t seq) {
    if (seq <= finished_.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored under the mutex although it is atomic: otherwise a waiter could test the old
        // value, miss the notify and sleep until its timeout.
        finished_.store(seq, std::memory_order_release);
    }
    progress_.notify_all();
}

void ServicesWorker::EndBatch() {
    if (backend_->EndBatch() == BackendStatus::Ok) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Run publishes a lost batch all the same, so waits for its jobs end; the loss is told by this
    // line.
    warnings_.push_back("the requests answered without a reply were not written (" + backend_->LastError() + ")");
    warned_ = true;
}

void ServicesWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
        if (dropping_ || queue_.empty()) break;
        std::deque<Job> jobs = std::exchange(queue_, {});
        working_ = true;
        lock.unlock();
        // The quiet jobs in a row share one commit; it is made before any other job runs, and the
        // quiet ones count as done only once it is made.
        bool batching = false;
        std::uint64_t heldBack = 0;
        // For quiet 5, quiet 6 and then 7 not quiet: 5 and 6 run, the batch is committed, 6 is
        // published, and only then does 7 run and get published.
        for (Job& job : jobs) {
            if (dropping_) break;
            if (job.quiet && !batching) {
                backend_->BeginBatch();
                batching = true;
            } else if (!job.quiet && batching) {
                EndBatch();
                batching = false;
                Publish(heldBack);
            }
            RunJob(job);
            if (job.quiet)
                heldBack = job.seq;
            else
                Publish(job.seq);
        }
        if (batching) {
            EndBatch();
            Publish(heldBack);
        }
        jobs.clear();  // the work and what it holds go here, on the worker
        lock.lock();
        working_ = false;
        progress_.notify_all();
    }
    queue_.clear();
    working_ = false;
    progress_.notify_all();
}

void ServicesWorker::RunJob(Job& job) {
    const auto start = std::chrono::steady_clock::now();
    std::chrono::milliseconds pause{1};
    while (job.work(*backend_) == Step::Busy) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto waited = std::chrono::steady_clock::now() - start;
        if (closing_ || waited >= busyLimit_) break;  // the job ends busy; its answer says so
        if (!busy_) {
            busy_ = true;
            progress_.notify_all();
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(busyLimit_ - waited);
        // The waits grow 2, 3, 5, 9, 17, 33 and then 51 ms. The added millisecond keeps a wait
        // above zero when LEFT was cut down to 0. Closing cuts the wait short, and the job gets
        // one more try.
        wake_.wait_for(lock, std::min({pause, left, kLongestPause}) + std::chrono::milliseconds(1),
                       [&] { return closing_; });
        pause = std::min(pause * 2, kLongestPause);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
}

}  // namespace engine::detail
