#pragma once
// A capsule moved by the game rather than by forces: move() slides it along static and kinematic
// geometry, climbs steps up to stepOffset and walks slopes up to slopeLimit. It takes part in
// ray casts and triggers like any collider and pushes dynamic bodies out of its way.
#include "platform/physics/Collider.h"

class CharacterController final : public Collider {
public:
    float height = 2;  // full height, caps included
    float radius = 0.5f;
    float slopeLimit = 45;  // degrees: steeper surfaces are walls
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;  // distance below the feet within which the controller is grounded
    float minMoveDistance = 0.001f;

    CharacterController() = default;
    CharacterController(const CharacterController& other);

    template <class V>
    void describe(V& v) {
        v("center", center);
        v("height", height);
        v("radius", radius);
        v("slopeLimit", slopeLimit);
        v("stepOffset", stepOffset);
        v("skinWidth", skinWidth);
        v("minMoveDistance", minMoveDistance);
    }

    // Moves by motion (world units, this frame), sliding along what it hits.
    CollisionFlags move(Vector3 motion);
    // Moves horizontally at speed (units per second, y ignored) for this frame, falling under
    // gravity while not grounded. Returns isGrounded().
    bool simpleMove(Vector3 speed);

    bool isGrounded() const { return hasAny(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Actual displacement of the last move divided by the frame time.
    Vector3 velocity() const { return velocity_; }

    physics::ShapeDesc shapeDesc() const override;

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // simpleMove's own vertical speed
    float groundGap_ = 0;  // distance from the feet to the ground after the last grounded move
};
