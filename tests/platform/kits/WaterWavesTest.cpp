/*
 * Compares the water_waves height query with the mesh that Water animates, then checks the random
 * wander function by itself. The first test steps the world so the mesh is displaced, and feeds
 * each vertex back through the query. The others cover an object with no Water component and the
 * range, smoothness and repeatability of smoothRandom.
 */
#include "platform/core/Time.h"
#include "platform/kits/WaterWaves.h"
#include "platform/render/Water.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What floats must ride exactly the surface the water draws: the kit's height at every vertex
// of the animated mesh equals that vertex's drawn height.
TEST(WaterWaves, HeightIsTheDrawnSurfaceAtEveryVertex) {
    TestWorld world;
    SceneObject& sea = world.spawn("WaterBody");
    // Offset and yaw make sure the query converts world points into the water's own space; at the
    // origin a missing conversion would go unnoticed.
    sea.transform().setPosition({30, 2, -10});
    sea.transform().setRotation(Quaternion::euler(0, 35, 0));
    auto& water = sea.addComponent<Water>();
    water.size = {40, 40};
    water.resolution = 8;
    world.step(37);
    const Mesh& mesh = *water.mesh();
    float biggest = 0;
    for (const Vector3& v : mesh.positions()) {
        // The vertex's own height is left out, so the query gets a point on the rest plane. The
        // answer is the displacement from that plane, not a world y.
        const Vector3 world_point = sea.transform().transformPoint({v.x, 0, v.z});
        EXPECT_NEAR(water_waves::waveHeight(sea, world_point, 1), v.y, 1e-4f);
        biggest = std::max(biggest, std::fabs(v.y));
    }
    EXPECT_GT(biggest, 0.1f);  // the waves are really there
    const Vector3 p{31, 0, -12};
    EXPECT_NEAR(water_waves::waveHeight(sea, p, 0.5f), 0.5f * water_waves::waveHeight(sea, p, 1),
                1e-6f);
    EXPECT_EQ(water_waves::waveHeight(sea, p, 0), 0);
}

TEST(WaterWaves, AnObjectWithoutWaterIsFlat) {
    TestWorld world;
    SceneObject& pond = world.spawn("WaterBody");
    world.step(10);
    EXPECT_EQ(water_waves::waveHeight(pond, {3, 0, 4}, 1), 0);
}

TEST(WaterWaves, SmoothRandomStaysInRangeMovesSmoothlyAndAxesDiffer) {
    // Starting at the opposite ends of the range lets the samples pull both bounds into place.
    float lo = 1, hi = -1;
    bool axesDiffer = false;
    Vector3 last = water_waves::smoothRandom(0);
    for (int i = 1; i <= 3000; ++i) {
        const float t = i * 0.02f;
        const Vector3 v = water_waves::smoothRandom(t);
        for (float a : {v.x, v.y, v.z}) {
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        // The samples are 0.02 apart, so this bounds the change to 2.5 per unit of t.
        EXPECT_LT((v - last).magnitude(), 0.05f) << "jump at " << t;
        axesDiffer = axesDiffer || std::fabs(v.x - v.y) > 0.1f;
        last = v;
    }
    EXPECT_GE(lo, -1);
    EXPECT_LE(hi, 1);
    EXPECT_GT(hi - lo, 0.5f);  // it does wander
    EXPECT_TRUE(axesDiffer);
    EXPECT_EQ(water_waves::smoothRandom(12.5f), water_waves::smoothRandom(12.5f));
}

}  // namespace
