#include <algorithm>
#include <vector>

#include "MathTestUtil.h"

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    struct Row {
        float current, target, expected;
    };
    const std::vector<Row> rows = {
        {10, 30, 20},
        {30, 10, -20},
        {350, 10, 20},
        {10, 350, -20},
        {-30, 330, 0},
        {720, 10, 10},
        {0, -190, 170},
        {0, 181, -179},
        // A half turn is reported as +180 from both sides: the range is (-180, 180].
        {0, 180, 180},
        {180, 0, 180},
        {0, 540, 180},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(Mathf::deltaAngle(r.current, r.target), r.expected)
            << r.current << " -> " << r.target;
    }
    // lerpAngle blends the short way: half way from 350 to 10 is 360, i.e. 0.
    EXPECT_TRUE(sameAngle(Mathf::lerpAngle(350, 10, 0.5f), 0));
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 2.0f), 370);  // clamped at the target
}

TEST(Mathf, RepeatAndPingPong) {
    struct Row {
        float t, length, repeat, pingPong;
    };
    const std::vector<Row>
        rows =
            {
                {0, 2, 0, 0},           {1, 2, 1, 1},
                {3, 2, 1, 1},  // repeat 3 - 2; ping-pong is on its way back: 2 - (3 - 2)
                {4, 2, 0, 0},           {5, 2, 1, 1},
                {-1, 2, 1, 1},  // repeat -1 + 2; ping-pong mirrors around 0
                {-0.5f, 2, 1.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f},
                {370, 360, 10, 350},    {-10, 360, 350, 10},
                {360, 360, 0, 360},     {7.5f, 2.5f, 0, 2.5f},
            };
    for (const Row& r : rows) {
        SCOPED_TRACE("t=" + std::to_string(r.t) + " length=" + std::to_string(r.length));
        const float rep = Mathf::repeat(r.t, r.length);
        EXPECT_FLOAT_EQ(rep, r.repeat);
        EXPECT_GE(rep, 0.0f);
        EXPECT_LT(rep, r.length);
        EXPECT_FLOAT_EQ(Mathf::pingPong(r.t, r.length), r.pingPong);
    }
    // A hair below zero must not come back as length itself.
    EXPECT_LT(Mathf::repeat(-1e-6f, 360), 360.0f);
}

TEST(Mathf, ScalarHelpers) {
    struct Rounding {
        float in;
        int floor, ceil, round;
    };
    const std::vector<Rounding> rounding = {
        {1.5f, 1, 2, 2},     {2.5f, 2, 3, 2},  // ties go to even
        {-1.5f, -2, -1, -2}, {-2.5f, -3, -2, -2}, {0.4f, 0, 1, 0}, {-0.6f, -1, 0, -1},
    };
    for (const Rounding& r : rounding) {
        EXPECT_EQ(Mathf::floorToInt(r.in), r.floor) << r.in;
        EXPECT_EQ(Mathf::ceilToInt(r.in), r.ceil) << r.in;
        EXPECT_EQ(Mathf::roundToInt(r.in), r.round) << r.in;
    }
    EXPECT_EQ(Mathf::sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::clamp(-1.5f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Mathf::clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(2, 6, 3), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(2, 6, 10), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(6, 2, 3), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(5, 5, 5), 0.0f);
    // t*t*(3-2t): 0.0625 * 2.5 = 0.15625 of the way.
    EXPECT_FLOAT_EQ(Mathf::smoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(0, 10, 3.0f), 10.0f);
    EXPECT_TRUE(Mathf::approximately(1000.0f, 1000.0f + 1e-4f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::approximately(0.0f, 0.0f));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
    float value = 0;
    float velocity = 0;
    float previous = value;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame) {
        value = Mathf::smoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, dt);
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
    }
    // Two seconds is several smooth times: essentially there.
    EXPECT_NEAR(value, 10.0f, 0.05f);

    // Arriving fast, the spring would carry it to 10 + (-10 + (100 - 2*10)*0.5) * 0.368 = 21
    // (omega 2, decay 1/(1 + 1 + 0.48 + 0.235)); it stops at the target instead.
    velocity = 100;
    EXPECT_FLOAT_EQ(Mathf::smoothDamp(0, 10, velocity, 1.0f, Mathf::Infinity, 0.5f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A huge step from rest gets close but does not pass.
    velocity = 0;
    value = Mathf::smoothDamp(0, 10, velocity, 0.1f, Mathf::Infinity, 5.0f);
    EXPECT_LE(value, 10.0f);
    EXPECT_NEAR(value, 10.0f, 0.01f);

    // maxSpeed caps the rate of travel.
    value = 0;
    velocity = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float before = value;
        value = Mathf::smoothDamp(value, 100, velocity, 0.3f, 2.0f, dt);
        ASSERT_LE((value - before) / dt, 2.0f + 1e-3f) << "frame " << frame;
    }
    EXPECT_GT(value, 1.0f);

    // No time passed, nothing moves.
    velocity = 3;
    EXPECT_EQ(Mathf::smoothDamp(4, 10, velocity, 0.3f, 5.0f, 0.0f), 4.0f);
}

TEST(Mathf, PerlinNoiseIsSmoothDeterministicAndInRange) {
    // Gradient noise vanishes on the lattice, which maps to 0.5.
    for (int i = -3; i <= 3; ++i)
        EXPECT_FLOAT_EQ(Mathf::perlinNoise(i * 1.0f, i * 7.0f), 0.5f);

    float lo = 1;
    float hi = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float x = -20.0f + i * 0.173f;
            const float y = -15.0f + j * 0.191f;
            const float n = Mathf::perlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, Mathf::perlinNoise(x, y));
            // Continuous: a small step gives a small change.
            ASSERT_LT(std::fabs(Mathf::perlinNoise(x + 1e-3f, y) - n), 5e-3f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    }
    // Not flat: the field uses a good part of its range.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
}
