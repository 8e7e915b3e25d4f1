/*
 * Pins down the geometry of boxes, rectangles, planes and rays, and the arithmetic and packing of
 * colours, by comparing them with values worked out by hand. Cases that share one shape sit in
 * tables of rows, and a scoped trace or a streamed message names the row that failed. The shapes
 * shared by a table are const, but the growing box is changed step by step, so its checks depend
 * on the calls made before them.
 */
#include <vector>

#include "MathTestUtil.h"

TEST(Bounds, ClosestPointAndSqrDistance) {
    // Min (0,0,0), max (2,4,6).
    const Bounds b({1, 2, 3}, {2, 4, 6});
    struct Row {
        Vector3 p, closest;
        float sqrDistance;
    };
    const std::vector<Row> rows = {
        {{1, 1, 1}, {1, 1, 1}, 0},                               // inside: the point itself
        {{2, 4, 6}, {2, 4, 6}, 0},                               // the corner counts as inside
        {{3, 1, 1}, {2, 1, 1}, 1},                               // out past one face
        {{1, 5, 3}, {1, 4, 3}, 1}, {{-1, -2, 8}, {0, 0, 6}, 9},  // past a corner: 1 + 4 + 4
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.p));
        EXPECT_EQ(b.closestPoint(r.p), r.closest);
        EXPECT_FLOAT_EQ(b.sqrDistance(r.p), r.sqrDistance);
        // Containment is derived from the expected distance, so a point on the boundary, such as
        // the corner (2, 4, 6), has to count as inside.
        EXPECT_EQ(b.contains(r.p), r.sqrDistance == 0);
    }
}

TEST(Bounds, IntersectRay) {
    const Bounds box({0, 0, 0}, {2, 2, 2});
    struct Row {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const std::vector<Row> rows = {
        {{0, 0, -5}, {0, 0, 1}, true, 4},
        {{0, 0, -5}, {0, 0, -1}, false, 0},  // box behind the ray
        {{0, 0, 0}, {1, 0, 0}, true, 0},     // starts inside
        {{0, 2, -5}, {0, 0, 1}, false, 0},   // passes above
        {{0, 1, -5}, {0, 0, 1}, true, 4},    // grazes the top face
        // Diagonal into the edge at x = z = -1: 4 units on each axis, 4*sqrt(2) along the ray.
        {{-5, 0.5f, -5}, {1, 0, 1}, true, 5.6568542f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.origin) + " " +
                     ::testing::PrintToString(r.direction));
        // On a miss the distance is left unchecked, so the 0 in those rows is only filler.
        float d = -1;
        // The diagonal row passes a direction of length sqrt(2) and still expects 5.657, not 4:
        // the result is a length in world units, not a multiple of the direction as given.
        EXPECT_EQ(box.intersectRay(Ray(r.origin, r.direction), &d), r.hit);
        if (r.hit) {
            EXPECT_NEAR(d, r.distance, 1e-5f);
        }
    }
    EXPECT_TRUE(box.intersectRay(Ray({0, 0, -5}, {0, 0, 1})));  // distance is optional
}

