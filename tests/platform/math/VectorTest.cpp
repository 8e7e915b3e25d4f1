/*
 * Checks vector equality, normalising, interpolation, stepping towards a target, rotation, angles
 * and projections, along with the scalar helpers that share their rules. Tables hold inputs and
 * hand-worked results, and the loops run them through the three-component type and, in several
 * tests, through the two- and four-component types and colours too. The equality rule comes first
 * because later tests compare whole vectors with it, which makes those comparisons tolerant of
 * small rounding errors. Where that tolerance would hide a mistake, components are compared one by
 * one.
 */
#include <vector>

#include "MathTestUtil.h"

// Because the test is on distance, equality is not transitive: 0 equals 9e-6 and 9e-6 equals
// 1.8e-5, yet 0 and 1.8e-5 differ. Such vectors make poor keys for hashing or sorting.
TEST(Vector, EqualityMeansDifferenceShorterThan1e5) {
    struct Row3 {
        Vector3 a, b;
        bool equal;
    };
    // The offsets stay meaningful next to larger numbers, since floats near 3 are about 2.4e-7
    // apart and 9e-6 is not rounded away.
    const std::vector<Row3> rows3 = {
        {{0, 0, 0}, {9e-6f, 0, 0}, true},
        {{0, 0, 0}, {2e-5f, 0, 0}, false},
        {{1, 2, 3}, {1, 2, 3 + 9e-6f}, true},
        {{1, 2, 3}, {1, 2 - 2e-5f, 3}, false},
        // Each component is under 1e-5 but the length is 1.04e-5: it is the length that counts.
        {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false},
        {{0, 0, 0}, {7e-6f, -7e-6f, 0}, true},  // length 9.9e-6
    };
    for (const Row3& r : rows3) {
        SCOPED_TRACE(::testing::PrintToString(r.a) + " vs " + ::testing::PrintToString(r.b));
        EXPECT_EQ(r.a == r.b, r.equal);
        // Swapping the operands must not change the answer.
        EXPECT_EQ(r.b == r.a, r.equal);
        EXPECT_EQ(r.a != r.b, !r.equal);
    }

    struct Row2 {
        Vector2 a, b;
        bool equal;
    };
    const std::vector<Row2> rows2 = {
        {{0, 0}, {9e-6f, 0}, true},
        {{0, 0}, {0, 2e-5f}, false},
        {{0, 0}, {8e-6f, 8e-6f}, false},  // length 1.13e-5
        {{5, -5}, {5 - 9e-6f, -5}, true},
    };
    for (const Row2& r : rows2) {
        SCOPED_TRACE(::testing::PrintToString(r.a) + " vs " + ::testing::PrintToString(r.b));
        EXPECT_EQ(r.a == r.b, r.equal);
        EXPECT_EQ(r.a != r.b, !r.equal);
    }
}

// The cut-off matches the one for equality: a length of 9e-6 gives zero, while 2e-5 is long enough
// to keep its direction and reach length 1.
TEST(Vector, NormalizingATinyVectorGivesZero) {
    struct Row {
        Vector3 in, out;
    };
    const std::vector<Row> rows = {
        {{0, 0, 0}, {0, 0, 0}},
        {{9e-6f, 0, 0}, {0, 0, 0}},
        {{-5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}},  // length 8.7e-6
        {{0, -2e-5f, 0}, {0, -1, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.in));
        // Vector equality would accept a leftover as large as 9e-6 as zero, so the result is kept
        // here and its components are checked separately.
        const Vector3 n = r.in.normalized();
        // Exact components: a tiny input must not leak NaN or denormal noise.
        EXPECT_FLOAT_EQ(n.x, r.out.x);
        EXPECT_FLOAT_EQ(n.y, r.out.y);
        EXPECT_FLOAT_EQ(n.z, r.out.z);
        // The in-place form works on a copy so that the row keeps its input for the trace and gets
        // the same expected result.
        Vector3 inPlace = r.in;
        inPlace.normalize();
        EXPECT_EQ(inPlace, r.out);
    }
    EXPECT_EQ(Vector2(9e-6f, 0).normalized().x, 0.0f);
    EXPECT_EQ(Vector2(0, -2e-5f).normalized(), Vector2(0, -1));
    EXPECT_EQ(Vector4(0, 0, 0, 9e-6f).normalized().w, 0.0f);
}

