#pragma once
// REGOLITH_ASSERT(cond, "why"): a programmer's invariant. When COND is false the message, the
// condition and the place are written to the diagnostic log; debug and sanitizer builds then
// abort, release builds go on. The macro yields COND, so the code can recover in release:
//
//     if (!REGOLITH_ASSERT(walkDepth_ == 0, "the component list is compacted between walks")) return;

namespace engine {

/// Writes the failed assertion to the log; aborts unless this is a release build (NDEBUG).
void AssertFailed(const char* condition, const char* why, const char* file, int line);

/// True in builds where a failed assertion aborts (debug and sanitizer builds).
constexpr bool kAssertsAbort =
#ifdef NDEBUG
    false;
#else
    true;
#endif

}  // namespace engine

#define REGOLITH_ASSERT(cond, why) \
    (static_cast<bool>(cond) ? true : (::engine::AssertFailed(#cond, (why), __FILE__, __LINE__), false))
