/*
 * Makes tileable gradient noise: makeNoiseField sums octaves of periodicNoise through fbm,
 * optionally bends the sample position or folds the values into rings, then stretches the field to
 * 0..1. periodicNoise blends the four lattice corners around a point, with gradients picked by
 * hash32, so equal positions, periods and seeds give equal values. Tiling rests on a whole number
 * of cells across the field in each octave.
 */
#include "Noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

namespace {

struct Gradients {
    std::array<float, 256> x{}, y{};
    Gradients() {
        for (int i = 0; i < 256; ++i) {
            double a = 6.283185307179586 * (i + 0.5) / 256.0;
            x[i] = float(std::cos(a));
            y[i] = float(std::sin(a));
        }
    }
};
const Gradients kGradients;

// Has zero slope and curvature at 0 and 1, so neighbouring cells join without a crease; fade(0.5)
// is 0.5.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

int wrap(int i, int period) {
    int m = i % period;
    // The % operator keeps the sign, so -1 with period 4 must be lifted to 3; warping can push
    // coordinates below zero.
    return m < 0 ? m + period : m;
}

float corner(int i, int j, float dx, float dy, std::uint32_t seed) {
    std::uint32_t h = hash32(std::uint32_t(i) + hash32(std::uint32_t(j) + hash32(seed))) & 255u;
    return kGradients.x[h] * dx + kGradients.y[h] * dy;
}

float fbm(const Noise& n, float u, float v, std::uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < n.octaves; ++o) {
        // Frequency and period double together, which keeps the octave tileable: scale 4 gives 32
        // cells at octave index 3.
        int px = n.scaleX << o, py = n.scaleY << o;
        float s =
            periodicNoise(u * float(px), v * float(py), px, py, seed + std::uint32_t(o) * 1013u);
        if (n.kind == Noise::Kind::Ridged) {
            // Folding puts the peaks where the noise crosses zero, and squaring narrows them.
            s = 1.0f - std::fabs(s);
            s *= s;
        }
        sum += amp * s;
        norm += amp;
        amp *= n.gain;
    }
    return sum / norm;
}

}  // namespace

float periodicNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float dx = x - fx, dy = y - fy;
    int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    float a = corner(x0, y0, dx, dy, seed);
    float b = corner(x1, y0, dx - 1, dy, seed);
    float c = corner(x0, y1, dx, dy - 1, seed);
    float d = corner(x1, y1, dx - 1, dy - 1, seed);
    float u = fade(dx), v = fade(dy);
    // Scaled so the result spans about -1..1.
    return 1.41f * (a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v);
}

NoiseField makeNoiseField(const Noise& noise, int width, int height) {
    NoiseField f;
    f.width = width;
    f.height = height;
    f.values.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float u = (float(x) + 0.5f) / float(width);
            float v = (float(y) + 0.5f) / float(height);
            if (noise.warp != 0) {
                // Offsets are themselves periodic, so the warped field still tiles.
                float wu = fbm(noise, u, v, noise.seed + 7001u);
                float wv = fbm(noise, u, v, noise.seed + 9001u);
                u += noise.warp * wu;
                v += noise.warp * wv;
            }
            float value = fbm(noise, u, v, noise.seed);
            if (noise.kind == Noise::Kind::Wood) {
                // The ring count is whole, so crossing the tile edge changes t by an integer and
                // the fraction taken below matches on both sides.
                float t = float(noise.rings) * u + 2.0f * value;
                value = t - std::floor(t);
            }
            f.values[std::size_t(y) * width + x] = value;
        }
    }
    auto [lo, hi] = std::minmax_element(f.values.begin(), f.values.end());
    // The lower limit on span leaves a flat field at 0 instead of dividing by zero.
    float min = *lo, span = std::max(*hi - *lo, 1e-6f);
    for (float& value : f.values)
        value = (value - min) / span;
    return f;
}

}  // namespace artgen
