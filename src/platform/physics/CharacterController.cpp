// Collide-and-slide with Bullet convex sweeps of the controller's own capsule: lift by the step
// height, slide sideways along walls, then drop back and snap to the ground.
#include "platform/physics/CharacterController.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

using physics::ColliderRecord;
using physics::fromBt;
using physics::toBt;
using physics::WorldImpl;

namespace {
// Sweeps stop this far short of what they hit, so the next sweep never starts touching.
constexpr float kGap = 0.005f;
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

// What blocks a controller: static and kinematic solids, other controllers; never triggers,
// moving bodies (they are pushed instead) or pairs told to ignore each other.
bool blocks(const WorldImpl& w, const ColliderRecord& self, const btCollisionObject* obj) {
    if (obj == self.object.get()) return false;
    const physics::Side s = WorldImpl::sideOf(obj);
    if (s.body) {
        if (!s.body->kinematic || s.body->parts.empty()) return false;
        for (const ColliderRecord* p : s.body->parts) {
            if (WorldImpl::alive(p) && !w.ignoring(&self, p)) return true;
        }
        return false;
    }
    return s.single && !s.single->trigger && WorldImpl::alive(s.single) &&
           !w.ignoring(&self, s.single);
}

struct Sweep final : btCollisionWorld::ConvexResultCallback {
    Sweep(const WorldImpl& world, const ColliderRecord& me, const btVector3& direction)
        : w(world), self(me), dir(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(w, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        const btVector3 n = inWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop the move.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = fromBt(n).normalized();
        point = fromBt(r.m_hitPointLocal);  // world space for convex casts
        hit = true;
        return r.m_hitFraction;
    }
    const WorldImpl& w;
    const ColliderRecord& self;
    btVector3 dir;
    Vector3 normal;
    Vector3 point;
    bool hit = false;
};

struct Probe final : btCollisionWorld::RayResultCallback {
    Probe(const WorldImpl& world, const ColliderRecord& me) : w(world), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(w, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = fromBt(inWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() *
                                           r.m_hitNormalLocal)
                     .normalized();
        return r.m_hitFraction;
    }
    const WorldImpl& w;
    const ColliderRecord& self;
    Vector3 normal;
};

struct SweepResult {
    float free = 0;      // distance that can be travelled, gap kept
    float distance = 0;  // distance to contact
    bool hit = false;
    Vector3 normal;
    Vector3 point;
};

struct Mover {
    WorldImpl& w;
    ColliderRecord& self;
    const btConvexShape* shape;
    float cosSlope;
    float halfHeight;  // centre to the bottom of the capsule

    SweepResult sweep(Vector3 from, Vector3 delta) const {
        SweepResult out;
        const float len = delta.magnitude();
        if (len < 1e-7f) return out;
        const btVector3 dir = toBt(delta / len);
        Sweep cb(w, self, dir);
        const btQuaternion upright = btQuaternion::getIdentity();
        w.world.convexSweepTest(shape, btTransform(upright, toBt(from)),
                                btTransform(upright, toBt(from + delta)), cb);
        out.distance = cb.hit ? cb.m_closestHitFraction * len : len;
        out.free = cb.hit ? std::max(out.distance - kGap, 0.0f) : len;
        out.hit = cb.hit;
        out.normal = cb.normal;
        out.point = cb.point;
        return out;
    }

    // Whether the ground met by a downward sweep can be stood on. The round bottom resting on
    // an edge reports a tilted normal, so look at the face just beyond the contact instead, as
    // long as the edge is no higher than a step above where the feet were.
    bool walkable(const SweepResult& s, Vector3 centre, float highestSupport) const {
        if (s.normal.y >= cosSlope) return true;
        if (s.point.y > highestSupport) return false;
        const Vector3 out = Vector3(s.point.x - centre.x, 0, s.point.z - centre.z).normalized();
        const Vector3 at = s.point + out * 0.02f;
        Probe probe(w, self);
        w.world.rayTest(toBt(at + Vector3::up() * 0.05f), toBt(at + Vector3::down() * 0.1f), probe);
        return probe.hasHit() && probe.normal.y >= cosSlope;
    }

    // Pushes the capsule out of anything it starts inside (a platform moved into it, a spawn).
    Vector3 recover(Vector3 pos) const {
        struct Overlap final : btCollisionWorld::ContactResultCallback {
            Overlap(const WorldImpl& world, const ColliderRecord& me) : w(world), self(me) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return blocks(w, self,
                              static_cast<const btCollisionObject*>(proxy->m_clientObject));
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                const float depth = -cp.getDistance();
                if (depth <= deepest) return 0;
                // The normal points from the second object towards the first.
                const bool selfFirst = w0->getCollisionObject() == self.object.get();
                deepest = depth;
                push = fromBt(selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
                return 0;
            }
            const WorldImpl& w;
            const ColliderRecord& self;
            float deepest = 1e-4f;
            Vector3 push;
        };
        btCollisionObject& obj = *self.object;
        for (int i = 0; i < kRecoverIterations; ++i) {
            obj.setWorldTransform(toBt(pos, Quaternion::identity()));
            Overlap overlap(w, self);
            w.world.contactTest(&obj, overlap);
            if (overlap.push == Vector3::zero()) break;
            pos += overlap.push * 1.01f;
        }
        return pos;
    }

    struct Outcome {
        Vector3 pos;
        CollisionFlags flags = CollisionFlags::None;
        bool steepLanding = false;
        float groundGap = 0;
    };