TEST(Vector, LerpClampsTButLerpUnclampedDoesNot) {
    struct Row {
        float t, clamped, unclamped;  // between 2 and 6
    };
    const std::vector<Row> rows = {
        {-1.0f, 2.0f, -2.0f}, {0.0f, 2.0f, 2.0f},  {0.25f, 3.0f, 3.0f},
        {1.0f, 6.0f, 6.0f},   {2.0f, 6.0f, 10.0f},
    };
    // Vectors along one line so every type reduces to the scalar row.
    const Vector3 dir{1, -1, 0.5f};
    const Color tint{0.1f, 0.2f, 0.05f, 0.1f};
    for (const Row& r : rows) {
        SCOPED_TRACE("t=" + std::to_string(r.t));
        EXPECT_FLOAT_EQ(Mathf::lerp(2, 6, r.t), r.clamped);
        // With t = 2 the sum is 2 + (6 - 2) * 2 = 10, and with t = -1 it is 2 - 4 = -2. The
        // clamped form stops at 6 and 2.
        EXPECT_FLOAT_EQ(Mathf::lerpUnclamped(2, 6, r.t), r.unclamped);
        // At t = 0.25 this runs from dir * 2 to dir * 6 and must land on dir * 3, the scalar
        // answer times the direction.
        EXPECT_EQ(Vector3::lerp(dir * 2, dir * 6, r.t), dir * r.clamped);
        EXPECT_EQ(Vector3::lerpUnclamped(dir * 2, dir * 6, r.t), dir * r.unclamped);
        EXPECT_EQ(Vector2::lerp(toVector2(dir) * 2, toVector2(dir) * 6, r.t),
                  toVector2(dir) * r.clamped);
        EXPECT_EQ(Vector2::lerpUnclamped(toVector2(dir) * 2, toVector2(dir) * 6, r.t),
                  toVector2(dir) * r.unclamped);
        EXPECT_EQ(Vector4::lerp(Vector4(dir, 1) * 2, Vector4(dir, 1) * 6, r.t),
                  Vector4(dir, 1) * r.clamped);
        EXPECT_EQ(Color::lerp(tint * 2, tint * 6, r.t), tint * r.clamped);
    }
}

TEST(Vector, MoveTowardsNeverOvershoots) {
    struct Scalar {
        float current, target, maxDelta, expected;
    };
    // The step is a size without a sign. The gap decides the direction, so 10 moves towards 0 by 3
    // and arrives at 7.
    const std::vector<Scalar> scalars = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {-2, -10, 100, -10},
    };
    for (const Scalar& r : scalars) {
        EXPECT_FLOAT_EQ(Mathf::moveTowards(r.current, r.target, r.maxDelta), r.expected)
            << r.current << " -> " << r.target;
    }
    // The shorter way round is taken and the result can cross zero: 350 to 10 is 20 degrees, so a
    // step of 5 gives 355. A step of 30 returns the target itself, 10 rather than 370. At exactly
    // 180 degrees apart the turn goes upwards.
    const std::vector<Scalar> angles = {
        {350, 10, 5, 355},  // forwards through 360, not back through 180
        {350, 10, 30, 10},  // 20 to go, arrives exactly
        {10, 350, 5, 5},
        {0, 180, 90, 90},
    };
    for (const Scalar& r : angles) {
        EXPECT_FLOAT_EQ(Mathf::moveTowardsAngle(r.current, r.target, r.maxDelta), r.expected)
            << r.current << " -> " << r.target;
    }

    struct Vec {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    // The row with equal points has a distance of zero, where scaling the step by 1 / distance
    // would break down; the target is expected back. In the last row 4 of 10 units are covered,
    // taking z from 3 to -1.
    const std::vector<Vec> vectors = {
        {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}},  // 2/5 of the way along a 3-4-5 line
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},       {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},       {{1, 2, 3}, {1, 2, -7}, 4, {1, 2, -1}},
    };
    for (const Vec& r : vectors) {
        SCOPED_TRACE(::testing::PrintToString(r.current) + " -> " +
                     ::testing::PrintToString(r.target));
        EXPECT_EQ(Vector3::moveTowards(r.current, r.target, r.maxDelta), r.expected);
    }
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {3, 4}, 2), Vector2(1.2f, 1.6f));
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {3, 4}, 9), Vector2(3, 4));
}

