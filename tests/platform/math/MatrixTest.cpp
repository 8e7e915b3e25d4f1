#include <vector>

#include "MathTestUtil.h"

namespace {

::testing::AssertionResult isIdentity(const Matrix4x4& m, float tol = 1e-5f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float want = r == c ? 1.0f : 0.0f;
            if (std::fabs(m(r, c) - want) > tol)
                return ::testing::AssertionFailure()
                       << "element (" << r << ", " << c << ") is " << m(r, c);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Matrix, TrsInverseAndMultiplyPoint) {
    struct Row {
        Vector3 position, euler, scale, local, world;
    };
    const std::vector<Row> rows = {
        // Scale (0,0,1) to (0,0,2), yaw 90 takes +z to +x: (2,0,0), move: (3,2,3).
        {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {3, 2, 3}},
        {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
        // Scale to (1,2,3), roll 90 maps (x,y,z) to (-y,x,z): (-2,1,3), move: (8,1,3).
        {{10, 0, 0}, {0, 0, 90}, {1, 2, 3}, {1, 1, 1}, {8, 1, 3}},
        // Mirrored in x.
        {{0, -5, 0}, {0, 0, 0}, {-1, 1, 1}, {2, 3, 4}, {-2, -2, 4}},
        // Scale to (0,0,2), yaw 180 maps (x,y,z) to (-x,y,-z): (0,0,-2), move: (1,1,-1).
        {{1, 1, 1}, {0, 180, 0}, {1, 1, 0.5f}, {0, 0, 4}, {1, 1, -1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.position) + " " +
                     ::testing::PrintToString(r.euler) + " " + ::testing::PrintToString(r.scale));
        const Matrix4x4 m = Matrix4x4::trs(r.position, Quaternion::euler(r.euler), r.scale);
        const Matrix4x4 inv = m.inverse();
        EXPECT_EQ(m.multiplyPoint3x4(r.local), r.world);
        EXPECT_EQ(m.multiplyPoint(r.local), r.world);
        EXPECT_EQ(m.multiplyVector(r.local), r.world - r.position);
        EXPECT_EQ(inv.multiplyPoint3x4(r.world), r.local);
        EXPECT_TRUE(isIdentity(m * inv));
        EXPECT_TRUE(isIdentity(inv * m));
        // The same transform built from its parts: T * R * S.
        const Matrix4x4 parts = Matrix4x4::translate(r.position) *
                                Matrix4x4::rotate(Quaternion::euler(r.euler)) *
                                Matrix4x4::scale(r.scale);
        EXPECT_EQ(parts.multiplyPoint3x4(r.local), r.world);
    }

    // A singular matrix has no inverse; we return zeros rather than infinities.
    const Matrix4x4 flat = Matrix4x4::scale({1, 0, 1}).inverse();
    for (float f : flat.m)
        EXPECT_EQ(f, 0.0f);
}

TEST(Matrix, WorldToLocalRoundTrip) {
    const Matrix4x4 parent = Matrix4x4::trs({5, 0, 0}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    const Matrix4x4 child = Matrix4x4::trs({0, 0, 1}, Quaternion::euler(30, 0, 0), {1, 1, 1});
    const Matrix4x4 childWorld = parent * child;

    // Child origin: parent scales (0,0,1) to (0,0,2), yaws it to (2,0,0), moves it to (7,0,0).
    EXPECT_EQ(childWorld.getPosition(), Vector3(7, 0, 0));
    // World (7,0,2) into parent space: minus (5,0,0) gives (2,0,2); un-yawing 90 maps +x to +z
    // and +z to -x, giving (-2,0,2); halving gives (-1,0,1).
    EXPECT_EQ(parent.inverse().multiplyPoint3x4({7, 0, 2}), Vector3(-1, 0, 1));

    const Matrix4x4 toLocal = childWorld.inverse();
    const Matrix4x4 toLocalByParts = child.inverse() * parent.inverse();
    const std::vector<Vector3> points = {{0, 0, 0}, {7, 0, 0}, {1, 2, 3}, {-40, 12.5f, 8}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(::testing::PrintToString(p));
        const Vector3 local = toLocal.multiplyPoint3x4(p);
        EXPECT_EQ(childWorld.multiplyPoint3x4(local), p);
        EXPECT_EQ(toLocalByParts.multiplyPoint3x4(p), local);
    }
}

TEST(Matrix, LayoutAndDecomposition) {
    // Column-major: translation is floats 12..14, element (row 0, column 3) is x.
    const Matrix4x4 t = Matrix4x4::translate({1, 2, 3});
    EXPECT_EQ(t.data()[12], 1.0f);
    EXPECT_EQ(t.data()[13], 2.0f);
    EXPECT_EQ(t.data()[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    // Yaw 90 with scale 2: column 0 is the image of +x, which is (0,0,-2).
    const Matrix4x4 m = Matrix4x4::trs({4, 5, 6}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    EXPECT_EQ(m.getColumn(0), Vector4(0, 0, -2, 0));
    EXPECT_EQ(m.getRow(0), Vector4(0, 0, 2, 4));
    EXPECT_EQ(m.getRow(3), Vector4(0, 0, 0, 1));
    EXPECT_EQ(m.transpose().getRow(2), m.getColumn(2));

    struct Row {
        Vector3 position, euler, scale;
    };
    const std::vector<Row> rows = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{4, 5, 6}, {10, 20, 30}, {2, 3, 4}},
        {{-1, 0, 9}, {80, 200, 350}, {0.5f, 0.5f, 7}},
        {{0, 1, 0}, {10, 20, 30}, {-2, 1, 1}},  // mirrored reads back as negative x scale
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.euler) + " " + ::testing::PrintToString(r.scale));
        const Quaternion q = Quaternion::euler(r.euler);
        const Matrix4x4 trs = Matrix4x4::trs(r.position, q, r.scale);
        EXPECT_EQ(trs.getPosition(), r.position);
        EXPECT_TRUE(sameRotation(trs.rotation(), q, 1e-5f));
        EXPECT_EQ(trs.lossyScale(), r.scale);
    }
}

TEST(Matrix, ProjectionAndViewAreLeftHanded) {
    struct Row {
        const char* name;
        Matrix4x4 m;
        Vector3 in, out;
    };
    const Matrix4x4 persp = Matrix4x4::perspective(90, 2, 1, 100);
    const Matrix4x4 ortho = Matrix4x4::ortho(-2, 2, -1, 1, 0.5f, 10.5f);
    const std::vector<Row> rows = {
        // Camera looks down +z: near maps to clip z -1, far to +1.
        {"persp", persp, {0, 0, 1}, {0, 0, -1}},
        {"persp", persp, {0, 0, 100}, {0, 0, 1}},
        // fov 90: tan 45 = 1, so at depth 1 the top edge is y = 1 and, with aspect 2, x = 2.
        {"persp", persp, {2, 1, 1}, {1, 1, -1}},
        {"persp", persp, {-20, 5, 10}, {-1, 0.5f, 0.8181818f}},
        // z = 2: (101/99 * 2 - 200/99) / 2 = 1/99.
        {"persp", persp, {0, 0, 2}, {0, 0, 0.01010101f}},
        {"ortho", ortho, {2, 1, 0.5f}, {1, 1, -1}},
        {"ortho", ortho, {-2, -1, 10.5f}, {-1, -1, 1}},
        {"ortho", ortho, {0, 0, 5.5f}, {0, 0, 0}},
        // From (0,0,-5) at the origin: the target sits 5 ahead.
        {"look+z", Matrix4x4::lookAt({0, 0, -5}, {0, 0, 0}), {0, 0, 0}, {0, 0, 5}},
        {"look+z", Matrix4x4::lookAt({0, 0, -5}, {0, 0, 0}), {1, 2, -5}, {1, 2, 0}},
        // From (5,0,0) looking down -x, right = cross(up, -x) = +z.
        {"look-x", Matrix4x4::lookAt({5, 0, 0}, {0, 0, 0}), {0, 0, 0}, {0, 0, 5}},
        {"look-x", Matrix4x4::lookAt({5, 0, 0}, {0, 0, 0}), {5, 0, 1}, {1, 0, 0}},
        {"look-x", Matrix4x4::lookAt({5, 0, 0}, {0, 0, 0}), {4, 3, 0}, {0, 3, 1}},
        // Straight down (forward parallel to up): pitch 90, so the camera's up is world +z.
        // World (1,0,2) is (1,-10,2) from the eye: right 1, up 2, ahead 10.
        {"look-y", Matrix4x4::lookAt({0, 10, 0}, {0, 0, 0}), {1, 0, 2}, {1, 2, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + ::testing::PrintToString(r.in));
        EXPECT_EQ(r.m.multiplyPoint(r.in), r.out);
    }
    // multiplyPoint divides by w; the affine variant does not.
    EXPECT_EQ(persp * Vector4(2, 1, 1, 1), Vector4(1, 1, -1, 1));
    EXPECT_EQ(persp.multiplyPoint({0, 0, 2}), Vector3(0, 0, 0.01010101f));
    EXPECT_EQ(persp.multiplyPoint3x4({0, 0, 2}), Vector3(0, 0, 0.02020202f));
}
