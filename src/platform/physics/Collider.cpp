/*
 * Ties collider components to the physics world and translates their settings into ShapeDesc
 * values. Enabling a collider adds it to its scene's world; disabling or destroying it removes it
 * through record_, whose presence marks the collider as registered. Queries read the simulated
 * state from that record and fall back to the transform hierarchy without one. Mesh and terrain
 * setters prepare their data in a new shared object, which shapeDesc then passes on.
 */
#include "platform/physics/Collider.h"

#include "platform/core/ComponentType.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

using physics::fromBt;
using physics::ShapeDesc;

// Takes over settings only. record_ is left out because a registration belongs to one collider,
// and sharing it would let the copy's destructor act on the source's record.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    // Covers a collider destroyed while still registered.
    if (record_) record_->world->removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld::of(scene()).impl_->addCollider(*this);
}

void Collider::onDisable() {
    if (record_) record_->world->removeCollider(*this);
}

Bounds Collider::bounds() const {
    // Without a shape, the result is a zero-size box at the transform's position, with center
    // ignored.
    if (!record_ || !record_->shape) return Bounds(transform().position(), Vector3::zero());
    const physics::ColliderRecord& r = *record_;
    // A part of a body has no pose of its own: its local offset is applied first, then the body's
    // transform. With an unrotated body at (10, 0, 0), a local offset of (0, 1, 0) gives (10, 1,
    // 0).
    const btTransform pose =
        r.part ? r.body->body->getWorldTransform() * r.local : r.object->getWorldTransform();
    btVector3 min, max;
    r.shape->getAabb(pose, min, max);
    Bounds b;
    b.setMinMax(fromBt(min), fromBt(max));
    return b;
}

Vector3 Collider::closestPointOnBounds(Vector3 position) const {
    return bounds().closestPoint(position);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once registered, the record decides, even when its answer is that there is no body.
    if (record_) return record_->body ? record_->body->rb : nullptr;
    // The search starts at the collider's own object, so the nearest Rigidbody up the hierarchy
    // wins.
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().getComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

// ---- shapes -----------------------------------------------------------------------------

ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center;
    d.size = size;
    return d;
}

ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    auto data = std::make_shared<physics::MeshData>();
    // Must be read before vertices is moved from below.
    const int count = static_cast<int>(vertices.size());
    data->triangles.reserve(triangles.size());
    // Writing i + 2 < size avoids the unsigned wrap that size - 2 would cause on an empty list.
    // One or two leftover indices are ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Drops only the triangle with a bad index: with 4 vertices, {0, 1, 2} stays and {2, 3, 4}
        // goes.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        data->triangles.insert(data->triangles.end(), {a, b, c});
    }
    data->vertices = std::move(vertices);
    mesh_ = std::move(data);
}

ShapeDesc MeshCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = convex ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::Mesh;
    d.center = center;
    d.mesh = mesh_;
    return d;
}

void TerrainCollider::setHeights(int resolutionX, int resolutionZ, std::vector<float> heights) {
    // A cell needs two samples per side. The product is formed in size_t so large resolutions do
    // not overflow int. On a mismatch the previous heights stay in place.
    if (resolutionX < 2 || resolutionZ < 2 ||
        heights.size() != std::size_t(resolutionX) * std::size_t(resolutionZ)) {
        Log::error("terrain '{}': {} heights do not make a {}x{} grid", name(), heights.size(),
                   resolutionX, resolutionZ);
        return;
    }
    // Samples outside the range are pulled to its limits, not rejected: 1.3 becomes 1.
    for (float& h : heights)
        h = std::clamp(h, 0.0f, 1.0f);
    auto data = std::make_shared<physics::HeightData>();
    data->resolutionX = resolutionX;
    data->resolutionZ = resolutionZ;
    data->heights = std::move(heights);
    heights_ = std::move(data);
}

// center acts as the terrain's minimum corner: center (0, 0, 0) with size (100, 20, 100) is
// described as centred on (50, 10, 50).
ShapeDesc TerrainCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Terrain;
    // The height field's own origin is the middle of its box.
    d.center = center + size * 0.5f;
    d.size = size;
    d.heights = heights_;
    return d;
}

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(MeshCollider);
REGISTER_COMPONENT(TerrainCollider);