TEST(Vector, RotateTowardsAndSlerpTurnDirectionAndBlendLength) {
    struct Row {
        Vector3 current, target;
        // These limits act separately: one caps the turn and the other caps the change in length,
        // so a vector may finish one while still working on the other.
        float maxRadians, maxMagnitude;
        Vector3 expected;
    };
    const Vector3 diag{kHalfSqrt2, 0, kHalfSqrt2};
    // With no turn allowed, forward * 2 keeps pointing forward although the target is up, while
    // its length still moves from 2 towards 1 by 0.5, giving 1.5.
    const std::vector<Row> rows = {
        {Vector3::forward(), Vector3::right(), Mathf::PI / 4, 0, diag},
        {Vector3::forward(), Vector3::right(), Mathf::PI, 0, Vector3::right()},  // no overshoot
        // Direction arrives; length goes 1 -> 2 of the 3 wanted.
        {Vector3::forward(), Vector3::right() * 3, Mathf::PI, 1, Vector3::right() * 2},
        {Vector3::forward() * 2, Vector3::up(), 0, 0.5f, Vector3::forward() * 1.5f},
        // From zero there is no direction to turn; it just moves.
        {Vector3::zero(), Vector3::right(), 1, 0.5f, Vector3::right() * 0.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.current) + " -> " +
                     ::testing::PrintToString(r.target));
        EXPECT_EQ(Vector3::rotateTowards(r.current, r.target, r.maxRadians, r.maxMagnitude),
                  r.expected);
    }
    // Opposite vectors: any perpendicular plane will do, but the turn is still by the step.
    const Vector3 half =
        Vector3::rotateTowards(Vector3::forward() * 2, Vector3::back(), Mathf::PI / 2, 0);
    // The plane of the turn is arbitrary here, so only the angle and the length can be checked.
    // The length stays 2 although the target's is 1, because the length limit is zero.
    EXPECT_NEAR(Vector3::angle(half, Vector3::forward()), 90.0f, 1e-3f);
    EXPECT_NEAR(half.magnitude(), 2.0f, 1e-5f);

    struct SlerpRow {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Values of t outside 0 to 1 return the end points. The last row has parallel vectors, so
    // there is no angle to divide by and only the length is blended: (1 + 5) / 2 = 3.
    const std::vector<SlerpRow> slerps = {
        // Half way: 45 degrees round, length (1 + 3) / 2 = 2 -> (1.414, 0, 1.414).
        {Vector3::forward(), Vector3::right() * 3, 0.5f, diag * 2},
        {Vector3::forward(), Vector3::right() * 3, 2.0f, Vector3::right() * 3},
        {Vector3::forward(), Vector3::right() * 3, -1.0f, Vector3::forward()},
        {Vector3::up(), Vector3::up() * 5, 0.5f, Vector3::up() * 3},
    };
    for (const SlerpRow& r : slerps) {
        SCOPED_TRACE("slerp t=" + std::to_string(r.t));
        EXPECT_EQ(Vector3::slerp(r.a, r.b, r.t), r.expected);
    }
}

TEST(Vector, AnglesCrossAndProjections) {
    struct AngleRow {
        Vector3 from, to;
        float angle;
    };
    const std::vector<AngleRow> angles = {
        {Vector3::right(), Vector3::up(), 90}, {Vector3::right(), Vector3::left(), 180},
        {Vector3::right(), {1, 1, 0}, 45},     {Vector3::right() * 5, Vector3::right() * 0.1f, 0},
        {{1e-6f, 0, 0}, Vector3::up(), 0},  // too short to have a direction
    };
    for (const AngleRow& r : angles) {
        EXPECT_NEAR(Vector3::angle(r.from, r.to), r.angle, 1e-3f)
            << ::testing::PrintToString(r.from) << " " << ::testing::PrintToString(r.to);
        // Dropping z loses nothing because the rows all lie in the z = 0 plane, so one table
        // serves both types.
        EXPECT_NEAR(Vector2::angle(toVector2(r.from), toVector2(r.to)), r.angle, 1e-3f);
    }
    // The sign agrees with rotations: +90 about y turns forward to right.
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90,
                1e-3f);
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90,
                1e-3f);
    // Flipping the axis flips the sign while the angle between the vectors stays the same.
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90,
                1e-3f);

    struct CrossRow {
        Vector3 a, b, c;
    };
    const std::vector<CrossRow> crosses = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},  // (2*6-3*5, 3*4-1*6, 1*5-2*4)
    };
    for (const CrossRow& r : crosses)
        EXPECT_EQ(Vector3::cross(r.a, r.b), r.c);

    // The axis need not have unit length: dot 10 over squared length 25, times 5, gives 2.
    EXPECT_EQ(Vector3::project({1, 2, 3}, {0, 5, 0}), Vector3(0, 2, 0));
    // A zero axis would mean 0 / 0, and zero is expected instead of NaN.
    EXPECT_EQ(Vector3::project({1, 2, 3}, {0, 0, 0}), Vector3::zero());
    EXPECT_EQ(Vector3::projectOnPlane({1, 2, 3}, {0, 5, 0}), Vector3(1, 0, 3));
    // The dot product with the normal is -1, so twice the normal is added and y goes from -1 to 1.
    EXPECT_EQ(Vector3::reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::clampMagnitude({3, 4, 0}, 2), Vector3(1.2f, 1.6f, 0));
    // A limit above the length leaves the vector alone; it is not stretched to 7.
    EXPECT_EQ(Vector3::clampMagnitude({3, 4, 0}, 7), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::scale({1, 2, 3}, {2, -1, 0}), Vector3(2, -2, 0));
    EXPECT_EQ(Vector3::min({1, 5, -3}, {2, 0, -4}), Vector3(1, 0, -4));
    EXPECT_EQ(Vector3::max({1, 5, -3}, {2, 0, -4}), Vector3(2, 5, -3));
    EXPECT_FLOAT_EQ(Vector3::distance({1, 1, 1}, {3, 4, 7}), 7.0f);  // 2-3-6-7
}
