#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <memory>

#include "ArtFixtures.h"
#include "Texture.h"

using namespace artgen;

namespace {

// Decoded from the PNG bytes, so the checks cover what the game will load.
struct Decoded {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};

    const unsigned char* at(int x, int y) const {
        return data.get() + (std::size_t(y) * width + x) * 4;
    }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

Decoded decode(const std::vector<std::uint8_t>& png) {
    Decoded d;
    int channels = 0;
    d.data.reset(
        stbi_load_from_memory(png.data(), int(png.size()), &d.width, &d.height, &channels, 4));
    EXPECT_TRUE(d.data) << "not a PNG";
    return d;
}

Decoded shippedTexture(const std::string& file, const std::string& name) {
    RecipeFile f = loadShipped(file);
    const TextureRecipe& t = entryNamed(f.textures, name);
    Decoded d = decode(encodePng(renderTexture(t)));
    EXPECT_EQ(d.width, t.width);
    EXPECT_EQ(d.height, t.height);
    return d;
}

}  // namespace

TEST(Texture, CrosshairHasAClearGapAndOpaqueLines) {
    Decoded c = shippedTexture("textures_overlays.json", "crosshair");
    ASSERT_EQ(c.width, 64);
    // The gap: a clear square around the centre (pixels 31 and 32 straddle it).
    for (int y = 28; y <= 35; ++y) {
        for (int x = 28; x <= 35; ++x)
            EXPECT_EQ(c.alpha(x, y), 0) << x << "," << y;
    }
    // Solid white on every arm, clear between the arms.
    const int arms[][2] = {{14, 31}, {14, 32}, {49, 31}, {49, 32},
                           {31, 14}, {32, 14}, {31, 49}, {32, 49}};
    for (auto [x, y] : arms) {
        EXPECT_EQ(c.alpha(x, y), 255) << x << "," << y;
        EXPECT_EQ(c.at(x, y)[0], 255) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{0, 0}, {63, 63}, {14, 14}, {49, 14}, {14, 49}}) {
        EXPECT_EQ(c.alpha(x, y), 0) << x << "," << y;
    }
}

TEST(Texture, ScopeOverlayIsBlackAtTheCornersAndClearInTheLens) {
    Decoded s = shippedTexture("textures_overlays.json", "scope_overlay");
    ASSERT_EQ(s.width, 512);
    for (auto [x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}, {4, 256}}) {
        const unsigned char* p = s.at(x, y);
        EXPECT_EQ(p[3], 255) << x << "," << y;
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
    }
    // Clear between the reticle's arms, all round the centre.
    for (int deg = 45; deg < 360; deg += 90) {
        for (int r : {20, 60, 120}) {
            int x = 256 + int(std::lround(r * std::cos(deg * 3.14159 / 180)));
            int y = 256 + int(std::lround(r * std::sin(deg * 3.14159 / 180)));
            EXPECT_LT(s.alpha(x, y), 8) << x << "," << y;
        }
    }
    // The reticle crosses the lens.
    EXPECT_GT(s.alpha(255, 200), 128);
    EXPECT_GT(s.alpha(200, 255), 128);
}

TEST(Texture, GroupsFillTheirWholeUnionAndCutTheirHoles) {
    RecipeFile f = parseRecipe(R"({"textures": [{
        "name": "t", "size": 64,
        "layers": [{"shape": {"type": "group", "parts": [
                        {"type": "circle", "center": [22, 32], "radius": 14},
                        {"type": "circle", "center": [42, 32], "radius": 14},
                        {"type": "circle", "center": [32, 32], "radius": 3},
                        {"type": "circle", "center": [42, 32], "radius": 5, "subtract": true}]},
                    "color": "#ff0000ff", "border": 2, "borderColor": "#0000ffff"}]
    }]})",
                               "t.json");
    Decoded d = decode(encodePng(renderTexture(f.textures[0])));
    // Solid red all along the line through the overlapping parts, up to the border round
    // the hole.
    for (int x = 12; x <= 33; ++x) {
        EXPECT_EQ(d.alpha(x, 32), 255) << x;
        EXPECT_EQ(d.at(x, 32)[0], 255) << x;
    }
    EXPECT_EQ(d.alpha(42, 32), 0);    // the hole
    EXPECT_EQ(d.at(42, 37)[2], 255);  // the border runs round the hole too
    EXPECT_EQ(d.at(9, 32)[2], 255);   // and round the outside
    EXPECT_EQ(d.alpha(2, 32), 0);
    EXPECT_EQ(d.alpha(32, 4), 0);
}

