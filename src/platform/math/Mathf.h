#pragma once
// Scalar helpers shared by the whole engine. Angles are in degrees unless a name says otherwise.
#include <cmath>
#include <limits>

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest positive normal float: the "anything above zero" threshold.
inline constexpr float Epsilon = std::numeric_limits<float>::min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// t is clamped to [0, 1].
constexpr float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
// Where value sits between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 otherwise.
constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// Steps from current towards target by at most maxDelta without passing it.
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if ((diff >= 0.0f ? diff : -diff) <= maxDelta) return target;
    return current + sign(diff) * maxDelta;
}

// Hermite ease between from and to; t is clamped to [0, 1].
constexpr float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// t wrapped into [0, length).
float repeat(float t, float length);
// t bounced back and forth between 0 and length.
float pingPong(float t, float length);
// Shortest signed turn from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// Like lerp but takes the short way round; the result is not wrapped into [0, 360).
float lerpAngle(float a, float b, float t);
// Like moveTowards but takes the short way round.
float moveTowardsAngle(float current, float target, float maxDelta);
// Equality with a tolerance relative to the magnitude of the operands.
bool approximately(float a, float b);

// Critically damped approach of target. currentVelocity carries state between calls; the caller
// passes its own deltaTime so simulation and tests stay deterministic.
float smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);

int floorToInt(float f);
int ceilToInt(float f);
// Ties go to the even integer.
int roundToInt(float f);

// Deterministic 2-D gradient noise in [0, 1]; 0.5 at every integer lattice point.
float perlinNoise(float x, float y);

}  // namespace Mathf
