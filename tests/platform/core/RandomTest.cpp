/*
 * Checks the random source through its static interface: equal seeds give equal sequences, ranges
 * keep to their bounds, and sphere points and rotations have the right length. The generator's
 * state is shared, so the tests seed it before drawing and see the same samples on every run.
 */
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, SameSeedSameSequence) {
    Random::seed(42);
    std::vector<std::uint32_t> a;
    for (int i = 0; i < 8; ++i)
        a.push_back(Random::next());
    Random::seed(42);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Random::next(), a[i]);
    Random::seed(43);
    EXPECT_NE(Random::next(), a[0]);
}

TEST(Random, IntegerRangeExcludesItsUpperEndAndCoversTheRest) {
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::range(-2, 3));
    // 2000 draws over five values make a gap by chance practically impossible.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::range(5, 5), 5);  // empty range gives its start
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
}

TEST(Random, SpherePointsAndRotationsAreWellFormed) {
    Random::seed(9);
    for (int i = 0; i < 500; ++i) {
        // The small allowance covers float rounding in the length.
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-4f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    }
}
