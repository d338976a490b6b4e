#pragma once
// Timed routines: C++20 coroutines owned by a component. Inside one, `co_await WaitForSeconds{2}`
// waits two seconds of game time (a pause stretches the wait), `co_await NextFrame{}` waits one
// frame and `co_await WaitForSecondsRealtime{1}` waits unscaled time. A routine stops when its
// component's object is disabled or destroyed; it never resumes twice in one frame.
#include "platform/core/Assert.h"
#include "platform/core/Time.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    enum class WaitKind { None, GameTime, RealTime, Frame };

    struct promise_type {
        const Time* clock = nullptr;
        WaitKind kind = WaitKind::None;
        double resumeAt = 0.0;
        long long waitFrame = -1;
        long long lastResumeFrame = -1;
        bool running = false;
        bool cancelled = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type>) const noexcept {}
            void await_resume() const noexcept {}
        };
        // A routine runs only once a component started it, which sets its clock. Without one
        // (a programmer's error) a wait ends at the next look. The analyzer does not follow the
        // promise into a coroutine's frame (clang 14) and takes the member for uninitialised.
        bool HasClock() const {
            // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
            return REGOLITH_ASSERT(clock != nullptr, "a routine runs on its component's clock");
        }
        Awaiter await_transform(WaitForSeconds w) {
            kind = HasClock() ? WaitKind::GameTime : WaitKind::None;
            if (clock) resumeAt = clock->time + w.seconds;
            return {};
        }
        Awaiter await_transform(WaitForSecondsRealtime w) {
            kind = HasClock() ? WaitKind::RealTime : WaitKind::None;
            if (clock) resumeAt = clock->realtime + w.seconds;
            return {};
        }
        Awaiter await_transform(NextFrame) {
            kind = HasClock() ? WaitKind::Frame : WaitKind::None;
            if (clock) waitFrame = clock->frameCount;
            return {};
        }

        /// True when the wait is over at the clock's current reading.
        bool Due() const {
            if (!HasClock()) return true;
            if (lastResumeFrame == clock->frameCount) return false;
            switch (kind) {
                case WaitKind::None:
                    return true;
                case WaitKind::GameTime:
                    return clock->time >= resumeAt;
                case WaitKind::RealTime:
                    return clock->realtime >= resumeAt;
                case WaitKind::Frame:
                    return clock->frameCount > waitFrame;
            }
            return true;
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    promise_type& Promise() const { return handle_.promise(); }

    /// Runs the routine up to its next wait. Must not be called while it is already running.
    void Resume() {
        if (!REGOLITH_ASSERT(handle_ && !handle_.done(), "only a routine that is waiting is resumed")) return;
        auto& p = handle_.promise();
        if (!REGOLITH_ASSERT(!p.running, "a routine is not resumed from inside itself")) return;
        p.running = true;
        if (p.HasClock()) p.lastResumeFrame = p.clock->frameCount;
        handle_.resume();
        p.running = false;
    }

    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_{};
};

}  // namespace engine
