#pragma once
// The clocks of one running game.

namespace engine {

/// Game time and frame time are scaled by the time scale; the physics step length is fixed;
/// real time is unscaled. A time scale of 0 stops game time, frame time and fixed steps while
/// frames, per-frame hooks and real time go on.
struct Time {
    double time = 0.0;                     ///< game time: scaled seconds since start
    float deltaTime = 0.0f;                ///< scaled seconds of the current frame
    float unscaledDeltaTime = 0.0f;        ///< real seconds of the current frame
    float fixedDeltaTime = 0.02f;          ///< physics step length (50 Hz)
    double fixedTime = 0.0;                ///< game time of the last fixed step
    double realtime = 0.0;                 ///< real seconds since start (unscaled)
    float timeScale = 1.0f;                ///< 0 while paused, 1 otherwise
    float maximumDeltaTime = 1.0f / 3.0f;  ///< at most this much game time is caught up per frame
    long long frameCount = 0;              ///< frames started so far
    bool inFixedStep = false;              ///< true while fixed-step hooks and the physics step run

    /// Game time as a float, as components read it.
    float Now() const { return static_cast<float>(time); }
    float Real() const { return static_cast<float>(realtime); }
};

}  // namespace engine
