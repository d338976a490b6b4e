/*
 * Two independent generators built on unsigned integer steps, whose wraparound is well defined.
 * Each keeps its own state and feeds its other draws from its NextU32, so results depend on the
 * order of calls. Bounded integers pass through Below, which may take several steps for one draw.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {

std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// K must stay within 1 to 31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Unbiased draw below BOUND from a 32-bit source.
template <class Source>
std::uint32_t Below(Source&& next, std::uint32_t bound) {
    // This is 2^32 mod BOUND, which must not be zero. For 10 it is 6: rejecting 0 to 5 leaves a
    // multiple of 10 values, so each remainder is equally likely.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = next();
        if (r >= threshold) return r % bound;
    }
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    for (auto& s : s_) s = SplitMix32(x);
    // An all-zero state would stay zero and return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these updates fixes the sequence.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits spread over [0, 1] with both ends reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float a, float b) {
    if (a > b) {
        float t = a;
        a = b;
        b = t;
    }
    float v = a + (b - a) * Value();
    // Rounding can carry the sum just past b.
    return v > b ? b : v;
}

int Random::Range(int a, int b) {
    // An empty range returns without advancing the sequence.
    if (b <= a) return a;
    // Subtracting in 64 bits avoids int overflow: -2000000000 to 2000000000 spans 4000000000,
    // which still fits in 32 unsigned bits.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Below([this] { return NextU32(); }, span)));
}

RandomGenerator::RandomGenerator(std::uint64_t seed) {
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    state_ = 0;
    NextU32();
    state_ += 0x853C49E6748FEA9Bull ^ seed;
    NextU32();
}

std::uint32_t RandomGenerator::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32 into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int RandomGenerator::Next(int bound) {
    if (bound <= 0) return 0;
    return static_cast<int>(Below([this] { return NextU32(); }, static_cast<std::uint32_t>(bound)));
}

int RandomGenerator::Next(int a, int b) {
    if (b <= a) return a;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Below([this] { return NextU32(); }, span)));
}

double RandomGenerator::NextDouble() {
    std::uint64_t hi = NextU32() >> 5, lo = NextU32() >> 6;  // 53 bits
    // 27 high and 26 low bits over 2^53, so the largest result stays below 1.
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

}  // namespace engine
