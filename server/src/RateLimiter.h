#pragma once
// Token buckets by key (a player id, a client address): each key may make BURST requests at once
// and RATE a second after that. The buckets live in this process: behind several instances a
// key gets each instance's allowance (a balancer that sends a player to one instance keeps it
// to one), and a restart forgets them, which only ever lets more through, never less.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    /// RATE ≤ 0 lets everything through.
    RateLimiter(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}

    /// Takes one token of KEY's bucket; false when it is empty, with RETRY_AFTER the seconds until
    /// the next one (rounded up).
    bool Allow(const std::string& key, int& retryAfter);
    /// Drops buckets that have been full for a while (they hold nothing a new one would not).
    void Prune();

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    static constexpr int kShards = 16;
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    double rate_;
    double burst_;
    Shard shards_[kShards];
};

}  // namespace services
