// Water: the drawn surface and waveHeight() are the same waves; the texture scrolls.
#include "platform/core/Time.h"
#include "platform/render/Water.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(Water, TheMeshIsTheSurfaceWaveHeightDescribes) {
    TestWorld world;
    SceneObject& o = world.spawn("WaterBody");
    // Moving and turning the body exposes any mix-up of local and world coordinates. The turn is
    // about y only, so heights stay vertical.
    o.transform().setPositionAndRotation({10, 2, -5}, Quaternion::euler(0, 30, 0));
    Water& w = o.addComponent<Water>();
    w.size = {40, 40};
    w.resolution = 16;
    world.run(1.3f);
    const Mesh& m = *w.mesh();
    // 16 cells a side need 17 vertices a side.
    ASSERT_EQ(m.vertexCount(), 17u * 17u);
    for (std::size_t i = 0; i < m.vertexCount(); i += 7) {
        const Vector3 world_ = o.transform().transformPoint(m.positions()[i]);
        // waveHeight() is relative to the resting level, so the body's y of 2 is added;
        // surfaceHeight() already includes it.
        EXPECT_NEAR(world_.y, 2 + w.waveHeight(world_, Time::time()), 1e-4f);
        EXPECT_NEAR(w.surfaceHeight(world_), world_.y, 1e-4f);
    }
}

TEST(Water, FadeScalesTheWavesAndTimeMovesThem) {
    TestWorld world;
    Water& w = world.spawn("WaterBody").addComponent<Water>();
    const Vector3 p{3, 0, 7};
    const float h = w.waveHeight(p, 2.0f);
    EXPECT_NEAR(w.waveHeight(p, 2.0f, 0.5f), h * 0.5f, 1e-6f);
    EXPECT_EQ(w.waveHeight(p, 2.0f, 0.0f), 0.0f);
    EXPECT_NE(w.waveHeight(p, 2.5f), h);
    // The waves can at most all crest together, so the sum of their amplitudes bounds the height.
    float amplitude = 0;
    for (const WaterWave& wave : w.waves)
        amplitude += wave.amplitude;
    for (float t = 0; t < 10; t += 0.37f)
        EXPECT_LE(std::fabs(w.waveHeight(p, t)), amplitude + 1e-5f);
}

TEST(Water, WaveHeightIsTheSumOfSines) {
    TestWorld world;
    Water& w = world.spawn("WaterBody").addComponent<Water>();
    w.waves = {{{1, 0}, 0.5f, 10, 2, 0}};
    // crest at x = 2.5 + speed * t (quarter wavelength ahead), wave moving along +x
    EXPECT_NEAR(w.waveHeight({2.5f, 0, 0}, 0), 0.5f, 1e-5f);
    // After 1 second at speed 2 the crest has moved from x 2.5 to 4.5.
    EXPECT_NEAR(w.waveHeight({4.5f, 0, 0}, 1), 0.5f, 1e-5f);
    EXPECT_NEAR(w.waveHeight({0, 0, 0}, 0), 0, 1e-5f);
}

TEST(Water, TheTextureScrolls) {
    TestWorld world;
    Water& w = world.spawn("WaterBody").addComponent<Water>();
    // Scrolling writes the offset into the material, so the test works on a copy and leaves the
    // shared default alone.
    w.material = std::make_shared<Material>(*Water::defaultMaterial());
    w.textureScrollSpeed = {0.1f, 0};
    world.run(2.0f);
    // 0.1 per second over 2 seconds gives 0.2; the tolerance absorbs the rounding of many small
    // steps.
    EXPECT_NEAR(w.material->textureOffset.x, 0.2f, 1e-3f);
}

// A wave the grid samples fewer than about three times per wavelength is drawn as jagged
// facets, so the mesh leaves it out, and waveHeight with it (props ride what is drawn).
TEST(Water, WavesTooShortForTheGridAreLeftOutOfTheSurface) {
    TestWorld world;
    Water& w = world.spawn("WaterBody").addComponent<Water>();
    w.waves = {{{1, 0}, 0.5f, 10, 2, 0}};
    struct Case {
        float size;
        int resolution;
        float crest;  // height at the wave's crest
    };
    const Case cases[] = {
        {200, 64, 0.5f},   // 3.1 m cells: ten metres is drawn in full
        {200, 50, 0.25f},  // 4 m cells: two and a half a wave, half height
        {1400, 56, 0.0f},  // 25 m cells (a mission's open sea): none of it
        {400, 128, 0.5f},  // 3.1 m cells again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.resolution));
        w.size = {c.size, c.size};
        w.resolution = c.resolution;
        EXPECT_NEAR(w.waveHeight({2.5f, 0, 0}, 0), c.crest, 1e-4f);
        const Mesh& m = *w.mesh();
        float highest = -1;
        for (const Vector3& p : m.positions())
            highest = std::max(highest, p.y);
        EXPECT_LE(highest, c.crest + 1e-4f);
    }
}
