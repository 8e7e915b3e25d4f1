#include <vector>

#include "MathTestUtil.h"

namespace {

// Names in the tables refer to these.
const Vector3 kRight = Vector3::right();
const Vector3 kUp = Vector3::up();
const Vector3 kFwd = Vector3::forward();

Quaternion yaw(float deg) {
    return Quaternion::angleAxis(deg, Vector3::up());
}
Quaternion negate(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

TEST(Quaternion, EulerTurnsZThenXThenYAboutWorldAxes) {
    struct Row {
        Vector3 euler, in, out;
    };
    const std::vector<Row> rows = {
        // The single-axis conventions: +90 about y takes forward to right, about x forward to
        // down, about z right to up.
        {{0, 90, 0}, kFwd, kRight},
        {{90, 0, 0}, kFwd, {0, -1, 0}},
        {{0, 0, 90}, kRight, kUp},
        {{0, 45, 0}, kFwd, {kHalfSqrt2, 0, kHalfSqrt2}},
        {{30, 0, 0}, kFwd, {0, -0.5f, 0.8660254f}},
        // x before y: x takes forward to down, y leaves down alone. (y first would give right.)
        {{90, 90, 0}, kFwd, {0, -1, 0}},
        // z before x: z takes right to up, x takes up to forward. (x first would give up.)
        {{90, 0, 90}, kRight, kFwd},
        // z before y: z takes right to up, y leaves it. (y first would give back.)
        {{0, 90, 90}, kRight, kUp},
        // All three: right -z-> up -x-> forward -y-> right. Each of the five other orders
        // lands elsewhere (back, up, left, forward...), so this row pins the order alone.
        {{90, 90, 90}, kRight, kRight},
        // up -z-> left -x-> left -y-> forward;  forward -z-> forward -x-> down -y-> down.
        {{90, 90, 90}, kUp, kFwd},
        {{90, 90, 90}, kFwd, {0, -1, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.euler) + " * " + ::testing::PrintToString(r.in));
        EXPECT_EQ(Quaternion::euler(r.euler.x, r.euler.y, r.euler.z) * r.in, r.out);
        EXPECT_EQ(Quaternion::euler(r.euler) * r.in, r.out);
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Row {
        Vector3 in, out;
    };
    const std::vector<Row> rows = {
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 400, -400}, {0, 40, 320}},
        // Pitch past vertical reads as 60 with heading and roll flipped: the nose is then 60
        // below the horizon facing back, upside down.
        {{120, 0, 0}, {60, 180, 180}},
        // Gimbal lock. At x = 90 the local z axis lies along world -y, so roll z is yaw -z and
        // merges into y (y - z); at x = -90 it lies along +y (y + z). z reads 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.in));
        const Quaternion q = Quaternion::euler(r.in);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_TRUE(sameAngle(e[i], r.out[i])) << "axis " << i;
        }
        EXPECT_TRUE(sameRotation(Quaternion::euler(e), q, 1e-5f));
    }

    // Away from the poles the decomposition is unique, so every angle comes back as given.
    const float pitches[] = {-85, -45, -10, 0, 10, 45, 85};
    const float others[] = {-170, -90, -1, 0, 45, 135, 180, 300, 359};
    for (float x : pitches) {
        for (float y : others) {
            for (float z : others) {
                SCOPED_TRACE(::testing::PrintToString(Vector3{x, y, z}));
                const Vector3 e = Quaternion::euler(x, y, z).eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    EXPECT_LT(e[i], 360.0f);
                }
                EXPECT_TRUE(sameAngle(e.x, x));
                EXPECT_TRUE(sameAngle(e.y, y));
                EXPECT_TRUE(sameAngle(e.z, z));
            }
        }
    }
}

