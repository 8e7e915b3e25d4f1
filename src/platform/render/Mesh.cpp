/*
 * Takes in vertex and index arrays, derives bounds and normals from them, and picks a level of
 * detail by screen size. Changing an array through a setter raises version_, so a user holding an
 * older number can tell its copy is stale. Setters don't compare array lengths, so arrays can
 * arrive in any order; isValid() checks the finished set.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

void Mesh::setPositions(std::vector<Vector3> p) {
    positions_ = std::move(p);
    markChanged();
}
void Mesh::setNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}
void Mesh::setUvs(std::vector<Vector2> uv) {
    uvs_ = std::move(uv);
    ++version_;
}
void Mesh::setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}
void Mesh::setIndices(std::vector<std::uint32_t> i) {
    indices_ = std::move(i);
    ++version_;
}

void Mesh::markChanged() {
    recalculateBounds();
    ++version_;
}

void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = positions_[0], hi = positions_[0];
    for (const Vector3& p : positions_) {
        lo = Vector3::min(lo, p);
        hi = Vector3::max(hi, p);
    }
    bounds_.setMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> n(positions_.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // Clockwise front faces: this cross product points out of the surface.
        const Vector3 face =
            Vector3::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // The cross product keeps its length, twice the triangle's area, so larger triangles pull
        // a shared vertex's normal harder.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) {
        const Vector3 u = v.normalized();
        // A vertex no triangle uses has a zero sum and gets up instead.
        v = u.sqrMagnitude() > 0 ? u : Vector3::up();
    }
    normals_ = std::move(n);
    ++version_;
}

bool Mesh::isValid() const {
    const std::size_t n = positions_.size();
    if (indices_.size() % 3 != 0) return false;
    if (!normals_.empty() && normals_.size() != n) return false;
    if (!uvs_.empty() && uvs_.size() != n) return false;
    if (!colors_.empty() && colors_.size() != n) return false;
    return std::all_of(indices_.begin(), indices_.end(), [n](std::uint32_t i) { return i < n; });
}

void Mesh::setLods(std::vector<Lod> lods) {
    std::stable_sort(lods.begin(), lods.end(),
                     [](const Lod& a, const Lod& b) { return a.belowPixels > b.belowPixels; });
    // forScreenSize() dereferences the level it picks, so null meshes must not stay in the list.
    lods.erase(std::remove_if(lods.begin(), lods.end(), [](const Lod& l) { return !l.mesh; }),
               lods.end());
    lods_ = std::move(lods);
}

const Mesh& Mesh::forScreenSize(float pixels) const {
    const Mesh* pick = this;
    for (const Lod& l : lods_) {
        // Relies on setLods() sorting thresholds downwards. With levels at 100 and 30, 50 pixels
        // picks the first, 20 the second, and exactly 100 keeps this mesh.
        if (pixels >= l.belowPixels) break;
        pick = l.mesh.get();
    }
    return *pick;
}
