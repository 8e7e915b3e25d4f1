#pragma once
// Plain values the physics module hands to game code: force modes, flags, ray hits and contacts.
#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// How addForce / addTorque turn their argument into a change of velocity (dt is the physics step,
// m the mass): Force dv = F dt / m and Acceleration dv = a dt, both spread over the next step;
// Impulse dv = F / m and VelocityChange dv = F, both at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether queries report trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// Axes a rigidbody may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

// What a character controller's move touched.
enum class CollisionFlags : std::uint32_t {
    None = 0,
    Sides = 1u << 0,
    Above = 1u << 1,
    Below = 1u << 2,
};

TORMEVIK_ENUM_NAMES(ForceMode, Force, Acceleration, Impulse, VelocityChange)
TORMEVIK_ENUM_NAMES(QueryTriggers, Ignore, Collide)
TORMEVIK_FLAG_NAMES(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ,
                    FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition,
                    FreezeRotation, FreezeAll)
TORMEVIK_FLAG_NAMES(CollisionFlags, None, Sides, Above, Below)

template <class E>
concept PhysicsFlagSet =
    std::is_same_v<E, RigidbodyConstraints> || std::is_same_v<E, CollisionFlags>;

template <PhysicsFlagSet E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
template <PhysicsFlagSet E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
template <PhysicsFlagSet E>
constexpr E operator~(E a) {
    return static_cast<E>(~static_cast<std::uint32_t>(a));
}
template <PhysicsFlagSet E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <PhysicsFlagSet E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}
// True when any of the bits in mask are set in flags.
template <PhysicsFlagSet E>
constexpr bool hasAny(E flags, E mask) {
    return (flags & mask) != E::None;
}

// What a ray cast found.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    // The rigidbody the collider is attached to, or null.
    Rigidbody* rigidbody() const;
    // The collider's transform, or null when nothing was hit.
    Transform* transform() const;
    SceneObject* gameObject() const;
};

// One point where two colliders touch. The normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;  // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to onCollisionEnter/Stay/Exit. Everything describes the other party.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigidbody, or null
    // The other party's velocity minus ours, measured before the step that found the contact.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on exit

    // The other rigidbody's object when there is one, else the other collider's.
    SceneObject& gameObject() const;
    Transform& transform() const;
};
