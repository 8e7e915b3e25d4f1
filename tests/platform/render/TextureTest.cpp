// Textures from pixels and PNG files; the white default; materials sharing them.
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

// The two accessors count rows from opposite ends. With height 2, texture row 0 is image row 1, so
// getPixel(0, 0) gives blue, the third pixel stored, and getPixel(1, 1) gives green, the second.
TEST(Texture, FromPixelsKeepsRowsTopFirstAndReadsFromTheBottomLeft) {
    // 2 x 2: red green / blue white, top row first.
    std::vector<std::uint8_t> px = {255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};
    auto t = Texture::fromPixels(2, 2, px, TextureFilter::Point, TextureWrap::Clamp);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_TRUE(t->image().pixel(0, 0) == Color::red());  // image: from the top
    EXPECT_TRUE(t->getPixel(0, 0) == Color::blue());      // texture: from the bottom
    EXPECT_TRUE(t->getPixel(1, 1) == Color::green());
    EXPECT_EQ(t->filter(), TextureFilter::Point);
    EXPECT_EQ(t->wrap(), TextureWrap::Clamp);
}

TEST(Texture, WrongSizedPixelsGiveNothing) {
    // Both calls are meant to fail, so the console is silenced meanwhile. The level is global and
    // has to be put back for later tests.
    Log::setConsoleLevel(LogLevel::Off);
    // A 4 x 4 image needs 4 * 4 * 4 = 64 bytes; 10 are rejected with a null result.
    EXPECT_FALSE(Texture::fromPixels(4, 4, std::vector<std::uint8_t>(10)));
    EXPECT_FALSE(Texture::load("/nonexistent/missing.png"));
    Log::setConsoleLevel(LogLevel::Info);
}

TEST(Texture, LoadsAPngFile) {
    Image img(3, 2, Color::white());
    // One half-transparent pixel makes the byte comparison cover alpha and position as well as
    // plain white.
    img.setPixel(2, 0, Color(1, 0, 0, 0.5f));
    const auto path = std::filesystem::temp_directory_path() / "tormevik-texture-test" / "t.png";
    ASSERT_TRUE(img.savePng(path.string()));
    auto t = Texture::load(path.string());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->image().rgba, img.rgba);
    // The whole folder goes, which is why the file gets a subfolder of its own.
    std::filesystem::remove_all(path.parent_path());
}

TEST(Texture, SettingsChangesBumpTheVersion) {
    auto t = Texture::fromImage(Image(1, 1, Color::white()));
    const auto v = t->version();
    t->setFilter(TextureFilter::Trilinear);
    EXPECT_GT(t->version(), v);
    const auto v2 = t->version();
    t->setFilter(TextureFilter::Trilinear);
    // Setting the value already held must not raise the version, or whoever compares versions
    // would redo work for nothing.
    EXPECT_EQ(t->version(), v2);
}

TEST(Texture, TheDefaultIsOneWhitePixelSharedByAll) {
    // Comparing pointers proves that one instance is shared, so changing its settings would affect
    // every user of it.
    EXPECT_EQ(Texture::white().get(), Texture::white().get());
    EXPECT_EQ(Texture::white()->width(), 1);
    EXPECT_TRUE(Texture::white()->getPixel(0, 0) == Color::white());
}

TEST(Material, DefaultsAndHelpers) {
    Material m;
    EXPECT_TRUE(m.color == Color::white());
    EXPECT_TRUE(m.lit);
    EXPECT_FALSE(m.transparent);
    EXPECT_FALSE(m.doubleSided);
    EXPECT_TRUE(m.textureScale == Vector2(1, 1));
    // The second argument turns lighting off, against the lit default checked above.
    auto glass = Material::createTransparent(Color(1, 1, 1, 0.3f), false);
    EXPECT_TRUE(glass->transparent);
    EXPECT_FALSE(glass->lit);
    auto tex = Texture::fromImage(Image(1, 1, Color::red()));
    EXPECT_EQ(Material::createTextured(tex)->texture, tex);
}

namespace {
// 16 x 16 opaque red with the texels x0..x1, y0..y1 (rows from the top) clear.
Image withClearBox(int x0, int x1, int y0, int y1) {
    Image img(16, 16, Color::red());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            img.setPixel(x, y, Color::clear());
    return img;
}
}  // namespace

// The clear middle is kept half a texel inside the clear texels' centres (so a bilinear sample
// in it reads no coloured neighbour), in texture coordinates from the bottom-left.
TEST(Texture, AClearMiddleIsFoundInsideTheClearTexels) {
    struct Case {
        const char* what;
        Image img;
        Rect expected;  // empty: none
    };
    const Case cases[] = {
        {"centred box", withClearBox(4, 11, 4, 11), Rect::minMaxRect(5 / 16.f, 5 / 16.f, 11 / 16.f, 11 / 16.f)},
        // Clear rows 2..11 from the top: v runs up, so the box reaches higher in v.
        {"box nearer the top", withClearBox(4, 11, 2, 11),
         Rect::minMaxRect(5 / 16.f, 5 / 16.f, 11 / 16.f, 13 / 16.f)},
        {"all clear", Image(16, 16, Color::clear()),
         Rect::minMaxRect(1 / 16.f, 1 / 16.f, 15 / 16.f, 15 / 16.f)},
        {"opaque middle", withClearBox(0, 3, 0, 3), {}},
        {"too small to be worth it", withClearBox(6, 9, 6, 9), {}},
    };
    for (const Case& c : cases) {
        auto t = Texture::fromImage(c.img);
        const Rect m = t->transparentMiddle();
        EXPECT_FLOAT_EQ(m.xMin(), c.expected.xMin()) << c.what;
        EXPECT_FLOAT_EQ(m.xMax(), c.expected.xMax()) << c.what;
        EXPECT_FLOAT_EQ(m.yMin(), c.expected.yMin()) << c.what;
        EXPECT_FLOAT_EQ(m.yMax(), c.expected.yMax()) << c.what;
    }
    // New pixels are looked at again.
    auto t = Texture::fromImage(withClearBox(4, 11, 4, 11));
    EXPECT_GT(t->transparentMiddle().width, 0);
    t->setImage(Image(16, 16, Color::red()));
    EXPECT_EQ(t->transparentMiddle().width, 0);
}
