/*
 * Passes a component's settings, motion and forces to its Bullet body. While record_ is set,
 * velocities and poses are read from the body; while it is null, velocities are kept in fields,
 * poses go to the transform, and forces and torques are dropped. Velocity and pose setters, forces
 * and torques reach the body through live(), which first applies the current settings.
 * movePosition and moveRotation instead leave a request in the record.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/ComponentType.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

using physics::fromBt;
using physics::toBt;

namespace {
// The Bullet body with the component's current settings applied, or null when not in a world.
btRigidBody* live(physics::BodyRecord* r) {
    if (!r) return nullptr;
    r->world->applySettings(*r);
    return r->body.get();
}

// The world inertia tensor applied to v: turns an angular acceleration into a torque.
btVector3 timesInertia(const btRigidBody& b, const btVector3& v) {
    // Bullet stores the inertia as an inverse diagonal in the body's own axes, so v is turned into
    // them, scaled and turned back. The transpose of a rotation is its inverse.
    const btMatrix3x3& basis = b.getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * v;
    const btVector3& inv = b.getInvInertiaDiagLocal();
    // An inverse of 0.5 and an acceleration of 3 give a torque of 6. A zero inverse means the axis
    // cannot turn, and yields 0 instead of a division by zero.
    for (int i = 0; i < 3; ++i)
        local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return basis * local;
}
}  // namespace

Rigidbody::Rigidbody() {
    ++physics::rigidbodyStamp;
}

// Copies the settings only. The record and the stored velocities are not taken over, so the two
// components never share one Bullet body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints) {
    ++physics::rigidbodyStamp;
}

Rigidbody::~Rigidbody() {
    ++physics::rigidbodyStamp;
    // Covers destruction with the body still registered, so the world keeps no record of a dead
    // component.
    if (record_) record_->world->removeBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(scene()).impl_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (record_) record_->world->removeBody(*this);
}

Vector3 Rigidbody::velocity() const {
    return record_ ? fromBt(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    btRigidBody* b = live(record_);
    if (!b) {
        velocity_ = v;
        return;
    }
    // Bullet does not apply the factor to a velocity set directly. A factor of (1, 0, 1) turns (3,
    // 5, 2) into (3, 0, 2).
    b->setLinearVelocity(toBt(v) * b->getLinearFactor());
    // Setting a velocity does not wake a sleeping body, which would otherwise stay put.
    b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ ? fromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    btRigidBody* b = live(record_);
    if (!b) {
        angularVelocity_ = w;
        return;
    }
    b->setAngularVelocity(toBt(w) * b->getAngularFactor());
    b->activate(true);
}

Vector3 Rigidbody::position() const {
    return record_ ? fromBt(record_->body->getWorldTransform().getOrigin())
                   : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return record_ ? fromBt(record_->body->getWorldTransform().getRotation())
                   : transform().rotation();
}

void Rigidbody::setPosition(Vector3 p) {
    transform().setPosition(p);
    if (btRigidBody* b = live(record_)) {
        // Starts from the body's current transform so its rotation is kept.
        btTransform tr = b->getWorldTransform();
        tr.setOrigin(toBt(p));
        b->setWorldTransform(tr);
        b->setInterpolationWorldTransform(tr);  // a teleport: no velocity from it
        b->activate(true);
        // Lets queries made before the next step find the body at its new place. A body outside
        // the world has no broadphase box to update.
        if (record_->inWorld) record_->world->world.updateSingleAabb(b);
        // Must follow the transform write above, so that the recorded version includes this move.
        record_->version = transform().version();
    }
}

void Rigidbody::setRotation(Quaternion q) {
    transform().setRotation(q);
    if (btRigidBody* b = live(record_)) {
        btTransform tr = b->getWorldTransform();
        tr.setRotation(toBt(q.normalized()));
        b->setWorldTransform(tr);
        // Bullet derives a kinematic body's velocity from the gap between this transform and the
        // world one; setting both keeps the turn from becoming spin.
        b->setInterpolationWorldTransform(tr);
        b->activate(true);
        if (record_->inWorld) record_->world->world.updateSingleAabb(b);
        record_->version = transform().version();
    }
}

void Rigidbody::movePosition(Vector3 p) {
    if (!record_) {
        transform().setPosition(p);
        return;
    }
    // Body and transform stay where they are for now, and a later call replaces a request still
    // pending.
    record_->hasMovePosition = true;
    record_->movePosition = p;
}

void Rigidbody::moveRotation(Quaternion q) {
    if (!record_) {
        transform().setRotation(q);
        return;
    }
    record_->hasMoveRotation = true;
    record_->moveRotation = q;
}

void Rigidbody::setFreezeRotation(bool freeze) {
    // Changes only the field; the body follows when the settings are next applied. Other
    // constraint bits are kept.
    constraints = freeze ? constraints | RigidbodyConstraints::FreezeRotation
                         : constraints & ~RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = live(record_);
    if (!b || record_->kinematic) return;
    const btVector3 f = toBt(force);
    const float m = std::max(record_->mass, 1e-6f);
    // Forces go through Bullet's accumulator (used and cleared by the next step); impulses
    // change the velocity now. Bullet applies the frozen axes itself.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        // Scaling by mass cancels Bullet's division by it: at mass 2, an acceleration of 3 becomes
        // a force of 6.
        case ForceMode::Acceleration:
            b->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * m);
            break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(Vector3 force, ForceMode mode) {
    addForce(rotation() * force, mode);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = live(record_);
    if (!b || record_->kinematic) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(timesInertia(*b, t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->applyTorqueImpulse(timesInertia(*b, t));
            break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* b = live(record_);
    if (!b || record_->kinematic) return;
    const btVector3 f = toBt(force);
    // Lever from the centre of mass in world axes. A force (0, 2, 0) at arm (1, 0, 0) also gives a
    // torque of (0, 0, 2).
    const btVector3 arm = toBt(position) - b->getCenterOfMassPosition();
    const float m = std::max(record_->mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, arm);
            break;
        // Mass scaling makes only the linear part independent of mass; the spin still depends on
        // the inertia.
        case ForceMode::Acceleration:
            b->applyForce(f * m, arm);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * m, arm);
            break;
    }
    b->activate(true);
}

void Rigidbody::addExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 p = position();
    const float distance = (p - centre).magnitude();
    if (radius > 0 && distance > radius) return;
    // Linear falloff: at distance 4 of radius 10 the factor is 0.6, so a force of 500 becomes 300.
    // A radius of zero or less means no limit and no falloff.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the centre tilts the push upwards without changing the falloff. With a modifier of
    // 1, a body 1 unit to the side is pushed at 45 degrees.
    Vector3 dir = (p - (centre - Vector3(0, upwardsModifier, 0))).normalized();
    if (dir == Vector3::zero()) dir = Vector3::up();
    addForce(dir * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    // A body that is merely about to sleep, or a component without one, counts as awake.
    return record_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (record_) record_->body->activate(true);
}

REGISTER_COMPONENT(Rigidbody);
