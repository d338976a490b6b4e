/*
 * Limits requests with one token bucket per key, refilled from the time elapsed at each Allow
 * instead of by a timer. Keys are spread by hash over separately locked shards, so callers in
 * different shards do not wait for each other. Buckets stay in memory until Prune is called.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace services {

bool RateLimiter::Allow(const std::string& key, int& retryAfter) {
    retryAfter = 0;
    if (rate_ <= 0) return true;
    Shard& shard = shards_[std::hash<std::string>()(key) % kShards];
    const auto now = Clock::now();
    std::lock_guard lock(shard.mutex);
    auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + seconds * rate_);
        b.at = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // With 0.25 tokens left and a rate of 0.1, (1 - 0.25) / 0.1 = 7.5, which is answered as 8.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / rate_)));
    return false;
}

void RateLimiter::Prune() {
    if (rate_ <= 0) return;
    const auto now = Clock::now();
    // A bucket left alone this long has refilled: forgetting it changes nothing.
    const auto full = std::chrono::duration<double>(burst_ / rate_ + 1.0);
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        std::erase_if(shard.buckets, [&](const auto& entry) { return now - entry.second.at > full; });
    }
}

}  // namespace services
