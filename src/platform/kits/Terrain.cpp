/*
 * Turns a square grid of heights into ground that can be hit and seen, and answers height and tree
 * queries on it. onCreate first makes the grid valid, then gives the same heights and size to the
 * collider and the mesh, and last plants the trees. The queries offset by the transform's position
 * alone; its rotation and scale play no part in them.
 */
#include "platform/kits/Terrain.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool Terrain::validHeights() const {
    // Two samples per side make the smallest quad. Testing this first keeps a negative resolution
    // from being cast to a huge unsigned number.
    return resolution >= 2 &&
           heights.size() == static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
}

float Terrain::sample(int x, int z) const {
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    // Rows run along z: at resolution 3, sample (1, 2) is element 7. Callers check validHeights
    // first.
    return Mathf::clamp01(heights[static_cast<std::size_t>(z) * resolution + x]) * size.y;
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
    if (!validHeights() || size.x <= 0 || size.z <= 0) return 0;
    const Vector3 local = worldPosition - transform().position();
    // In grid steps: with size.x 100 and resolution 5, a local x of 30 gives 1.2, so column 1 and
    // u = 0.2.
    const float fx = local.x / size.x * (resolution - 1);
    const float fz = local.z / size.z * (resolution - 1);
    if (fx < 0 || fz < 0 || fx > resolution - 1 || fz > resolution - 1) return 0;
    // A point exactly on the far edge uses the last quad with u = 1 instead of starting a quad
    // beyond the grid.
    const int x0 = std::min(static_cast<int>(fx), resolution - 2);
    const int z0 = std::min(static_cast<int>(fz), resolution - 2);
    const float u = fx - x0, w = fz - z0;
    const float h00 = sample(x0, z0), h10 = sample(x0 + 1, z0);
    const float h01 = sample(x0, z0 + 1), h11 = sample(x0 + 1, z0 + 1);
    // The quad's two triangles split along its (x0, z0)-(x0+1, z0+1) diagonal, as the
    // collider's and the mesh's do.
    if (u >= w) return h00 + (h10 - h00) * u + (h11 - h10) * w;
    return h00 + (h11 - h01) * u + (h01 - h00) * w;
}

Vector3 Terrain::treeWorldPosition(const TreeInstance& tree) const {
    // The height comes from the tree's own y, not from the height field.
    return Vector3::scale(tree.position, size) + transform().position();
}

int Terrain::nearestTree(Vector3 worldPoint, float* distance) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < treeInstances.size(); ++i) {
        const float d = Vector3::distance(treeWorldPosition(treeInstances[i]), worldPoint);
        // Strictly less, so the lower index wins a tie. Without trees the reported distance stays
        // infinite.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

Terrain* Terrain::activeTerrain() {
    return findObjectOfType<Terrain>();
}

void Terrain::onCreate() {
    if (!validHeights()) {
        // An empty list is a plain request for flat ground and logs nothing; only a list of the
        // wrong length does.
        if (!heights.empty())
            Log::error("terrain '{}': {} heights do not make a {}x{} grid; it stays flat", name(),
                       heights.size(), resolution, resolution);
        resolution = std::max(resolution, 2);
        heights.assign(static_cast<std::size_t>(resolution) * resolution, 0.0f);
    }
    auto* collider = getComponent<TerrainCollider>();
    if (!collider) collider = &gameObject().addComponent<TerrainCollider>();
    collider->size = size;
    collider->setHeights(resolution, resolution, heights);
    // The collider may have joined the physics world before it had its heights.
    if (collider->isActiveAndEnabled()) {
        collider->setEnabled(false);
        collider->setEnabled(true);
    }

    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer) renderer = &gameObject().addComponent<MeshRenderer>();
    renderer->mesh = Mesh::terrain(resolution, resolution, heights, size);
    if (material) renderer->material = material;
    if (renderer->isActiveAndEnabled()) {
        renderer->setEnabled(false);
        renderer->setEnabled(true);
    }

    for (std::size_t i = 0; i < treeInstances.size(); ++i) {
        const TreeInstance& tree = treeInstances[i];
        const int p = tree.prototypeIndex;
        // A tree with a bad index or an empty prototype slot is not planted, but nearestTree still
        // counts it.
        if (p < 0 || p >= static_cast<int>(treePrototypes.size()) || !treePrototypes[p]) continue;
        // Trees 1, 2 and 3 face 137, 274 and 51 degrees.
        const float yaw = static_cast<float>((i * 137) % 360);  // varied, but the same every run
        SceneObject& t = instantiate(*treePrototypes[p], treeWorldPosition(tree),
                                     Quaternion::euler(0, yaw, 0), &transform());
        // Multiplies the prototype's own scale rather than replacing it; the width applies to both
        // x and z.
        t.transform().setLocalScale(
            Vector3::scale(t.transform().localScale(),
                           Vector3{tree.widthScale, tree.heightScale, tree.widthScale}));
    }
}

REGISTER_COMPONENT(Terrain);
