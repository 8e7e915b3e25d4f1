// The primitive mesh builders. Every triangle goes through Builder::tri, which turns it to face
// along its vertices' normals, so winding is right by construction.
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace {
// Collects a mesh as parallel arrays: p, n and uv get one entry each per vertex, and idx three
// entries per triangle. Add vertices through vertex() so that the arrays stay the same length.
struct Builder {
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;

    // Returns the index of the new vertex for use in tri() and quad(). Nothing is merged: a corner
    // that needs two normals or two texture coordinates is added twice.
    std::uint32_t vertex(Vector3 pos, Vector3 nrm, Vector2 t) {
        p.push_back(pos);
        n.push_back(nrm);
        uv.push_back(t);
        return static_cast<std::uint32_t>(p.size() - 1);
    }
    // The cross product gives the side the triangle faces; if it points against the sum of the
    // three normals, two corners are swapped. Callers may pass corners in either direction, but
    // the normals must already point outwards. A triangle without area gives 0 and is kept as it
    // is.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 face = Vector3::cross(p[b] - p[a], p[c] - p[a]);
        if (Vector3::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must go round the outline, in either direction, since the split runs from a to
    // c. Crossed corners would give overlapping triangles.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Joins two rows of vertices of equal length (a strip between latitude rings or grid rows).
    void strip(std::uint32_t rowA, std::uint32_t rowB, int count) {
        // Count is the number of vertices in a row, so it makes count - 1 quads. The second row is
        // walked backwards within each quad to keep its corners in outline order.
        for (int i = 0; i + 1 < count; ++i)
            quad(rowA + i, rowA + i + 1, rowB + i + 1, rowB + i);
    }
    // Moves the arrays into the mesh, which leaves the builder spent: call it last and once.
    std::shared_ptr<Mesh> build(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->setPositions(std::move(p));
        m->setNormals(std::move(n));
        m->setUvs(std::move(uv));
        m->setIndices(std::move(idx));
        return m;
    }
};

// A unit vector, with theta measured down from the +y pole and phi running round the y axis from
// +x towards +z. Being of length 1, it serves as both direction and normal.
Vector3 onSphere(float theta, float phi) {
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}
}  // namespace

// Each face gets its own four vertices, 24 in all, because the three faces meeting at a corner
// need different normals for flat shading.
std::shared_ptr<Mesh> Mesh::box(Vector3 size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& nrm : normals) {
        // Seen from outside: v is up on the face, u is right (right = cross(up, view dir)).
        const Vector3 v = std::fabs(nrm.y) > 0.5f ? Vector3{0, 0, nrm.y} : Vector3::up();
        // For the top face, v = (0, 0, 1) and -nrm = (0, -1, 0), which gives u = (1, 0, 0).
        const Vector3 u = Vector3::cross(v, -nrm);
        // Scaling by the half size picks out one axis each time. A box of 2 x 4 x 6 has h = (1, 2,
        // 3), so its top face is centred on (0, 2, 0) with half edges (1, 0, 0) and (0, 0, 3).
        const Vector3 c = Vector3::scale(nrm, h);
        const Vector3 hu = Vector3::scale(u, h), hv = Vector3::scale(v, h);
        const std::uint32_t a = b.vertex(c - hu - hv, nrm, {0, 0});
        const std::uint32_t bb = b.vertex(c + hu - hv, nrm, {1, 0});
        const std::uint32_t cc = b.vertex(c + hu + hv, nrm, {1, 1});
        const std::uint32_t d = b.vertex(c - hu + hv, nrm, {0, 1});
        b.quad(a, bb, cc, d);
    }
    return b.build("Box");
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    // Fewer than three segments or two rings would enclose no volume, so smaller values are
    // raised.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int i = 0; i <= rings; ++i) {
        const float theta = Mathf::PI * i / rings;
        // The loop includes j = segments, which repeats the first column's position with u = 1
        // instead of 0. Without that seam column the last strip would run the texture backwards
        // across its whole width. 12 segments and 8 rings make 13 * 9 = 117 vertices.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * Mathf::PI * j / segments;
            const Vector3 d = onSphere(theta, phi);
            b.vertex(d * radius, d,
                     {static_cast<float>(j) / segments, 1 - static_cast<float>(i) / rings});
        }
    }
    const int row = segments + 1;
    // At the poles a whole row falls on one point, so one triangle of each quad there has
    // practically no area.
    for (int i = 0; i < rings; ++i)
        b.strip(i * row, (i + 1) * row, row);
    return b.build("Sphere");
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // A height below two radii would put the cap centres past each other; at exactly two radii the
    // band vanishes and the shape is a sphere.
    height = std::max(height, 2 * radius);
    const float body = height * 0.5f - radius;  // centre of each cap
    Builder b;
    const int row = segments + 1;
    int rows = 0;
    // Top cap from the pole to the equator, then the bottom cap from its equator to the pole;
    // the band between the two equators is the cylinder.
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= capRings; ++i) {
            // The first half runs theta from 0 to a quarter turn and the second from there to a
            // half turn. The equator is thus written twice with the same normals but different
            // heights, which is what makes the straight band.
            const float theta = Mathf::PI * 0.5f * (half + static_cast<float>(i) / capRings);
            const float cy = half == 0 ? body : -body;
            for (int j = 0; j <= segments; ++j) {
                const float phi = 2 * Mathf::PI * j / segments;
                const Vector3 d = onSphere(theta, phi);
                const Vector3 pos = d * radius + Vector3{0, cy, 0};
                // The v coordinate follows height, not angle, so the texture is not squeezed on
                // the band. With radius 0.5 and height 2 the poles get 1 and 0, and the equators
                // 0.75 and 0.25.
                b.vertex(pos, d, {static_cast<float>(j) / segments, pos.y / height + 0.5f});
            }
            ++rows;
        }
    }
    // Every neighbouring pair of the 2 * (capRings + 1) rows is joined, the pair of equators
    // included.
    for (int r = 0; r + 1 < rows; ++r)
        b.strip(r * row, (r + 1) * row, row);
    return b.build("Capsule");
}

