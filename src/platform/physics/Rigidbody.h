#pragma once
// A body moved by the simulation. Its shape is made of the colliders on its object and on
// descendants that have no rigidbody of their own; its centre of mass is the object's origin.
//
// The fields are read at every physics step, so the game may change them at any time.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

class PhysicsWorld;

namespace physics {
struct BodyRecord;
struct WorldImpl;
}  // namespace physics

class Rigidbody final : public Component {
public:
    float mass = 1;
    float drag = 0;             // linear: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform / movePosition, pushes others
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody();
    // Settings only: the copy builds its own body when it is enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    template <class V>
    void describe(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("constraints", constraints);
    }

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);

    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body (and its transform) at once.
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    // Moves there during the next step; a kinematic body pushes what is in the way.
    void movePosition(Vector3 p);
    void moveRotation(Quaternion q);

    bool freezeRotation() const {
        return hasAny(constraints, RigidbodyConstraints::FreezeRotation);
    }
    void setFreezeRotation(bool freeze);

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point also turns the body.
    void addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from centre, which is first lowered by upwardsModifier so bodies are
    // thrown upwards. The push falls off linearly to nothing at radius (radius 0: no falloff)
    // and bodies farther than radius are left alone.
    void addExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

protected:
    void onEnable() override;
    void onDisable() override;
    bool hasEnabledFlag() const override { return false; }

private:
    friend class PhysicsWorld;
    friend struct physics::WorldImpl;
    physics::BodyRecord* record_ = nullptr;
    // Held while the body is not in the world, so a velocity set early is not lost.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};