TEST(Texture, SameRecipeGivesTheSameBytes) {
    const char* text = R"({"textures": [{
        "name": "t", "size": 96,
        "layers": [{"noise": {"scale": 3, "octaves": 5, "warp": 0.2, "seed": 4,
                              "stops": [[0, "#000000ff"], [1, "#ffffffff"]]}},
                   {"shape": {"type": "splat", "center": [48, 48], "radius": 20, "seed": 2},
                    "color": "#aa0000ff", "soft": 2}]
    }]})";
    auto first = encodePng(renderTexture(parseRecipe(text, "a.json").textures[0]));
    // Something else in between: nothing may carry over from one texture to the next.
    Decoded other = shippedTexture("textures_materials.json", "camouflage");
    auto second = encodePng(renderTexture(parseRecipe(text, "b.json").textures[0]));
    EXPECT_EQ(first, second);
}

TEST(Texture, NoiseTiles) {
    Decoded d = shippedTexture("textures_materials.json", "rock");
    // Across the wrap the step between neighbours is as small as inside the image.
    auto step = [&](int x0, int y0, int x1, int y1) {
        return std::abs(int(d.at(x0, y0)[0]) - int(d.at(x1, y1)[0]));
    };
    long inside = 0, across = 0;
    for (int i = 0; i < d.height; ++i) {
        inside +=
            step(d.width / 2 - 1, i, d.width / 2, i) + step(i, d.height / 2 - 1, i, d.height / 2);
        across += step(d.width - 1, i, 0, i) + step(i, d.height - 1, i, 0);
    }
    EXPECT_LT(across, inside * 2 + d.height);
}

// Icons are drawn once and filtered down: each smaller pixel is the coverage-weighted mean of
// the pixels under it, and a transparent pixel lends no colour to an opaque neighbour.
TEST(Texture, DownscaleAveragesByCoverageInPremultipliedAlpha) {
    Image src;
    src.width = 3;
    src.height = 1;
    src.pixels = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{0, 1, 0, 0}};
    const Image two = downscale(src, 2, 1);
    // Left: all of the red pixel and half of the blue one.
    EXPECT_NEAR(two.at(0, 0).r, 2.0 / 3, 1e-5);
    EXPECT_NEAR(two.at(0, 0).b, 1.0 / 3, 1e-5);
    EXPECT_NEAR(two.at(0, 0).a, 1.0, 1e-5);
    // Right: half of the blue pixel and all of the clear green one: still pure blue, at a
    // third of the cover.
    EXPECT_NEAR(two.at(1, 0).b, 1.0, 1e-5);
    EXPECT_NEAR(two.at(1, 0).g, 0.0, 1e-5);
    EXPECT_NEAR(two.at(1, 0).a, 1.0 / 3, 1e-5);

    const Image one = downscale(src, 1, 1);
    EXPECT_NEAR(one.at(0, 0).r, 0.5, 1e-5);
    EXPECT_NEAR(one.at(0, 0).b, 0.5, 1e-5);
    EXPECT_NEAR(one.at(0, 0).a, 2.0 / 3, 1e-5);
}

TEST(Texture, TheAppIconComesInTheDesktopSizes) {
    RecipeFile f = loadShipped("textures_desktop.json");
    const TextureRecipe& icon = entryNamed(f.textures, "app_icon");
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.alsoSizes, (std::vector<int>{16, 24, 32, 48, 64, 128}));
    const Image full = renderTexture(icon);
    const Image small = downscale(full, 32, 32);
    // The reticle's red dot stays in the middle at the smallest size shipped.
    const Color centre = small.at(16, 16);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.4f);
    EXPECT_NEAR(small.at(0, 0).a, 0.0f, 0.05f) << "rounded corners stay clear";
}
