#pragma once
// The thread the game services' back end runs on. Jobs are worked in the order they came, one at
// a time; a job that finds the store held by another installation is tried again after a pause
// (a few milliseconds, growing to 50) until its busy limit, and then ends as it is (its result
// says busy). Quiet jobs next to each other (writes nobody waits for) share one commit; a job
// counts as done only once its writes are committed, so whatever the game is told has been
// written.
//
// The main thread keeps the jobs of a frame and hands them over together, reads how far the
// worker is, and may wait for it for a while; it never waits on a busy store: a wait ends as soon
// as the worker is held by one.
#include "platform/services/ServicesBackend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::detail {

class ServicesWorker {
public:
    /// What one try of a job did: Busy when the store was held and nothing was done.
    enum class Step { Done, Busy };
    using Work = std::function<Step(ServicesBackend&)>;
    struct Job {
        std::uint64_t seq = 0;  ///< rising with every job handed over
        bool quiet = false;     ///< a write nobody waits for: may share a commit with its neighbours
        Work work;              ///< runs on the worker; holds no callback of the game's
    };
    /// How a wait for a job ended.
    enum class Wait {
        Done,      ///< the job is done
        Busy,      ///< the worker is waiting for a store another installation holds
        TimedOut,  ///< the job took longer than the wait
    };

    /// How long a closing worker lets the jobs still queued finish before it drops them.
    static constexpr std::chrono::milliseconds kCloseGrace{250};
    /// The longest pause between two tries of a busy job.
    static constexpr std::chrono::milliseconds kLongestPause{50};
    /// A wait first watches the worker this long before it sleeps: most jobs are done by then,
    /// and a sleeping thread costs as much again to wake.
    static constexpr std::chrono::microseconds kWatch{50};

    ServicesWorker(std::unique_ptr<ServicesBackend> backend, std::chrono::milliseconds busyLimit);
    /// Closes: the jobs queued (and kept) are still worked (a busy store is no longer waited for) for at most
    /// kCloseGrace; what is left then is dropped, a call in progress interrupted, and the thread
    /// joined. Nothing is answered any more.
    ~ServicesWorker();
    ServicesWorker(const ServicesWorker&) = delete;
    ServicesWorker& operator=(const ServicesWorker&) = delete;

    /// Keeps JOB until Release (main thread), which hands over every job kept, in order, at once.
    void Hold(Job job) { held_.push_back(std::move(job)); }
    void Release();
    bool Holding() const { return !held_.empty(); }
    /// The last job done; every job before it is done too (0: none yet).
    std::uint64_t Finished() const;
    /// Waits until job SEQ is done, the worker waits for a busy store, or TIMEOUT passes.
    Wait WaitFor(std::uint64_t seq, std::chrono::milliseconds timeout);
    /// Lines for the log from the worker (writes of a batch that were lost), oldest first.
    std::vector<std::string> TakeWarnings();

private:
    void Run();
    void RunJob(Job& job);
    void Publish(std::uint64_t seq);
    void EndBatch();

    std::unique_ptr<ServicesBackend> backend_;
    const std::chrono::milliseconds busyLimit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // jobs queued, or closing
    std::condition_variable progress_;  // a job done, the store found busy, or the queue worked off
    std::deque<Job> queue_;
    // Written under the mutex; the main thread reads the first two without it, so a frame that
    // only looks does not wait for the worker's hold on the mutex.
    std::atomic<std::uint64_t> finished_{0};
    std::atomic<bool> warned_{false};    // warnings_ holds lines
    bool working_ = false;               // jobs taken from the queue are in hand
    std::atomic<bool> busy_{false};      // the job in hand waits for a store another installation holds
    bool closing_ = false;               // no more waiting for a busy store
    std::atomic<bool> dropping_{false};  // the jobs left are dropped
    std::vector<std::string> warnings_;
    std::vector<Job> held_;  // main thread only
    std::thread thread_;
};

}  // namespace engine::detail