TEST(Bounds, GrowAndOverlap) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    // The arguments are centre and size, so this box spans z from -4.5 to -3.5. Only the z minimum
    // of the grown box moves.
    b.encapsulate(Bounds({0, 0, -4}, {1, 1, 1}));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -4.5f));
    // The amount is added to the full size, half on either side: (4, 2, 5.5) becomes (6, 4, 7.5)
    // and the minimum drops by 1 on each axis.
    b.expand(2);
    EXPECT_EQ(b.size(), Vector3(6, 4, 7.5f));
    EXPECT_EQ(b.min(), Vector3(-2, -2, -5.5f));

    const Bounds unit({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(unit.intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(unit.intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(unit.intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsIgnoresTouching) {
    const Rect r(1, 2, 3, 4);  // x in [1, 4), y in [2, 6)
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMax(), 6.0f);
    EXPECT_EQ(r.center(), Vector2(2.5f, 4));
    EXPECT_TRUE(Rect::minMaxRect(1, 2, 4, 6) == r);

    struct Row {
        Vector2 p;
        bool inside;
    };
    const std::vector<Row> rows = {
        {{1, 2}, true},  {{3.999f, 5.999f}, true}, {{4, 3}, false},
        {{2, 6}, false}, {{0.999f, 3}, false},     {{2.5f, 4}, true},
    };
    for (const Row& p : rows)
        EXPECT_EQ(r.contains(p.p), p.inside) << p.p.x << ", " << p.p.y;

    EXPECT_FALSE(r.overlaps(Rect(4, 2, 1, 1)));  // shares the x = 4 edge only
    // The shared area is x from 3.5 to 4 and y from 5.5 to 6.
    EXPECT_TRUE(r.overlaps(Rect(3.5f, 5.5f, 2, 2)));
    EXPECT_TRUE(r.overlaps(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(r.overlaps(Rect(1, 7, 3, 4)));
}

TEST(Plane, RaycastSideAndClosestPoint) {
    const Plane ground(Vector3::up(), Vector3(0, 2, 0));  // y = 2, facing up
    struct Row {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    const std::vector<Row> rows = {
        {{0, 5, 0}, {0, -1, 0}, true, 3},
        {{0, 0, 0}, {0, 1, 1}, true, 2.8284271f},  // 2 up at 45 degrees: 2*sqrt(2)
        {{0, 0, 0}, {1, 0, 0}, false, 0},          // parallel
        {{0, 0, 0}, {0, -1, 0}, false, -2},        // plane is behind
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.origin) + " " +
                     ::testing::PrintToString(r.direction));
        // Starting at 99 shows that a failed cast still writes its output: 0 for a parallel ray,
        // -2 for a plane behind the origin.
        float enter = 99;
        EXPECT_EQ(ground.raycast(Ray(r.origin, r.direction), enter), r.hit);
        EXPECT_NEAR(enter, r.enter, 1e-5f);
    }
    EXPECT_TRUE(ground.getSide({0, 3, 0}));
    EXPECT_FALSE(ground.getSide({0, 1, 0}));
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint({7, -1, 2}), -3.0f);
    EXPECT_EQ(ground.closestPointOnPlane({7, -1, 2}), Vector3(7, 2, 2));
    // cross(+z, +x) = +y.
    EXPECT_EQ(Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}).normal, Vector3::up());
    // A direction of length 10 still gives a point 3 units away, so the ray normalises it.
    EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 10}).getPoint(3), Vector3(0, 0, 3));
}

TEST(Color, BytesPackingAndArithmetic) {
    EXPECT_EQ(Color::fromBytes(255, 0, 51), Color(1, 0, 0.2f, 1));
    // 0.5 * 255 = 127.5 rounds to 128 (0x80); 0.2 * 255 = 51 (0x33). Red is the low byte.
    EXPECT_EQ(Color(1, 0.5f, 0, 0.2f).toRGBA8(), 0x330080FFu);
    EXPECT_EQ(Color(2, -1, 0, 1).toRGBA8(), 0xFF0000FFu);  // clamped
    // 12, 34, 56 and 78 are 0x0C, 0x22, 0x38 and 0x4E, stored from the low byte up.
    EXPECT_EQ(Color::fromBytes(12, 34, 56, 78).toRGBA8(), 0x4E38220Cu);
    // Arithmetic does not clamp and includes alpha: 1 * 0.5 + 1 = 1.5.
    EXPECT_EQ(Color::red() * 0.5f + Color::blue(), Color(0.5f, 0, 1, 1.5f));
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(1, 0.5f, 0.2f, 0.5f), Color(0.5f, 0.5f, 0.2f, 0.5f));
    EXPECT_EQ(Color::white() - Color::gray(), Color(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color::grey(), Color::gray());
}
