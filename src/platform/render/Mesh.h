#pragma once
// Triangle geometry: positions, normals, texture coordinates, optional vertex colours and
// indices (three per triangle). Front faces wind clockwise seen from outside, as the engine's
// left-handed space has it: cross(b - a, c - a) points out of the surface.
//
// The primitive builders make the shapes the game is built from, centred on the origin unless
// said otherwise, with the sizes a unit object has (box 1, sphere diameter 1, capsule and
// cylinder 2 tall, plane 10 x 10 facing up).
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mesh {
public:
    std::string name;

    Mesh() = default;

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    // Empty, or one per vertex (multiplied into the material colour).
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    // Setting positions recalculates the bounds. Missing normals or uvs draw as up / (0, 0).
    void setPositions(std::vector<Vector3> p);
    void setNormals(std::vector<Vector3> n);
    void setUvs(std::vector<Vector2> uv);
    void setColors(std::vector<Color> c);
    void setIndices(std::vector<std::uint32_t> i);

    // In-place edits (animated water): change the arrays, then call markChanged().
    std::vector<Vector3>& editPositions() { return positions_; }
    std::vector<Vector3>& editNormals() { return normals_; }
    void markChanged();

    // Smooth normals from the triangles, area-weighted.
    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // Indices in range and attribute arrays empty or one per vertex.
    bool isValid() const;

    // Simpler stand-ins for when the mesh is small on screen, finest first: a level draws in
    // place of the mesh while the mesh's bounds span fewer than belowPixels pixels across.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float belowPixels = 0;
    };
    const std::vector<Lod>& lods() const { return lods_; }
    void setLods(std::vector<Lod> lods);
    // What to draw when the bounds span that many pixels across: this mesh or a level.
    const Mesh& forScreenSize(float pixels) const;

    // Hint for back ends: this mesh changes every frame.
    bool dynamic = false;
    std::uint64_t version() const { return version_; }
    render::GpuSlot& gpu() const { return gpu_; }

    // ---- primitives ----
    static std::shared_ptr<Mesh> box(Vector3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y; height includes both caps (at least 2 * radius).
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 24,
                                         int capRings = 6);
    // Along y, closed at both ends.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    // Base at y = -height / 2, tip at +height / 2, closed at the base.
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 24);
    // In the xz plane facing +y, split into subdivisionsX x subdivisionsZ quads; uvs span 0..1.
    static std::shared_ptr<Mesh> plane(Vector2 size = {10, 10}, int subdivisionsX = 1,
                                       int subdivisionsZ = 1);
    // A unit square in the xy plane facing -z (towards a camera looking down +z).
    static std::shared_ptr<Mesh> quad();
    // Height field with the terrain collider's layout: corner at the origin, size.x along x,
    // size.z along z, heights[z * resolutionX + x] in [0, 1] scaled by size.y. uvs span 0..1
    // (scale them on the material to tile a ground texture).
    static std::shared_ptr<Mesh> terrain(int resolutionX, int resolutionZ,
                                         const std::vector<float>& heights, Vector3 size);
    // The unit sphere, capsule and cylinder content names, each with coarser levels for when
    // it is small on screen (a far bush need not be 768 triangles).
    static std::shared_ptr<Mesh> levelledSphere();
    static std::shared_ptr<Mesh> levelledCapsule();
    static std::shared_ptr<Mesh> levelledCylinder();

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::vector<Lod> lods_;
    std::uint64_t version_ = 1;
    mutable render::GpuSlot gpu_;
};
