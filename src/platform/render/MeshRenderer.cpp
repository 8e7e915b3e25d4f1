/*
 * Lists an enabled renderer in its scene's RenderWorld and computes its world-space box from the
 * mesh bounds and the object's matrix.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

#include <cmath>

// Shares the mesh and material, but leaves worldIndex_ at its default so the copy doesn't claim
// the original's index.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      material(other.material),
      color(other.color),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {}

void MeshRenderer::onEnable() {
    scene().service<RenderWorld>().add(*this);
}
void MeshRenderer::onDisable() {
    if (auto* w = scene().findService<RenderWorld>()) w->remove(*this);
}

Bounds MeshRenderer::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    if (!mesh) return Bounds(m.getPosition(), Vector3::zero());
    const Bounds& b = mesh->bounds();
    // The box of the transformed box: centre moves, extents gather |M| along each axis.
    const Vector3 c = m.multiplyPoint3x4(b.center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values keep rotated axes from cancelling: a unit box turned 45 degrees about y
        // gets x extent 0.707 * 0.5 + 0.707 * 0.5, about 0.707.
        e[row] = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
                 std::fabs(m(row, 2)) * b.extents.z;
    }
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

REGISTER_COMPONENT(MeshRenderer);
