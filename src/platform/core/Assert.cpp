#include "platform/core/Assert.h"

#include "platform/io/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    Log::Errorf("Assertion failed: {} ({}) at {}:{}", why, condition, file, line);
    if constexpr (kAssertsAbort) {
        // The log may be buffered or silenced: the reason also goes straight to stderr.
        std::fprintf(stderr, "Assertion failed: %s (%s) at %s:%d\n", why, condition, file, line);
        std::abort();
    }
}

}  // namespace engine
