#include "platform/random.h"

#include <algorithm>

namespace fm {

namespace {
// xoshiro256** seeded by splitmix64: small, fast, and the same on every machine.
uint64_t g_state[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct AutoSeed {
    AutoSeed() { Random::Seed(1); }
} g_autoSeed;
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : g_state) s = SplitMix(x);
}

uint64_t Random::Next() {
    const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits: every float step of 0..1 at this precision, with both ends reachable.
    return static_cast<float>(static_cast<double>(Next() >> 40) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float a, float b) {
    const float v = Value();
    // a + (b - a) need not round to b: Range(-1.3f, 0.7f) could give 0.70000005 and Range(-0.7f, 1.1f)
    // never 1.1f. The top draw is b itself, and nothing lies outside the two ends.
    if (v >= 1.0f) return b;
    const float r = a + (b - a) * v;
    return a <= b ? std::clamp(r, a, b) : std::clamp(r, b, a);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    const uint64_t r = ((Next() >> 32) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r));
}

}  // namespace fm
