// Primitive meshes: valid arrays, winding that agrees with the normals, the sizes promised.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// One row of the primitive table. The mesh is built only when make is called, which the test does
// after SCOPED_TRACE, so a failure names its row.
struct Case {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    // Full width per axis, compared with bounds().size(); a flat axis is 0.
    Vector3 size;  // bounds
};

std::vector<Case> cases() {
    return {
        {"box", [] { return Mesh::box(); }, {1, 1, 1}},
        {"box 2x3x4",
         [] {
             return Mesh::box({2, 3, 4});
         },
         {2, 3, 4}},
        {"sphere", [] { return Mesh::sphere(); }, {1, 1, 1}},
        {"capsule", [] { return Mesh::capsule(); }, {1, 2, 1}},
        {"cylinder", [] { return Mesh::cylinder(); }, {1, 2, 1}},
        {"cone", [] { return Mesh::cone(); }, {1, 1, 1}},
        {"plane",
         [] {
             // The two lengths run along x and z, so the expected bounds have 0 for y.
             return Mesh::plane({10, 10}, 4, 3);
         },
         {10, 0, 10}},
        {"quad", [] { return Mesh::quad(); }, {1, 1, 0}},
    };
}

// Every triangle's clockwise normal cross(b - a, c - a) points the way its vertex normals do.
int badlyWound(const Mesh& m) {
    int bad = 0;
    const auto& p = m.positions();
    const auto& n = m.normals();
    const auto& idx = m.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 face = Vector3::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        // The cross product is twice the triangle's area long, so this skips areas under 5e-7.
        // Where corners coincide the dot product below would be 0 and count as bad.
        if (face.sqrMagnitude() < 1e-12f) continue;  // degenerate at a pole
        // The sum of the three vertex normals stands for the whole triangle, as on a curved
        // surface each one tilts away from the face. A perpendicular sum counts as bad too.
        if (Vector3::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++bad;
    }
    return bad;
}
}  // namespace

TEST(Mesh, PrimitivesAreValidWoundOutwardsAndSizedAsDocumented) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->isValid());
        EXPECT_GT(m->triangleCount(), 0u);
        EXPECT_EQ(m->normals().size(), m->vertexCount());
        EXPECT_EQ(m->uvs().size(), m->vertexCount());
        EXPECT_EQ(badlyWound(*m), 0);
        const Vector3 s = m->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 1e-4f);
        EXPECT_NEAR(s.y, c.size.y, 1e-4f);
        EXPECT_NEAR(s.z, c.size.z, 1e-4f);
        EXPECT_TRUE(m->bounds().center == Vector3::zero());
    }
}

// badlyWound would accept a mesh whose winding and normals both point inwards, so this check uses
// positions alone. It works for convex shapes centred on the origin, where the vector to a
// triangle's centroid points outwards. A plane or quad through the origin would give 0.
TEST(Mesh, ClosedShapesFaceAwayFromTheirCentre) {
    for (auto m : {Mesh::box(), Mesh::sphere(), Mesh::capsule(), Mesh::cylinder()}) {
        SCOPED_TRACE(m->name);
        const auto& p = m->positions();
        const auto& idx = m->indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vector3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
            const Vector3 face = Vector3::cross(b - a, c - a);
            if (face.sqrMagnitude() < 1e-12f) continue;
            ASSERT_GT(Vector3::dot(face, (a + b + c) / 3), 0) << "triangle " << t / 3;
        }
    }
}

TEST(Mesh, PlaneHasTheAskedSubdivisionsAndFacesUp) {
    auto m = Mesh::plane({20, 8}, 5, 2);
    // 5 x 2 cells need 6 x 3 grid points, and each cell is two triangles.
    EXPECT_EQ(m->vertexCount(), 6u * 3u);
    EXPECT_EQ(m->triangleCount(), 5u * 2u * 2u);
    for (const Vector3& n : m->normals())
        EXPECT_TRUE(n == Vector3::up());
    EXPECT_NEAR(m->bounds().size().x, 20, 1e-4f);
    EXPECT_NEAR(m->bounds().size().z, 8, 1e-4f);
}

TEST(Mesh, TerrainFollowsTheColliderLayout) {
    // 3 x 2 samples; heights[z * 3 + x]; corner at the origin; y scaled by size.y.
    const std::vector<float> h = {0, 0.5f, 1, 0.25f, 0.25f, 0.25f};
    // Three samples span 100 in x, so they lie 50 apart; the two rows lie 50 apart in z. Sample 4
    // is row 1, column 1: height 0.25 * 40 = 10, giving (50, 10, 50).
    auto m = Mesh::terrain(3, 2, h, {100, 40, 50});
    ASSERT_TRUE(m->isValid());
    ASSERT_EQ(m->vertexCount(), 6u);
    EXPECT_TRUE(m->positions()[0] == Vector3(0, 0, 0));
    EXPECT_TRUE(m->positions()[1] == Vector3(50, 20, 0));
    EXPECT_TRUE(m->positions()[2] == Vector3(100, 40, 0));
    EXPECT_TRUE(m->positions()[4] == Vector3(50, 10, 50));
    EXPECT_EQ(badlyWound(*m), 0);
    for (const Vector3& n : m->normals())
        EXPECT_GT(n.y, 0);
    // Rising along +x: the normals lean back towards -x.
    EXPECT_LT(m->normals()[1].x, 0);
}