    Outcome attempt(Vector3 pos, Vector3 motion, float stepUp, float snap, float skin) const {
        Outcome o;
        const float highestSupport = pos.y - halfHeight + stepUp + kGap;
        // Up: the step height, plus any upward part of the motion.
        const float rise = std::max(motion.y, 0.0f);
        float raised = 0;
        if (stepUp + rise > 0) {
            const SweepResult s = sweep(pos, Vector3::up() * (stepUp + rise));
            pos.y += s.free;
            raised = s.free;
            if (s.hit && rise > 0) o.flags |= CollisionFlags::Above;
        }
        const float stepped = std::min(raised, stepUp);

        // Sideways: slide along what is hit, treating everything met here as a wall so the
        // round bottom of the capsule never rides up a step taller than the step height.
        Vector3 side{motion.x, 0, motion.z};
        const Vector3 wanted = side;
        for (int i = 0; i < kSlideIterations && side.sqrMagnitude() > 1e-12f; ++i) {
            const SweepResult s = sweep(pos, side);
            const float len = side.magnitude();
            pos += side * (s.free / len);
            if (!s.hit) break;
            if (s.normal.y < cosSlope) o.flags |= CollisionFlags::Sides;
            Vector3 rest = side * (1.0f - s.free / len);
            const Vector3 wall = Vector3(s.normal.x, 0, s.normal.z).normalized();
            if (wall == Vector3::zero()) break;
            rest -= wall * Vector3::dot(rest, wall);
            if (Vector3::dot(rest, wanted) <= 0) break;  // never slide backwards
            side = rest;
        }

        // Down: undo the step, descend as asked, and look a little further for ground.
        const float drop = stepped + std::max(-motion.y, 0.0f);
        const float probe = drop + std::max(snap, skin);
        const SweepResult s = sweep(pos, Vector3::down() * probe);
        if (!s.hit) {
            pos.y -= drop;
            o.pos = pos;
            return o;
        }
        const bool standable = walkable(s, pos, highestSupport);
        // Within the asked drop always; beyond it only to snap onto walkable ground.
        const float go = (s.free <= drop || (snap > 0 && standable)) ? s.free : drop;
        pos.y -= go;
        if (standable) {
            o.flags |= CollisionFlags::Below;
            o.groundGap = s.distance - go;
        } else if (s.free <= drop) {
            o.flags |= CollisionFlags::Sides;
            o.steepLanding = stepUp > 0;
            // Slide down the steep face with what is left of the drop.
            Vector3 rest = Vector3::down() * (drop - go);
            rest -= s.normal * Vector3::dot(rest, s.normal);
            const SweepResult slide = sweep(pos, rest);
            if (rest.sqrMagnitude() > 1e-12f) pos += rest * (slide.free / rest.magnitude());
        }
        o.pos = pos;
        return o;
    }
};
}  // namespace

CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      height(other.height),
      radius(other.radius),
      slopeLimit(other.slopeLimit),
      stepOffset(other.stepOffset),
      skinWidth(other.skinWidth),
      minMoveDistance(other.minMoveDistance) {}

physics::ShapeDesc CharacterController::shapeDesc() const {
    physics::ShapeDesc d;
    d.kind = physics::ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = 1;
    return d;
}

CollisionFlags CharacterController::move(Vector3 motion) {
    if (!record_) return CollisionFlags::None;
    ColliderRecord& r = *record_;
    WorldImpl& w = *r.world;
    w.flushFresh();
    w.syncCollider(r);  // picks up a teleport or changed dimensions
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero();
        return flags_;
    }
    const auto* capsule = static_cast<const btCapsuleShape*>(r.shape.get());
    const Mover mover{w, r, capsule, std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad),
                      capsule->getHalfHeight() + capsule->getRadius()};
    const Vector3 start = fromBt(r.object->getWorldTransform().getOrigin());
    const Vector3 from = mover.recover(start);

    const bool grounded = isGrounded();
    const bool walking = motion.x * motion.x + motion.z * motion.z > 1e-12f;
    const float stepUp =
        grounded && walking && motion.y <= 0 ? std::max(stepOffset - groundGap_, 0.0f) : 0.0f;
    const float snap = grounded && motion.y <= 0 ? std::max(stepOffset, 0.0f) : 0.0f;
    const float skin = std::max(skinWidth, kGap * 2);
    Mover::Outcome o = mover.attempt(from, motion, stepUp, snap, skin);
    if (o.steepLanding) o = mover.attempt(from, motion, 0, snap, skin);  // no stepping onto walls

    const Vector3 delta = o.pos - start;
    Transform& t = transform();
    t.setPosition(t.position() + delta);
    r.object->setWorldTransform(toBt(o.pos, Quaternion::identity()));
    w.world.updateSingleAabb(r.object.get());
    r.version = t.version();

    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vector3::zero();
    flags_ = o.flags;
    groundGap_ = hasAny(o.flags, CollisionFlags::Below) ? o.groundGap : 0;
    return flags_;
}

bool CharacterController::simpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    const float g = record_ ? record_->world->gravity.y : -9.81f;
    fallSpeed_ += g * dt;
    move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded() && fallSpeed_ < 0) fallSpeed_ = 0;
    if (hasAny(flags_, CollisionFlags::Above) && fallSpeed_ > 0) fallSpeed_ = 0;
    return isGrounded();
}

REGISTER_COMPONENT(CharacterController);
