#pragma once
// Random numbers from our own fixed algorithms, so that equal seeds give equal draws on every
// platform and standard library (no std::uniform_*_distribution anywhere).
#include <cstdint>

namespace engine {

/// The engine's shared generator (xoshiro128** seeded through splitmix). Everything that asks
/// the "shared" generator draws from one sequence, so a reseed repeats every later choice.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { InitState(seed); }
    /// Restarts the sequence from SEED.
    void InitState(std::uint32_t seed);
    /// A float in [a, b], both ends included; a > b is swapped.
    float Range(float a, float b);
    /// An integer in [a, b): b itself is never drawn; returns a when b <= a.
    int Range(int a, int b);
    /// A float in [0, 1].
    float Value();
    /// The raw next 32 bits.
    std::uint32_t NextU32();

private:
    std::uint32_t s_[4]{};
};

/// A separately seeded general-purpose generator (PCG32), independent of the shared one.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0);
    /// An integer in [0, bound); 0 when bound <= 0. Unbiased (rejection sampling).
    int Next(int bound);
    /// An integer in [a, b); a when b <= a.
    int Next(int a, int b);
    /// A double in [0, 1).
    double NextDouble();
    std::uint32_t NextU32();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