namespace {
// A flat disc of segments + 1 rim vertices around a centre, facing along normal.
void disc(Builder& b, float radius, float y, Vector3 normal, int segments) {
    // The disc has vertices of its own even where its rim meets a side, because the flat normal
    // would otherwise be blended with the side's and round off the edge.
    const std::uint32_t centre = b.vertex({0, y, 0}, normal, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2 * Mathf::PI * j / segments;
        const float c = std::cos(phi), s = std::sin(phi);
        // Maps the rim to a circle of radius 0.5 around the middle of the texture, so the cap
        // shows a round cut-out of it.
        b.vertex({c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The same loop serves discs facing up and down, since tri() turns each triangle to match the
    // normal.
    for (int j = 0; j < segments; ++j)
        b.tri(centre, first + j, first + j + 1);
}
}  // namespace

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    const int row = segments + 1;
    // Top row first, then the bottom one, with normals pointing straight out from the axis.
    for (int r = 0; r < 2; ++r) {
        const float y = r == 0 ? h : -h;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * Mathf::PI * j / segments;
            const Vector3 d{std::cos(phi), 0, std::sin(phi)};
            b.vertex(d * radius + Vector3{0, y, 0}, d,
                     {static_cast<float>(j) / segments, r == 0 ? 1.0f : 0.0f});
        }
    }
    // Relies on the two side rows being the first vertices in the builder, so it must use indices
    // 0 and row; the discs append theirs after them.
    b.strip(0, row, row);
    disc(b, radius, h, Vector3::up(), segments);
    disc(b, radius, -h, Vector3::down(), segments);
    return b.build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    // Length of the sloping side, used to make the side normals unit length. Radius and height
    // must not both be 0, or the normals divide by 0.
    const float slant = std::sqrt(radius * radius + height * height);
    // The side's normal leans up by the slope: radius 3 and height 4 give a slant of 5, so 0.8
    // outwards and 0.6 upwards.
    auto sideNormal = [&](float phi) {
        return Vector3{std::cos(phi) * height / slant, radius / slant,
                       std::sin(phi) * height / slant};
    };
    for (int j = 0; j < segments; ++j) {
        const float p0 = 2 * Mathf::PI * j / segments;
        const float p1 = 2 * Mathf::PI * (j + 1) / segments;
        const float u0 = static_cast<float>(j) / segments,
                    u1 = static_cast<float>(j + 1) / segments;
        const std::uint32_t a =
            b.vertex({std::cos(p0) * radius, -h, std::sin(p0) * radius}, sideNormal(p0), {u0, 0});
        const std::uint32_t c =
            b.vertex({std::cos(p1) * radius, -h, std::sin(p1) * radius}, sideNormal(p1), {u1, 0});
        // Each segment gets its own tip, with the normal of its middle angle. A single shared tip
        // would have one normal for all sides and shade the point wrongly.
        const std::uint32_t tip =
            b.vertex({0, h, 0}, sideNormal((p0 + p1) * 0.5f), {(u0 + u1) * 0.5f, 1});
        b.tri(a, c, tip);
    }
    disc(b, radius, -h, Vector3::down(), segments);
    return b.build("Cone");
}

// Lies flat in x and z, centred on the origin, with size.y as its extent along z. Subdivisions
// count cells, so 2 by 1 gives 3 * 2 = 6 vertices and 4 triangles.
std::shared_ptr<Mesh> Mesh::plane(Vector2 size, int subdivisionsX, int subdivisionsZ) {
    subdivisionsX = std::max(subdivisionsX, 1);
    subdivisionsZ = std::max(subdivisionsZ, 1);
    Builder b;
    for (int z = 0; z <= subdivisionsZ; ++z) {
        for (int x = 0; x <= subdivisionsX; ++x) {
            const float u = static_cast<float>(x) / subdivisionsX;
            const float v = static_cast<float>(z) / subdivisionsZ;
            b.vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vector3::up(), {u, v});
        }
    }
    const int row = subdivisionsX + 1;
    for (int z = 0; z < subdivisionsZ; ++z)
        b.strip(z * row, (z + 1) * row, row);
    return b.build("Plane");
}

