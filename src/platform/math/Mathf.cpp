/*
 * Scalar helpers for wrapping, angles, easing, rounding and repeatable 2D noise. The angle
 * functions take the shortest signed turn from deltaAngle, which rests on repeat. No state is kept
 * between calls: smoothDamp's caller holds the velocity, and the noise reads a constant table.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Mathf {

float repeat(float t, float length) {
    float r = std::fmod(t, length);
    // fmod keeps the sign of t: -30 over 360 stays -30 and becomes 330 here.
    if (r < 0.0f) r += length;
    // A tiny negative t rounds up to length itself; that is the same place as 0.
    if (r >= length) r = 0.0f;
    return r;
}

float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    return length - std::fabs(t - length);
}

// The result lies in (-180, 180]: from 350 to 10, -340 wraps to 20.
float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    // Within reach it returns target as given, so 350 may become 10, not 370; partial steps are
    // not wrapped.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger value, about 1 at a million; the Epsilon term takes over
    // near zero.
    return std::fabs(b - a) < std::max(1e-6f * scale, Epsilon * 8.0f);
}

// Pass the same currentVelocity variable on every call, since the motion continues from it.
float smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap, accurate-enough stand-in for exp(-x) at the step sizes games use.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    // Caps speed by chasing a nearer target when the gap exceeds maxChange; originalTarget stays
    // for the overshoot test.
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // The polynomial decay can step past the target on large steps; never let it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

int floorToInt(float f) {
    return static_cast<int>(std::floor(f));
}
int ceilToInt(float f) {
    return static_cast<int>(std::ceil(f));
}
int roundToInt(float f) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(f));
}

namespace {

// A fixed shuffle of 0..255 so the noise field is the same on every run and platform.
constexpr std::array<std::uint8_t, 256> makePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = static_cast<std::uint8_t>(i);
    // The seed must not be zero, or the shifts and xors would yield zero forever.
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t tmp = p[i];
        p[i] = p[j];
        p[j] = tmp;
    }
    return p;
}
constexpr std::array<std::uint8_t, 256> kPerm = makePermutation();

int hash(int x, int y) {
    // Masking also wraps negative cells (-1 becomes 255), so the noise repeats every 256 units.
    return kPerm[(kPerm[x & 255] + y) & 255];
}

// Eight unit gradients spaced 45 degrees apart.
float gradientDot(int h, float dx, float dy) {
    constexpr float d = 0.70710678f;
    switch (h & 7) {
        case 0:
            return dx;
        case 1:
            return -dx;
        case 2:
            return dy;
        case 3:
            return -dy;
        case 4:
            return d * (dx + dy);
        case 5:
            return d * (-dx + dy);
        case 6:
            return d * (dx - dy);
        default:
            return d * (-dx - dy);
    }
}

float fade(float t) {
    // Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float perlinNoise(float x, float y) {
    // Floor, not truncation, keeps offsets in [0, 1) below zero: -0.25 lies in cell -1 at 0.75. At
    // whole-number points the noise is exactly 0.5.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;

    const float n00 = gradientDot(hash(ix, iy), dx, dy);
    const float n10 = gradientDot(hash(ix + 1, iy), dx - 1.0f, dy);
    const float n01 = gradientDot(hash(ix, iy + 1), dx, dy - 1.0f);
    const float n11 = gradientDot(hash(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);

    const float u = fade(dx);
    const float v = fade(dy);
    const float n = lerpUnclamped(lerpUnclamped(n00, n10, u), lerpUnclamped(n01, n11, u), v);
    // With unit gradients |n| <= sqrt(1/2); map that range onto [0, 1].
    return clamp01(0.5f + n * 0.70710678f);
}

}  // namespace Mathf
