/*
 * Renders sound recipes to samples, encodes some of them as WAV bytes and checks the result. Small
 * readers pick little-endian numbers out of the bytes, so the header test can compare each field
 * with the recipe's length. The other tests use the shipped recipes to check that loops join
 * without a jump, that single sounds begin and end quietly, and that rendering is repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ArtFixtures.h"
#include "Sound.h"

using namespace artgen;

namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is made unsigned before the shift; as an int, a value of 128 or more would run
    // into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::int16_t sampleAt(const std::vector<std::uint8_t>& wav, std::size_t i) {
    // Samples follow the 44-byte header, two bytes each. The cast brings back the sign: 0xFFFF
    // reads as -1.
    return std::int16_t(u16(wav, 44 + 2 * i));
}

}  // namespace

TEST(Sound, WavHeaderAndLengthMatchTheRecipe) {
    RecipeFile f = parseRecipe(R"({"sounds": [
        {"name": "shot", "duration": 0.25,
         "layers": [{"noise": "white", "env": {"decay": 0.1}}]},
        {"name": "song", "music": {"bpm": 120, "bars": 2, "chords": ["C", "G"],
                                   "bass": {"pattern": "x.x."}, "drums": {"kick": "x..."}}}
    ]})",
                               "s.json");
    // 0.25 s; two bars of sixteen steps at 120 bpm, 5513 samples a step.
    const std::size_t expected[] = {11025, 2 * 16 * 5513};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(f.sounds[k].name);
        std::vector<std::uint8_t> wav = encodeWav(renderSound(f.sounds[k]));
        const std::size_t n = expected[k];
        ASSERT_EQ(wav.size(), 44 + 2 * n);
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
        // This size leaves out the first eight bytes, the tag and the size itself: 44 - 8 = 36,
        // plus the sample data.
        EXPECT_EQ(u32(wav, 4), 36 + 2 * n);
        EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(u32(wav, 16), 16u);     // fmt chunk size
        EXPECT_EQ(u16(wav, 20), 1);       // PCM
        EXPECT_EQ(u16(wav, 22), 1);       // mono
        EXPECT_EQ(u32(wav, 24), 44100u);  // sample rate
        EXPECT_EQ(u32(wav, 28), 88200u);  // bytes a second
        EXPECT_EQ(u16(wav, 32), 2);       // bytes a frame
        EXPECT_EQ(u16(wav, 34), 16);      // bits
        EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
        EXPECT_EQ(u32(wav, 40), 2 * n);
        // Peaks at -1 dBFS.
        int peak = 0;
        for (std::size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(sampleAt(wav, i))));
        // 10^(-1/20) * 32767 is about 29204; the 2 leaves room for rounding.
        EXPECT_NEAR(peak, 29204, 2);
    }
}

TEST(Sound, LoopsStartAndEndNearZero) {
    const std::pair<const char*, const char*> loops[] = {{"sounds_world.json", "helicopter_loop"},
                                                         {"sounds_world.json", "jet_loop"},
                                                         {"sounds_world.json", "propeller_loop"},
                                                         {"sounds_world.json", "alarm_loop"},
                                                         {"music.json", "music_menu"},
                                                         {"music.json", "music_battle"},
                                                         {"music.json", "music_tension"}};
    for (auto [file, name] : loops) {
        SCOPED_TRACE(name);
        RecipeFile f = loadShipped(file);
        const SoundRecipe& s = entryNamed(f.sounds, name);
        EXPECT_TRUE(s.loop);
        std::vector<float> samples = renderSound(s);
        ASSERT_EQ(samples.size(), std::size_t(s.sampleCount()));
        // Music loops must last at least 8 s, other loops at least 1 s.
        EXPECT_GE(s.duration, s.music ? 8.0f : 1.0f);
        EXPECT_LT(std::fabs(samples.front()), 0.01f);
        EXPECT_LT(std::fabs(samples.back()), 0.01f);
        // The product is positive only when both ends lie on the same side of zero. Ends of 0.004
        // and -0.003 pass, as does an end of exactly zero.
        EXPECT_LE(samples.front() * samples.back(), 0.0f);  // the seam is a crossing
    }
}

TEST(Sound, OneShotsFadeInAndOut) {
    RecipeFile f = loadShipped("sounds_weapons.json");
    for (const SoundRecipe& s : f.sounds) {
        SCOPED_TRACE(s.name);
        std::vector<float> samples = renderSound(s);
        EXPECT_LT(std::fabs(samples.front()), 0.01f);
        // The last sample must be exactly zero, while the first only has to be close to it.
        EXPECT_EQ(samples.back(), 0.0f);
    }
}

TEST(Sound, SameRecipeGivesTheSameBytes) {
    RecipeFile f = loadShipped("sounds_weapons.json");
    std::vector<std::uint8_t> first = encodeWav(renderSound(entryNamed(f.sounds, "sniper_shot")));
    // Rendering another sound in between would shift any noise state shared between calls, and the
    // second "sniper_shot" would then differ from the first.
    renderSound(entryNamed(f.sounds, "reload"));  // nothing may carry over between sounds
    RecipeFile again = loadShipped("sounds_weapons.json");
    std::vector<std::uint8_t> second =
        encodeWav(renderSound(entryNamed(again.sounds, "sniper_shot")));
    EXPECT_EQ(first, second);
}
