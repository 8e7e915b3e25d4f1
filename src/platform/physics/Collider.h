#pragma once
// Base of every collider. A collider without a rigidbody on its object or an ancestor is static
// geometry that follows its transform; with one, it becomes part of that body's shape.
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

class Rigidbody;
class PhysicsWorld;

namespace physics {
struct ColliderRecord;
struct WorldImpl;

// Triangle soup shared, read-only, between a mesh collider and its clones.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
};

// A grid of heights in [0, 1], row-major: heights[z * resolutionX + x].
struct HeightData {
    int resolutionX = 0;
    int resolutionZ = 0;
    std::vector<float> heights;
};

// What the physics world builds for a collider, in the collider's local (unscaled) space.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh, Terrain };
    Kind kind = Kind::Box;
    Vector3 center;  // where the shape's own origin sits in the object's local space
    Vector3 size;    // box size; terrain width, height, length
    float radius = 0;
    float height = 0;
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const HeightData> heights;

    bool operator==(const ShapeDesc& o) const {
        return kind == o.kind && center.x == o.center.x && center.y == o.center.y &&
               center.z == o.center.z && size.x == o.size.x && size.y == o.size.y &&
               size.z == o.size.z && radius == o.radius && height == o.height &&
               direction == o.direction && mesh == o.mesh && heights == o.heights;
    }
};
}  // namespace physics

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;

    Collider() = default;
    // Settings only: the copy builds its own physics objects when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    template <class V>
    void describe(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
    }

    // World-space box around the shape; empty (at the object's position) while not in the world.
    Bounds bounds() const;
    // The point of bounds() nearest to position (position itself when inside).
    Vector3 closestPointOnBounds(Vector3 position) const;
    // A sphere of the radius swept from origin along direction (normalised here) against this
    // collider alone, as of the last step: the first touch within maxDistance. A sphere that
    // starts overlapping the shape touches at distance 0.
    bool sphereCast(Vector3 origin, Vector3 direction, float radius, RaycastHit& hit,
                    float maxDistance) const;
    // The rigidbody whose shape this collider is part of (its own object's or an ancestor's).
    Rigidbody* attachedRigidbody() const;

    // The shape to build from the current settings.
    virtual physics::ShapeDesc shapeDesc() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics::WorldImpl;
    friend class CharacterController;
    physics::ColliderRecord* record_ = nullptr;
};
