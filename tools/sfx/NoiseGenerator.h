#pragma once
/// Our own noise source: a 32-bit xorshift generator, so the same recipe always gives the same bytes.

#include <cstdint>

namespace Regolith::Sfx {

class NoiseGenerator {
public:
    /// A zero seed would stick at zero forever, so it is replaced by a fixed non-zero one.
    explicit NoiseGenerator(std::uint32_t seed) : m_State(seed != 0 ? seed : 0x9E3779B9u) {}

    /// The next raw 32-bit value.
    std::uint32_t NextBits() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }

    /// The next value, evenly spread over [-1, 1).
    double Next() { return NextBits() * (2.0 / 4294967296.0) - 1.0; }

    /// Mixes a recipe seed with a stream number, so each voice and note gets its own noise.
    static std::uint32_t StreamSeed(std::uint32_t seed, std::uint32_t stream, std::uint32_t index) {
        std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(stream) << 20) ^ index;
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return static_cast<std::uint32_t>(x) | 1u;
    }

private:
    std::uint32_t m_State;
};

}  // namespace Regolith::Sfx
