#pragma once
// The simulation of one scene: Bullet behind a pimpl, stepped once per fixed step after the
// behaviours' fixedUpdate.
//
// Each step pushes moved static colliders, kinematic and teleported bodies into the simulation,
// steps once, applies drag, writes the moving bodies back to their transforms, and then delivers
// trigger and collision enter / stay / exit, once per collider pair and phase, to the behaviours
// of both objects (and of the rigidbody's object when a collider sits on a child). Deliveries
// come from a snapshot taken after the step, in the order the colliders were registered, so
// handlers may destroy anything.
//
// Queries see the world as of the last step plus the colliders enabled since; syncTransforms()
// pushes every moved transform at once when a query must see a move made this frame.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class Collider;
class Rigidbody;
class CharacterController;

namespace physics {
struct WorldImpl;
}

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static PhysicsWorld& of(Scene& scene);

    Vector3 gravity() const;
    void setGravity(Vector3 g);

    void fixedStep(float dt) override;
    void syncTransforms();

    // Closest hit along the ray within maxDistance. Rays starting inside a shape do not hit it.
    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = Mathf::Infinity,
                 std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                 QueryTriggers triggers = QueryTriggers::Collide);
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                 std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                 QueryTriggers triggers = QueryTriggers::Collide);
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                 QueryTriggers triggers = QueryTriggers::Collide) {
        return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    // Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction,
                                       float maxDistance = Mathf::Infinity,
                                       std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // The same into a caller's buffer (cleared first), for hot loops. Returns the hit count.
    int raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out,
                   float maxDistance = Mathf::Infinity,
                   std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                   QueryTriggers triggers = QueryTriggers::Collide);
    // Closest hit on the segment from start to end.
    bool linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                  std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                  QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders whose shape overlaps the sphere, in registration order.
    std::vector<Collider*> overlapSphere(Vector3 centre, float radius,
                                         std::uint32_t layerMask = Layers::kAll,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    // Whether any collider or rigidbody of the object is in Bullet's broadphase now, paired
    // against others each step (a shapeless body or a disabled collider is not).
    bool inBroadphase(const SceneObject& object) const;

    // Contacts between the two colliders are dropped (no response, no callbacks) while ignored.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend struct physics::WorldImpl;

    // Contact hooks are Behaviour's protected members; only this class may call them.
    enum class Phase { Enter, Stay, Exit };
    static void callTrigger(Behaviour& b, Phase phase, Collider& other);
    static void callCollision(Behaviour& b, Phase phase, const Collision& collision);

    std::unique_ptr<physics::WorldImpl> impl_;
};
