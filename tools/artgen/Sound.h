#pragma once

#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace artgen {

// Peaks land at -1 dBFS.
inline constexpr float kPeakLevel = 0.8912509f;

// Mono samples at kSampleRate, recipe.sampleCount() of them, normalised to kPeakLevel.
// Loops are seamless and start and end next to a zero crossing.
std::vector<float> renderSound(const SoundRecipe& recipe);

// 16-bit PCM mono WAV.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples);

// The notes and drum hits of a music loop, as layers placed on its step grid.
std::vector<SoundLayer> musicLayers(const Music& music);

}  // namespace artgen