TEST(Mesh, TerrainWithTheWrongHeightCountIsFlat) {
    // A 4 x 4 grid needs 16 heights and gets one. The result must still be a valid mesh; only its
    // thickness is checked, not the height it lies at.
    auto m = Mesh::terrain(4, 4, {0.5f}, {10, 10, 10});
    ASSERT_TRUE(m->isValid());
    EXPECT_NEAR(m->bounds().size().y, 0, 1e-6f);
}

TEST(Mesh, RecalculatedNormalsMatchTheBuiltOnesOfAPlane) {
    auto m = Mesh::plane({4, 4}, 2, 2);
    // All faces of a flat grid share one normal, so the result is up however neighbouring faces
    // are weighted.
    m->recalculateNormals();
    for (const Vector3& n : m->normals())
        EXPECT_TRUE(n == Vector3::up());
}

TEST(Mesh, EditsBumpTheVersionAndBounds) {
    auto m = Mesh::plane({2, 2}, 1, 1);
    const auto v0 = m->version();
    m->editPositions()[0].y = 3;
    // Called after the write, so that the new bounds take in the raised vertex.
    m->markChanged();
    EXPECT_GT(m->version(), v0);
    EXPECT_NEAR(m->bounds().max().y, 3, 1e-6f);
}

TEST(Mesh, IndicesOutOfRangeAreInvalid) {
    Mesh m;
    m.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    m.setIndices({0, 1, 3});
    EXPECT_FALSE(m.isValid());
}

TEST(Mesh, LevelsOfDetailTakeOverAsTheShapeShrinksOnScreen) {
    const auto sphere = Mesh::levelledSphere();
    struct Case {
        float pixels;
        // Twice segments times rings, as 12 x 8 gives 192. A size equal to a threshold keeps the
        // finer level: 64 gives 768 triangles, 63 gives 192.
        std::size_t triangles;
    };
    // Full detail from 64 pixels across; 12 x 8, 8 x 6 and 6 x 4 below 64, 24 and 10.
    for (const Case c : {Case{500, 768}, Case{64, 768}, Case{63, 192}, Case{30, 192},
                         Case{23, 96}, Case{10, 96}, Case{9, 48}, Case{0, 48}})
        EXPECT_EQ(sphere->forScreenSize(c.pixels).triangleCount(), c.triangles) << c.pixels;
    // Every level is the same unit shape, closed and wound outwards.
    for (const auto& mesh : {Mesh::levelledSphere(), Mesh::levelledCapsule(),
                             Mesh::levelledCylinder()}) {
        // Without this an empty list would skip the loop and pass.
        ASSERT_FALSE(mesh->lods().empty());
        // Starts from the base mesh, so the first level must already be coarser than full detail.
        std::size_t previous = mesh->triangleCount();
        for (const Mesh::Lod& l : mesh->lods()) {
            EXPECT_TRUE(l.mesh->isValid());
            EXPECT_LT(l.mesh->triangleCount(), previous);
            previous = l.mesh->triangleCount();
            EXPECT_NEAR(l.mesh->bounds().extents.y, mesh->bounds().extents.y, 1e-4f);
            // Looser than the height, since a ring of few straight segments may fall short of the
            // full radius along x.
            EXPECT_NEAR(l.mesh->bounds().extents.x, mesh->bounds().extents.x, 0.02f);
        }
    }
}

TEST(Mesh, LevelsAreKeptFinestFirstAndEmptyOnesDropped) {
    Mesh m;
    auto coarse = Mesh::box();
    auto fine = Mesh::sphere(0.5f, 8, 6);
    // Given coarsest first with a null between, to show both the sorting and the dropping.
    m.setLods({{coarse, 5}, {nullptr, 50}, {fine, 30}});
    ASSERT_EQ(m.lods().size(), 2u);
    // 40 is above both remaining thresholds, so the mesh itself is chosen although it has no
    // geometry. 20 is under 30 but not under 5, and 1 is under both, where the coarsest wins.
    EXPECT_EQ(&m.forScreenSize(40), &m);
    EXPECT_EQ(&m.forScreenSize(20), fine.get());
    EXPECT_EQ(&m.forScreenSize(1), coarse.get());
}
