/*
 * Packs colours into 32 bits and blends two by a clamped share.
 */
#include "platform/math/Color.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace {
std::uint32_t toByte(float channel) {
    // Clamping keeps each channel within its eight bits; 0.5 gives 127.5, rounded to 128.
    return static_cast<std::uint32_t>(std::lround(Mathf::clamp01(channel) * 255.0f));
}
}  // namespace

std::uint32_t Color::toRGBA8() const {
    return toByte(r) | (toByte(g) << 8) | (toByte(b) << 16) | (toByte(a) << 24);
}

Color Color::lerp(Color x, Color y, float t) {
    t = Mathf::clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
