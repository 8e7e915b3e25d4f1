#pragma once

// Seeded randomness with no dependence on the standard library's distributions, whose
// output differs between implementations: the same recipe must give the same bytes.

#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace artgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float uniform() { return float(next() >> 40) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // [-1, 1)
    float signedUnit() { return uniform() * 2.0f - 1.0f; }

private:
    std::uint64_t state_;
};

std::uint32_t hash32(std::uint32_t x);

// Gradient noise that repeats every `periodX` by `periodY` lattice cells; about -1..1.
float periodicNoise(float x, float y, int periodX, int periodY, std::uint32_t seed);

// A width x height field of fractal noise, tileable, stretched to 0..1.
struct NoiseField {
    int width = 0, height = 0;
    std::vector<float> values;
    float at(int x, int y) const { return values[std::size_t(y) * width + x]; }
};

NoiseField makeNoiseField(const Noise& noise, int width, int height);

}  // namespace artgen
