/*
 * Draws pseudo-random numbers from a xoshiro128** state held by the current EngineContext. The
 * seed is spread over four state words, next() advances them, and every range, sphere point and
 * rotation is built on next(), so a draw shifts all results after it. Stream numbers come from a
 * separate counter and leave that sequence alone.
 */
#include "platform/core/Random.h"

#include "platform/core/EngineContext.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace {
struct RandomState {
    std::uint32_t state[4] = {};
    std::uint64_t seed = 0;
    std::uint64_t streams = 0;  // stream numbers handed out since the seed was set
    RandomState();
};
RandomState& st() {
    return EngineContext::current().get<RandomState>();
}

// k must lie in 1 to 31; a k of 0 would shift by 32, which is undefined here.
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void seedState(RandomState& r, std::uint64_t s) {
    r.seed = s;
    r.streams = 0;
    // Each splitmix call advances x and then mixes it one-to-one, so a and b differ and the four
    // words cannot all be zero, a state xoshiro would never leave.
    std::uint64_t x = s;
    std::uint64_t a = splitmix(x), b = splitmix(x);
    r.state[0] = static_cast<std::uint32_t>(a);
    r.state[1] = static_cast<std::uint32_t>(a >> 32);
    r.state[2] = static_cast<std::uint32_t>(b);
    r.state[3] = static_cast<std::uint32_t>(b >> 32);
}

RandomState::RandomState() {
    seedState(*this, 0);
}
}  // namespace

void Random::seed(std::uint64_t s) {
    seedState(st(), s);
}

std::uint64_t Random::nextStreamNumber() {
    return ++st().streams;
}

std::uint64_t Random::currentSeed() {
    return st().seed;
}

std::uint32_t Random::next() {
    std::uint32_t* gState = st().state;
    const std::uint32_t result = rotl(gState[1] * 5, 7) * 9;
    const std::uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = rotl(gState[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the span of two ints can overflow an int. For range(0,
    // 10), a draw of 2^31 gives 2^31 * 10 >> 32 = 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Multiply-shift maps 32 random bits onto the span without a modulo bias worth noticing.
    const std::uint64_t r = (static_cast<std::uint64_t>(next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::onUnitSphere() {
    const float z = range(-1.0f, 1.0f);
    const float a = range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3{r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root keeps the density even: a value
    // of 0.125 gives radius 0.5.
    return onUnitSphere() * std::cbrt(value());
}

Quaternion Random::rotation() {
    // Shoemake's method: uniform over the rotation group.
    const float u1 = value(), u2 = range(0.0f, 2.0f * Mathf::PI),
                u3 = range(0.0f, 2.0f * Mathf::PI);
    // The squares of s1 and s2 add up to 1, which makes the quaternion unit length.
    const float s1 = std::sqrt(1.0f - u1), s2 = std::sqrt(u1);
    return Quaternion{s1 * std::sin(u2), s1 * std::cos(u2), s2 * std::sin(u3), s2 * std::cos(u3)};
}