// A unit square in the x-y plane, centred on the origin and facing back; it has no other side, so
// it may vanish from behind where back faces are culled.
std::shared_ptr<Mesh> Mesh::quad() {
    Builder b;
    const Vector3 n = Vector3::back();
    const std::uint32_t a = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t c = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t d = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t e = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.quad(a, c, d, e);
    return b.build("Quad");
}

std::shared_ptr<Mesh> Mesh::terrain(int resolutionX, int resolutionZ,
                                    const std::vector<float>& heights, Vector3 size) {
    // Heights are stored row by row along x, one per vertex. A grid under 2 x 2 or a count that
    // does not match is logged and yields a flat mesh rather than none, so callers still get
    // something to draw.
    const bool good = resolutionX >= 2 && resolutionZ >= 2 &&
                      heights.size() == static_cast<std::size_t>(resolutionX) * resolutionZ;
    if (!good) {
        Log::error("terrain mesh: {} heights for {}x{}; built flat", heights.size(), resolutionX,
                   resolutionZ);
        // Raising the sizes to 2 keeps the divisions by resolution - 1 below from dividing by 0.
        resolutionX = std::max(resolutionX, 2);
        resolutionZ = std::max(resolutionZ, 2);
    }
    // Clamping the coordinates lets the slope code ask for neighbours beyond the border. Heights
    // are fractions of size.y, limited to 0..1; in the flat case the list is not read at all, as
    // its size cannot be relied on.
    auto height = [&](int x, int z) {
        x = std::clamp(x, 0, resolutionX - 1);
        z = std::clamp(z, 0, resolutionZ - 1);
        return good ? Mathf::clamp01(heights[z * resolutionX + x]) * size.y : 0.0f;
    };
    // One fewer cell than vertices: 5 vertices over a size of 8 lie 2 apart. The mesh starts at
    // the origin and extends along +x and +z, unlike plane(), which is centred.
    const float dx = size.x / (resolutionX - 1), dz = size.z / (resolutionZ - 1);
    Builder b;
    for (int z = 0; z < resolutionZ; ++z) {
        for (int x = 0; x < resolutionX; ++x) {
            // Central differences; the edges fall back to one-sided ones.
            const float sx =
                (height(x + 1, z) - height(x - 1, z)) /
                (dx * static_cast<float>(std::min(x + 1, resolutionX - 1) - std::max(x - 1, 0)));
            // The divisor counts the cells actually spanned: 2 inside the grid, but 1 at z = 0,
            // where the lower neighbour is clamped to the vertex itself.
            const float sz =
                (height(x, z + 1) - height(x, z - 1)) /
                (dz * static_cast<float>(std::min(z + 1, resolutionZ - 1) - std::max(z - 1, 0)));
            // The upward normal of a height field is (-sx, 1, -sz): a slope of 1 along x tilts it
            // 45 degrees towards -x, and flat ground gives straight up.
            b.vertex({x * dx, height(x, z), z * dz}, Vector3{-sx, 1, -sz}.normalized(),
                     {static_cast<float>(x) / (resolutionX - 1),
                      static_cast<float>(z) / (resolutionZ - 1)});
        }
    }
    for (int z = 0; z + 1 < resolutionZ; ++z)
        b.strip(z * resolutionX, (z + 1) * resolutionX, resolutionX);
    return b.build("Terrain");
}

// Levels keep a polygon edge of the outline about eight pixels long or more; below ten pixels
// across a shape is a blob and the coarsest level does.
std::shared_ptr<Mesh> Mesh::levelledSphere() {
    auto m = sphere();
    // Levels run from finest to coarsest, each with its size in pixels. They spell out the radius
    // while the full mesh takes the default arguments, so the two must agree or the shape would
    // change size when the level switches.
    m->setLods({{sphere(0.5f, 12, 8), 64}, {sphere(0.5f, 8, 6), 24}, {sphere(0.5f, 6, 4), 10}});
    return m;
}

std::shared_ptr<Mesh> Mesh::levelledCapsule() {
    auto m = capsule();
    // Segments and cap rings fall together, from (12 + 1) * 8 = 104 vertices to 9 * 6 = 54 and 7 *
    // 4 = 28. The radius and height must match capsule()'s defaults.
    m->setLods({{capsule(0.5f, 2, 12, 3), 64}, {capsule(0.5f, 2, 8, 2), 24},
                {capsule(0.5f, 2, 6, 1), 10}});
    return m;
}

std::shared_ptr<Mesh> Mesh::levelledCylinder() {
    auto m = cylinder();
    // Two levels are enough here, since only the segment count can shrink. Radius and height must
    // match cylinder()'s defaults.
    m->setLods({{cylinder(0.5f, 2, 12), 48}, {cylinder(0.5f, 2, 6), 12}});
    return m;
}