TEST(Quaternion, LookRotation) {
    struct Row {
        Vector3 forward, up, euler;
    };
    const std::vector<Row> rows = {
        {kFwd, kUp, {0, 0, 0}},
        {kRight, kUp, {0, 90, 0}},
        {{0, 0, -1}, kUp, {0, 180, 0}},
        {{-1, 0, 0}, kUp, {0, 270, 0}},
        {{1, 0, 1}, kUp, {0, 45, 0}},
        {{0, 0, 5}, {0, 3, 0}, {0, 0, 0}},  // lengths do not matter
        // Nose raised 45: x = -45 takes forward to (0, .71, .71).
        {{0, 1, 1}, kUp, {-45, 0, 0}},
        // Straight up / down (forward parallel to up): the shortest pitch onto forward, so the
        // rotation's up tips to back (for up) or forward (for down).
        {kUp, kUp, {-90, 0, 0}},
        {{0, -1, 0}, kUp, {90, 0, 0}},
        // Up is only a hint: (0,1,1) against forward = right is squared to (0,.71,.71), which is
        // yaw 90 after a 45 roll (roll takes up to (-.71,.71,0), yaw turns -x into +z).
        {kRight, {0, 1, 1}, {0, 90, 45}},
        // Roll only: up hint +x. z = -90 takes up to right.
        {kFwd, kRight, {0, 0, -90}},
        // Nothing to look along.
        {{0, 0, 0}, kUp, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.forward) + " up " + ::testing::PrintToString(r.up));
        const Quaternion q = Quaternion::lookRotation(r.forward, r.up);
        EXPECT_TRUE(sameRotation(q, Quaternion::euler(r.euler), 1e-5f));
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(Quaternion, SlerpAndNlerpTakeTheShortArcWithClampedT) {
    using Blend = Quaternion (*)(Quaternion, Quaternion, float);
    struct Row {
        const char* name;
        Blend blend;
        Quaternion a, b;
        float t;
        Quaternion expected;
    };
    const Quaternion id = Quaternion::identity();
    const Quaternion q90 = yaw(90);
    const std::vector<Row> rows = {
        {"slerp", Quaternion::slerp, id, q90, 0.5f, yaw(45)},
        {"nlerp", Quaternion::lerp, id, q90, 0.5f, yaw(45)},  // symmetric: exact at half way
        {"slerp", Quaternion::slerp, id, q90, 0.25f, yaw(22.5f)},
        // nlerp is not constant speed: normalise(.75*(0,0,0,1) + .25*(0,.707,0,.707))
        // = (0,.1768,0,.9268) -> 2*atan(.1768/.9268) = 21.598 degrees, short of 22.5.
        {"nlerp", Quaternion::lerp, id, q90, 0.25f, yaw(21.598161f)},
        // -q90 is the same rotation; blending must not swing the long way round.
        {"slerp", Quaternion::slerp, id, negate(q90), 0.5f, yaw(45)},
        {"nlerp", Quaternion::lerp, id, negate(q90), 0.5f, yaw(45)},
        // 10 and 350 are 20 apart through 0, not 340 through 180.
        {"slerp", Quaternion::slerp, yaw(10), yaw(350), 0.5f, id},
        {"nlerp", Quaternion::lerp, yaw(10), yaw(350), 0.5f, id},
        {"slerp", Quaternion::slerp, id, q90, -1.0f, id},
        {"slerp", Quaternion::slerp, id, q90, 2.0f, q90},
        {"nlerp", Quaternion::lerp, id, q90, -1.0f, id},
        {"nlerp", Quaternion::lerp, id, q90, 2.0f, q90},
        {"slerpUnclamped", Quaternion::slerpUnclamped, id, q90, 2.0f, yaw(180)},
        {"slerpUnclamped", Quaternion::slerpUnclamped, id, q90, -0.5f, yaw(-45)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " t=" + std::to_string(r.t));
        EXPECT_TRUE(sameRotation(r.blend(r.a, r.b, r.t), r.expected, 1e-5f));
    }
}

TEST(Quaternion, RotateTowardsStepsByAtMostMaxDegrees) {
    struct Row {
        Quaternion from, to;
        float maxDegrees;
        Quaternion expected;
    };
    const Quaternion id = Quaternion::identity();
    const std::vector<Row> rows = {
        {id, yaw(90), 30, yaw(30)},
        {id, yaw(90), 90, yaw(90)},
        {id, yaw(90), 120, yaw(90)},  // no overshoot
        {id, yaw(90), 0, id},
        {id, negate(yaw(90)), 30, yaw(30)},  // sign of the target does not matter
        {yaw(10), yaw(350), 5, yaw(5)},      // short way through 0
        {Quaternion::euler(90, 0, 0), Quaternion::euler(90, 0, 0), 10, Quaternion::euler(90, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.to) + " max " + std::to_string(r.maxDegrees));
        EXPECT_TRUE(
            sameRotation(Quaternion::rotateTowards(r.from, r.to, r.maxDegrees), r.expected, 1e-5f));
    }
}

TEST(Quaternion, FromToAngleAxisAndInverse) {
    // fromToRotation maps from's direction onto to's, including the opposite case.
    struct FromTo {
        Vector3 from, to;
    };
    const std::vector<FromTo> pairs = {
        {kFwd, kRight},         {kFwd, {0, 0, -1}},
        {kUp, {0, -3, 0}},      {{1, 2, 3}, {-1, -2, -3}},
        {{0, 0, 2}, {0, 3, 3}}, {{1, 2, 3}, {3, -1, 2}},
        {kRight, kRight},
    };
    for (const FromTo& p : pairs) {
        SCOPED_TRACE(::testing::PrintToString(p.from) + " -> " + ::testing::PrintToString(p.to));
        const Quaternion q = Quaternion::fromToRotation(p.from, p.to);
        EXPECT_EQ(q * p.from.normalized(), p.to.normalized());
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    // It is the shortest turn: about the axis perpendicular to both.
    EXPECT_TRUE(sameRotation(Quaternion::fromToRotation(kFwd, kRight), yaw(90), 1e-5f));
    EXPECT_TRUE(sameRotation(Quaternion::fromToRotation({0, 0, 2}, {0, 3, 3}),
                             Quaternion::euler(-45, 0, 0), 1e-5f));
    EXPECT_TRUE(sameRotation(Quaternion::fromToRotation({0, 0, 0}, kUp), Quaternion::identity()));

    struct AngleAxis {
        Quaternion q;
        float angle;
        Vector3 axis;
    };
    const std::vector<AngleAxis> angleAxes = {
        {Quaternion::euler(0, 0, 90), 90, kFwd},
        {Quaternion::angleAxis(-90, kUp), 90, {0, -1, 0}},  // angle comes back positive
        {Quaternion::angleAxis(90, {0, 2, 0}), 90, kUp},    // axis length does not matter
        {Quaternion::angleAxis(270, kRight), 270, kRight},
        {Quaternion::identity(), 0, kRight},
    };
    for (const AngleAxis& r : angleAxes) {
        SCOPED_TRACE(::testing::PrintToString(r.q));
        float angle = -1;
        Vector3 axis;
        r.q.toAngleAxis(angle, axis);
        EXPECT_NEAR(angle, r.angle, 1e-3f);
        EXPECT_EQ(axis, r.axis);
    }

    // a * b applies b first: pitch down then yaw keeps pointing down; yaw then pitch does not.
    const Quaternion pitch = Quaternion::euler(90, 0, 0);
    EXPECT_EQ((yaw(90) * pitch) * kFwd, Vector3(0, -1, 0));
    EXPECT_EQ((pitch * yaw(90)) * kFwd, kRight);

    const Quaternion q = Quaternion::euler(10, 20, 30);
    EXPECT_TRUE(sameRotation(Quaternion::inverse(q) * q, Quaternion::identity()));
    EXPECT_EQ(Quaternion::inverse(yaw(90)) * kRight, kFwd);
    // Inverse of a non-unit quaternion still undoes it.
    const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    EXPECT_TRUE(sameRotation(Quaternion::inverse(scaled) * scaled, Quaternion::identity(), 1e-5f));
}

TEST(Quaternion, AngleAndEqualityIgnoreSign) {
    struct Row {
        Quaternion a, b;
        float angle;
        bool equal;
    };
    const Quaternion q = Quaternion::euler(10, 20, 30);
    const std::vector<Row> rows = {
        {q, q, 0, true},
        {q, negate(q), 0, true},
        {yaw(10), yaw(350), 20, false},
        {Quaternion::identity(), Quaternion::angleAxis(90, kRight), 90, false},
        {Quaternion::identity(), yaw(180), 180, false},
        // 1 degree apart: dot = cos(0.5 deg) = 0.999962, well under 1 - 1e-6.
        {yaw(30), yaw(31), 1, false},
        // 0.05 degrees apart: dot = cos(0.025 deg) = 1 - 9.5e-8, the same rotation for ==.
        {yaw(30), yaw(30.05f), 0.05f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.a) + " vs " + ::testing::PrintToString(r.b));
        EXPECT_NEAR(Quaternion::angle(r.a, r.b), r.angle, 0.02f);
        EXPECT_EQ(r.a == r.b, r.equal);
        EXPECT_EQ(r.a != r.b, !r.equal);
    }
}
