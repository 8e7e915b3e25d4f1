/*
 * Mirrors a scene's colliders and rigidbodies into a Bullet world, steps that world and copies the
 * results back. A solid collider below a rigidbody becomes part of that body's shape; triggers,
 * characters and colliders without a body get a collision object of their own. Records tie each
 * component to its Bullet object and keep the last settings and transform versions seen, so a sync
 * touches Bullet just where something differs. A step syncs scene to Bullet, simulates, applies
 * drag, writes poses to the transforms, then reads contacts and delivers events. Bullet holds raw
 * pointers to shapes and objects owned by the records, so removal from the world must come before
 * destruction.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/FrameProfile.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace physics {
namespace {
// Bullet multiplies the two frictions of a contact, so two default surfaces meet at 0.64.
constexpr float kFriction = 0.8f;
// Bodies slower than this for two seconds fall asleep (Bullet's own defaults are several times
// higher and stop slow rolls visibly).
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;
// Floor for half extents and radii, so a collider of size zero still yields a shape with some
// volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kMinScale = 1e-4f;

// Heights of the flat terrain used until a terrain collider is given its own.
const float kFlatHeights[4] = {0, 0, 0, 0};

// Mirroring is dropped and a flattened axis is kept just above zero: a scale of (-2, 0, 1) becomes
// (2, 0.0001, 1).
Vector3 absScale(Vector3 s) {
    return {std::max(std::fabs(s.x), kMinScale), std::max(std::fabs(s.y), kMinScale),
            std::max(std::fabs(s.z), kMinScale)};
}
// The tolerance is absolute and per axis. It keeps rounding in a recomputed world scale from
// causing a shape rebuild.
bool sameScale(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f &&
           std::fabs(a.z - b.z) < 1e-6f;
}
// The limits are 1e-5 units of distance, squared here, and nearly parallel quaternions. The inner
// fabs is needed because q and -q are the same rotation, with a dot product of -1.
bool samePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}
float maxOf(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}
// The highest local stamp on the way from a part's transform up to (not including) its body's;
// the maximum possible when the body is no longer above it.
std::uint64_t chainStampOf(const Transform& part, const Transform& body) {
    // Zero is the result when the part sits on the body's own transform. With local stamps 5 on
    // the part and 9 on a parent between it and the body, the result is 9; the body's own stamp is
    // not read.
    std::uint64_t stamp = 0;
    for (const Transform* t = &part; t != &body; t = t->parent()) {
        if (!t) return ~std::uint64_t{0};
        stamp = std::max(stamp, t->localStamp());
    }
    return stamp;
}

// Keeps the order of the remaining entries, which the sorted parts list of a body depends on. A
// value that is not in the list leaves it unchanged.
template <class T>
void eraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

// ---- identity ---------------------------------------------------------------------------

ColliderRecord* Side::resolve(int partId, int index) const {
    // An object with its own collider needs no lookup; the indices matter just for bodies made of
    // several parts.
    if (single) return single;
    if (!body || body->parts.empty()) return nullptr;
    const auto& parts = body->parts;
    if (parts.size() == 1) return parts[0];
    // Bullet reports a compound's child with part id -1 and the child's index. That index fits the
    // parts list because rebuildBody adds the children in list order.
    if (partId == -1 && index >= 0 && index < static_cast<int>(parts.size())) return parts[index];
    // A triangle of a concave child reports the triangle rather than the child; bodies carry at
    // most one such child in practice (kinematic platforms).
    for (ColliderRecord* p : parts) {
        if (p->concave) return p;
    }
    return parts[0];
}

// The user pointer has no type of its own, so the object's internal type decides the cast: addBody
// stores a BodyRecord in rigid bodies, makeObject a ColliderRecord in plain collision objects. A
// change to either must be matched here.
Side WorldImpl::sideOf(const btCollisionObject* obj) {
    Side s;
    if (!obj) return s;
    if (obj->getInternalType() == btCollisionObject::CO_RIGID_BODY) {
        s.body = static_cast<BodyRecord*>(obj->getUserPointer());
    } else {
        s.single = static_cast<ColliderRecord*>(obj->getUserPointer());
    }
    return s;
}

// The body a collision object stands for or is carried by, if any.
static const BodyRecord* bodyBehind(const btCollisionObject* obj) {
    // A trigger riding on a body is a separate object, so its collider record has to supply the
    // body.
    const Side s = WorldImpl::sideOf(obj);
    return s.single ? s.single->body : s.body;
}

// Both sides must accept each other's group. After that, a pair carried by the same body is
// refused, so a trigger does not report the body it rides on. Two objects without a body share a
// null, which must not count as the same body; hence the test of b0 first.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!groups) return false;
    const BodyRecord* b0 = bodyBehind(static_cast<const btCollisionObject*>(p0->m_clientObject));
    return !b0 || b0 != bodyBehind(static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// The walk starts at the collider's own object and ends at the first Rigidbody, so the nearest one
// wins over those higher up. The result is null when there is none, or when the one found has no
// record yet; addBody then picks the collider up later.
BodyRecord* WorldImpl::findBody(const Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().getComponent<Rigidbody>()) return rb->record_;
    }
    return nullptr;
}

// ---- construction -----------------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s)
    : owner(o),
      scene(s),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config, *this) {
    world.setGravity(toBt(gravity));
    // Installed before any object is added, because the cache consults the filter when a pair is
    // created.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static objects are asleep and get their boxes updated only when they move.
    world.setForceUpdateAllAabbs(false);
    queryObject.setCollisionShape(&querySphere);
}

WorldImpl::~WorldImpl() {
    // The scene disables every component before its services go, so this is normally empty.
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
    }
    // Bodies go first: their compounds point at shapes that the collider records own.
    bodies.clear();
    colliders.clear();
}

// ---- registration -----------------------------------------------------------------------

void WorldImpl::addCollider(Collider& c) {
    // A collider that already has a record is left as it is, so a repeated call does nothing.
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->ref = Ref<Collider>(&c);
    rec->world = this;
    // order stays with the record for life and sorts the parts of a body. index is the record's
    // place in the list and changes when removeCollider fills a gap.
    rec->order = nextOrder++;
    rec->index = colliders.size();
    rec->character = dynamic_cast<CharacterController*>(&c) != nullptr;
    // Ignore pairs are stored by identity and outlive the record of a collider that is merely
    // disabled, so the count is taken afresh on registration. With pairs (7, 9) and (3, 7),
    // collider 7 starts at 2.
    const std::uint64_t id = identity(c);
    for (const auto& [x, y] : ignored)
        rec->ignoreCount += (x == id) + (y == id);
    ColliderRecord& r = *rec;
    colliders.push_back(std::move(rec));
    c.record_ = &r;
    home(r);
    // The next step clears this mark after its full sync; until then flushFresh can sync just the
    // newcomers.
    r.fresh = true;
    freshColliders.push_back(&r);
}

void WorldImpl::removeCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    // Comes before the record is freed, and with a rebuild, so that neither the world nor the
    // body's compound still points at its shape.
    unhome(*r, true);
    // Both lists hold raw pointers and are walked by later syncs, so the record must leave them
    // before it dies.
    if (r->fresh) eraseValue(freshColliders, r);
    if (r->moved) eraseValue(movedColliders, r);
    // Pairs of a collider that is still alive are kept, ready for when it is enabled again.
    if (!c.alive() && r->ignoreCount > 0) {
        // A destroyed collider never comes back: forget its ignore pairs.
        const std::uint64_t id = identity(c);
        for (auto it = ignored.begin(); it != ignored.end();) {
            if (it->first != id && it->second != id) {
                ++it;
                continue;
            }
            // The partner at the other end of the pair loses one from its count, if it is
            // registered at present. A partner without a record recounts in addCollider.
            const std::uint64_t other = it->first == id ? it->second : it->first;
            for (auto& o : colliders) {
                if (o.get() != r && identity(*o->collider) == other) --o->ignoreCount;
            }
            it = ignored.erase(it);
        }
    }
    // The last record fills the gap, so removal moves a single entry: taking index 1 out of five
    // puts record 4 at 1 and updates its index. keep holds the removed record alive until the
    // function returns.
    const std::size_t i = r->index;
    std::unique_ptr<ColliderRecord> keep = std::move(colliders[i]);
    if (i + 1 != colliders.size()) {
        colliders[i] = std::move(colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
    c.record_ = nullptr;
}

void WorldImpl::home(ColliderRecord& r) {
    Collider& c = *r.collider;
    // A character controller is never treated as a trigger or as part of a body, whatever its flag
    // or its ancestors say.
    r.trigger = !r.character && c.isTrigger;
    BodyRecord* body = r.character ? nullptr : findBody(c);
    r.body = body;
    r.structure = structureStamp();
    r.version = c.transform().version();
    // Solid colliders merge into the body. A trigger must not add to the body's contacts or mass,
    // so it falls through to an object of its own.
    if (body && !r.trigger) {
        r.part = true;
        auto& parts = body->parts;
        // Sorted by registration order, so child indices do not depend on when a part was last
        // re-homed: with parts of order 3 and 7 present, order 5 goes between them.
        parts.insert(std::upper_bound(parts.begin(), parts.end(), &r,
                                      [](const ColliderRecord* a, const ColliderRecord* b) {
                                          return a->order < b->order;
                                      }),
                     &r);
        // The record arrives here without a shape, and rebuildBody builds one for any part that
        // lacks it.
        rebuildBody(*body);
        return;
    }
    r.part = false;
    // The shape must exist before makeObject, which hands it to Bullet and reads the collider's
    // centre from the description stored with it.
    buildShape(r, absScale(c.transform().lossyScale()), false);
    makeObject(r);
    // Just colliders with their own object are watched. Parts are checked by syncBody through the
    // stamps between them and the body.
    watch(r);
    // Triggers carried by a body are remembered, so that removeBody can find them and give them a
    // new home.
    if (body) body->riders.push_back(&r);
}

// One Watch serves all collider records on the same transform, as a transform has room for one. A
// write to the transform then marks each of them moved, and syncAll handles them later.
void WorldImpl::watch(ColliderRecord& r) {
    Transform& t = r.collider->transform();
    std::unique_ptr<Watch>& w = watches[&t];
    if (!w) {
        w = std::make_unique<Watch>();
        w->world = this;
        w->changed = [](TransformWatch& tw) {
            auto& self = static_cast<Watch&>(tw);
            for (ColliderRecord* c : self.colliders)
                self.world->markMoved(*c);
        };
    }
    t.setWatch(w.get());
    w->colliders.push_back(&r);
}

// The Watch goes away with its last collider. The transform's pointer is cleared before the erase,
// as it would otherwise dangle, and just when it still points at this Watch.
void WorldImpl::unwatch(ColliderRecord& r) {
    Transform& t = r.collider->transform();
    const auto it = watches.find(&t);
    if (it == watches.end()) return;
    eraseValue(it->second->colliders, &r);
    if (!it->second->colliders.empty()) return;
    if (t.watch() == it->second.get()) t.setWatch(nullptr);
    watches.erase(it);
}

void WorldImpl::unhome(ColliderRecord& r, bool rebuild) {
    if (r.part) {
        BodyRecord* b = r.body;
        // The part leaves the list before the rebuild, so the new compound is made without it.
        eraseValue(b->parts, &r);
        r.part = false;
        r.body = nullptr;
        if (rebuild) rebuildBody(*b);  // before the shape below goes away
    } else {
        if (r.object) {
            unwatch(r);
            // Sleeping bodies that rested on a solid collider must wake to fall. This has to come
            // before the removal, while the object still has its shape and pose.
            if (!r.trigger && !r.character) wakeAround(*r.object);
            world.removeCollisionObject(r.object.get());
            r.object.reset();
        }
        if (r.body) eraseValue(r.body->riders, &r);
        r.body = nullptr;
    }
    // By now neither a collision object nor, after a rebuild, a compound uses the shape. The mesh
    // interface goes after the shape that reads through it.
    r.shape.reset();
    r.meshInterface.reset();
}

void WorldImpl::addBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    rec->world = this;
    rec->index = bodies.size();
    // The mass floor matters because Bullet takes a mass of zero to mean static. The inertia is a
    // placeholder that applyMass replaces for a dynamic body. There is no motion state: syncBody
    // and writeBack carry the poses instead.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-6f), nullptr, &emptyShape,
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;  // drag is ours, applied after each step
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    Transform& t = rb.transform();
    const btTransform pose = toBt(t.position(), t.rotation());
    rec->body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the change between this pose and the world
    // pose. Left at the origin, it would make the first step look like a huge move.
    rec->body->setInterpolationWorldTransform(pose);
    rec->version = t.version();
    ++rigidbodyStamp;
    BodyRecord& b = *rec;
    bodies.push_back(std::move(rec));
    // Must be set before the loop below, since findBody returns this pointer.
    rb.record_ = &b;

    // Colliders enabled before the body (same object, or below) join its shape now.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
        ColliderRecord* r = c->record_;
        // Colliders whose nearest rigidbody is a different one further down stay where they are.
        // Characters are skipped because home never attaches them to a body.
        if (r && r->body != &b && !r->character && findBody(*c) == &b) rehome(*r);
    }
    // Needed even when no collider joined: it also sets up mass, gravity, constraints and
    // activation.
    rebuildBody(b);
    // Set after the rebuild, which zeroes the velocities when the kinematic state changes. The
    // factors are 0 on frozen axes, so a stored velocity cannot bring motion there.
    b.body->setLinearVelocity(toBt(rb.velocity_) * b.body->getLinearFactor());
    b.body->setAngularVelocity(toBt(rb.angularVelocity_) * b.body->getAngularFactor());
    b.fresh = true;
    freshBodies.push_back(&b);
}

void WorldImpl::removeBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    // Saved in the component, from where addBody restores it if the body is registered again.
    rb.velocity_ = fromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = fromBt(b->body->getAngularVelocity());
    if (b->inWorld) {
        wakeAround(*b->body);
        world.removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    rb.record_ = nullptr;  // from here on findBody looks past this body
    ++rigidbodyStamp;
    // Copies, because home and unhome edit the lists of the body a record belongs to. The
    // originals are emptied at once, so nothing finds half-removed entries in them.
    const auto parts = b->parts;
    const auto riders = b->riders;
    b->parts.clear();
    b->riders.clear();
    // Dropped before the parts' shapes, to which it holds raw pointers.
    b->compound.reset();
    for (ColliderRecord* p : parts) {
        // Detached by hand rather than through unhome, which would look for the part in the body's
        // list. home then attaches it to another body or gives it its own object.
        p->part = false;
        p->body = nullptr;
        p->shape.reset();
        p->meshInterface.reset();
        home(*p);
    }
    for (ColliderRecord* r : riders) {
        unhome(*r, false);
        home(*r);
    }
    if (b->fresh) eraseValue(freshBodies, b);
    const std::size_t i = b->index;
    // As with colliders, the last record fills the gap, and the removed one lives until the
    // function returns.
    std::unique_ptr<BodyRecord> keep = std::move(bodies[i]);
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
}

// ---- shapes -----------------------------------------------------------------------------

void WorldImpl::buildShape(ColliderRecord& r, Vector3 s, bool dynamicBody) {
    // The stored description and scale are what later syncs compare against, so they are updated
    // together with the shape.
    r.desc = r.collider->shapeDesc();
    r.scale = s;
    r.shape.reset();
    r.meshInterface.reset();
    r.concave = false;
    const ShapeDesc& d = r.desc;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            // Bullet wants half extents: a size of 2 at scale 3 gives 3, and a size of 0 gives
            // 0.001.
            const Vector3 h{std::max(std::fabs(d.size.x) * s.x * 0.5f, kMinExtent),
                            std::max(std::fabs(d.size.y) * s.y * 0.5f, kMinExtent),
                            std::max(std::fabs(d.size.z) * s.z * 0.5f, kMinExtent)};
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // The margin lies inside the box; keep it from swallowing thin boxes.
            box->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
            r.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis of the scale counts: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            r.shape = std::make_unique<btSphereShape>(
                std::max(std::fabs(d.radius) * maxOf(s), kMinExtent));
            break;
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            // The radius takes the larger scale of the two axes across the capsule, and Bullet's
            // length leaves out the round caps. Along y, with radius 0.5, height 2 and scale (2,
            // 3, 1), the radius is 1 and the length 2 * 3 - 2 = 4. A height below two radii gives
            // length 0, a plain sphere.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::max(std::fabs(d.radius) * across, kMinExtent);
            const float length = std::max(std::fabs(d.height) * s[axis] - 2 * radius, 0.0f);
            if (axis == 0) {
                r.shape = std::make_unique<btCapsuleShapeX>(radius, length);
            } else if (axis == 2) {
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
            } else {
                r.shape = std::make_unique<btCapsuleShape>(radius, length);
            }
            break;
        }
        case ShapeDesc::Kind::Mesh:
        case ShapeDesc::Kind::ConvexMesh: {
            const MeshData* mesh = d.mesh.get();
            // No usable mesh still needs a shape object, as callers hand r.shape to Bullet without
            // testing it. An empty shape collides with nothing.
            if (!mesh || mesh->triangles.size() < 3 || mesh->vertices.empty()) {
                r.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // Vertices are passed to Bullet as raw floats with a stride of one Vector3, which
            // holds just while the struct is three packed floats.
            static_assert(sizeof(Vector3) == 3 * sizeof(float));
            // Bullet's triangle mesh shape is meant for objects that do not move dynamically, so a
            // dynamic body gets the convex hull of the same vertices.
            const bool hull = d.kind == ShapeDesc::Kind::ConvexMesh || dynamicBody;
            if (hull) {
                auto h = std::make_unique<btConvexHullShape>(
                    &mesh->vertices[0].x, static_cast<int>(mesh->vertices.size()), sizeof(Vector3));
                h->setMargin(0.01f);
                h->setLocalScaling(toBt(s));
                r.shape = std::move(h);
            } else {
                // Bullet reads the shared, immutable mesh in place; desc keeps it alive.
                r.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(mesh->triangles.size() / 3),
                    const_cast<int*>(mesh->triangles.data()), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(mesh->vertices.size()),
                    const_cast<float*>(&mesh->vertices[0].x), static_cast<int>(sizeof(Vector3)));
                auto m = std::make_unique<btBvhTriangleMeshShape>(r.meshInterface.get(), true);
                // A change of scale makes Bullet build its triangle tree a second time, so unit
                // scale skips the call.
                if (!sameScale(s, Vector3::one())) m->setLocalScaling(toBt(s));
                r.shape = std::move(m);
                r.concave = true;
            }
            break;
        }
        case ShapeDesc::Kind::Terrain: {
            const HeightData* h = d.heights.get();
            // Defaults to the flat 2 by 2 grid. Real heights are used when both resolutions are at
            // least 2 and the sample count matches, which keeps Bullet from reading past the array
            // and keeps rx - 1 and rz - 1 above zero below.
            int rx = 2, rz = 2;
            const float* data = kFlatHeights;
            if (h && h->resolutionX >= 2 && h->resolutionZ >= 2 &&
                h->heights.size() == std::size_t(h->resolutionX) * std::size_t(h->resolutionZ)) {
                rx = h->resolutionX;
                rz = h->resolutionZ;
                data = h->heights.data();
            }
            // Heights 0..1 scaled to size.y; Bullet centres the field on its bounding box,
            // which is why the collider's centre sits at half the size.
            auto field =
                std::make_unique<btHeightfieldTerrainShape>(rx, rz, data, 0.0f, 1.0f, 1, false);
            // Horizontal scale is the spacing between samples, one fewer than there are samples:
            // 101 samples over a size of 100 lie 1 apart.
            field->setLocalScaling(
                btVector3(std::max(std::fabs(d.size.x) * s.x / float(rx - 1), kMinScale),
                          std::max(std::fabs(d.size.y) * s.y, kMinScale),
                          std::max(std::fabs(d.size.z) * s.z / float(rz - 1), kMinScale)));
            r.shape = std::move(field);
            r.concave = true;
            break;
        }
    }
}

// The centre comes from the stored description, so after a change of shape buildShape must run
// before this gives the right pose.
btTransform WorldImpl::poseOf(const ColliderRecord& r) const {
    const Transform& t = r.collider->transform();
    // A character's capsule stays upright whatever way its object faces.
    return toBt(t.transformPoint(r.desc.center),
                r.character ? Quaternion::identity() : t.rotation());
}

// Takes the body's position and rotation but not its scale, which is already built into the part's
// shape. With an unrotated body at x = 10 and a part centred at x = 12, the local offset is 2.
btTransform WorldImpl::localPoseOf(const ColliderRecord& r, const BodyRecord& b) const {
    const Transform& bt = b.rb->transform();
    return toBt(bt.position(), bt.rotation()).inverse() * poseOf(r);
}

void WorldImpl::makeObject(ColliderRecord& r) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r.shape.get());
    obj->setUserPointer(&r);
    obj->setWorldTransform(poseOf(r));
    obj->setFriction(kFriction);
    obj->setRestitution(0);
    // Starts as a solid static collider, which pairs with dynamic bodies and body triggers; the
    // cases below override that. It is added asleep, so Bullet does not recompute its box each
    // step.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    int grp = group::StaticSolid;
    int mask = group::Dynamic | group::BodyTrigger;
    int state = ISLAND_SLEEPING;
    if (r.character) {
        // Kinematic with a response: dynamic bodies are pushed out of its way.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        grp = group::Character;
        mask = group::StaticTrigger | group::BodyTrigger | group::Dynamic;
        state = DISABLE_DEACTIVATION;
    } else if (r.trigger && r.body) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        grp = group::BodyTrigger;
        mask = group::All;
        state = DISABLE_DEACTIVATION;
    } else if (r.trigger) {
        flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        grp = group::StaticTrigger;
        mask = group::Dynamic | group::Kinematic | group::BodyTrigger | group::Character;
    }
    obj->setCollisionFlags(flags);
    obj->forceActivationState(state);
    // Bullet computes the broadphase box on adding, so shape, pose and flags have to be set by
    // now.
    world.addCollisionObject(obj.get(), grp, mask);
    r.object = std::move(obj);
    // Something may rest on it or sit inside it, asleep: it must notice.
    if (!r.character && !r.body) wakeAround(*r.object);
}

// Brings the Bullet body in line with the component and its parts: shapes, compound, mass, flags
// and filter group. It is taken out of the world first and put back at the end, since a group, a
// mask and cached pairs are fixed at insertion.
void WorldImpl::rebuildBody(BodyRecord& b) {
    btRigidBody& rb = *b.body;
    if (b.inWorld) {
        world.removeRigidBody(&rb);
        b.inWorld = false;
    }
    const Rigidbody& comp = *b.rb;
    // Compared before the copy below overwrites it. The copied settings are what applySettings
    // later checks the component against.
    const bool kinematicChanged = b.kinematic != comp.isKinematic;
    b.kinematic = comp.isKinematic;
    b.mass = comp.mass;
    b.useGravity = comp.useGravity;
    b.constraints = comp.constraints;
    const Transform& t = comp.transform();
    b.scale = absScale(t.lossyScale());

    // Goes before the loop, which may replace child shapes it points at.
    b.compound.reset();
    const bool dynamic = !b.kinematic;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderRecord& p = *b.parts[i];
        p.childIndex = static_cast<int>(i);
        const Vector3 s = absScale(p.collider->transform().lossyScale());
        const ShapeDesc d = p.collider->shapeDesc();
        // A concave mesh turns into its hull on a moving body, and back.
        const bool meshModeStale = d.kind == ShapeDesc::Kind::Mesh && dynamic == p.concave;
        if (!p.shape || !(d == p.desc) || !sameScale(s, p.scale) || meshModeStale) {
            buildShape(p, s, dynamic);
        }
        // Computed after any rebuild of the shape, because the pose uses the stored centre. The
        // chain stamp is taken at the same time, so that syncBody sees just later changes.
        p.local = localPoseOf(p, b);
        p.version = p.collider->transform().version();
        p.chainStamp = chainStampOf(p.collider->transform(), t);
    }
    btCollisionShape* shape = &emptyShape;
    // With a single part on the body's own object and no centre offset, the shape's frame is the
    // body's frame, so it can be used directly.
    if (b.parts.size() == 1 && &b.parts[0]->collider->gameObject() == &comp.gameObject() &&
        b.parts[0]->desc.center == Vector3::zero()) {
        shape = b.parts[0]->shape.get();  // the common case: no compound in between
    } else if (!b.parts.empty()) {
        // The flag asks Bullet for a tree over the children, which is used here from nine parts
        // on.
        b.compound =
            std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
        // The order of adding must match childIndex, which updateChildTransform and Side::resolve
        // rely on.
        for (ColliderRecord* p : b.parts)
            b.compound->addChildShape(p->local, p->shape.get());
        shape = b.compound.get();
    }
    rb.setCollisionShape(shape);

    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        applyMass(b);
        // Bullet's ordinary setter ignores changes from this state, so it is forced. Otherwise a
        // body that was kinematic could not fall asleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    // Velocity from the former mode means nothing in the new one, and equal poses keep Bullet from
    // deriving a new one from an old move.
    if (kinematicChanged) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
    }
    rb.updateInertiaTensor();
    // Follows applyMass, as Bullet stores gravity as a force for the current mass.
    applyGravityFlag(b);
    applyConstraints(b);
    rb.activate(true);
    // A body without a solid collider meets nothing: it stays out of Bullet's world, which
    // would still keep it in its trees and its solver, and moves in integrateFreeBodies.
    if (b.parts.empty()) return;
    // Kinematic bodies skip static solids and each other, since neither side could be pushed.
    const int grp = b.kinematic ? group::Kinematic : group::Dynamic;
    const int mask =
        b.kinematic ? (group::Dynamic | group::BodyTrigger | group::StaticTrigger) : group::All;
    world.addRigidBody(&rb, grp, mask);
    b.inWorld = true;
}

void WorldImpl::integrateFreeBodies(float dt) {
    // What Bullet's world does to a body alone in its island: gravity and forces into the
    // velocity, the velocity into the pose, then the sleeping rule.
    for (auto& rec : bodies) {
        if (rec->inWorld) continue;
        btRigidBody& rb = *rec->body;
        if (rec->kinematic) {
            // Derives the velocity from the pose change since the last step, as Bullet's world
            // does for the kinematic bodies in it.
            if (rb.getActivationState() != ISLAND_SLEEPING) rb.saveKinematicState(dt);
            continue;
        }
        if (!rb.isActive()) {
            rb.clearForces();
            continue;
        }
        // Velocity is updated before the pose, so the new velocity drives the move. From rest,
        // with gravity -10 and dt 0.02, the velocity becomes -0.2 and the body drops 0.004.
        rb.applyGravity();
        rb.integrateVelocities(dt);
        btTransform next;
        rb.predictIntegratedTransform(dt, next);
        rb.proceedToTransform(next);
        rb.clearForces();
        rb.updateDeactivation(dt);
        // A body alone has no island to wait for, so it goes straight to sleep. Velocities are
        // zeroed so that it does not resume an old drift when woken.
        if (!rb.wantsSleeping()) {
            if (rb.getActivationState() != DISABLE_DEACTIVATION) rb.setActivationState(ACTIVE_TAG);
        } else if (rb.getActivationState() == ACTIVE_TAG ||
                   rb.getActivationState() == WANTS_DEACTIVATION) {
            rb.setActivationState(ISLAND_SLEEPING);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
}

void WorldImpl::applyMass(BodyRecord& b) {
    btRigidBody& rb = *b.body;
    const float m = std::max(b.mass, 1e-6f);
    // A solid sphere has inertia 0.4 m r², and r = 0.5 gives 0.1 m.
    btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);  // a half-unit sphere for a shapeless body
    if (rb.getCollisionShape() != &emptyShape)
        rb.getCollisionShape()->calculateLocalInertia(m, inertia);
    rb.setMassProps(m, inertia);
    rb.updateInertiaTensor();
}

void WorldImpl::applyGravityFlag(BodyRecord& b) {
    btRigidBody& rb = *b.body;
    if (b.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(toBt(gravity));
    } else {
        // The flag is needed besides the zero: without it Bullet would set the world's gravity on
        // the body again when it is added or the world's gravity changes.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void WorldImpl::applyConstraints(BodyRecord& b) {
    btRigidBody& rb = *b.body;
    // Turns a frozen axis into factor 0 and a free one into 1, so FreezePositionY alone gives the
    // linear factor (1, 0, 1). Bullet multiplies forces and impulses by these factors.
    auto free = [&](RigidbodyConstraints c) { return hasAny(b.constraints, c) ? 0.0f : 1.0f; };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // Bullet integrates whatever velocity is set, so frozen axes must start at rest.
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
}

void WorldImpl::applySettings(BodyRecord& b) {
    const Rigidbody& c = *b.rb;
    // A switch of mode changes group, mask, flags, mass and perhaps mesh shapes. rebuildBody does
    // all that and copies the other settings too, so nothing is left to compare.
    if (c.isKinematic != b.kinematic) {
        rebuildBody(b);
        return;
    }
    btRigidBody& rb = *b.body;
    if (c.mass != b.mass) {
        b.mass = c.mass;
        // For a kinematic body the new mass is just noted; rebuildBody applies it when the body
        // turns dynamic.
        if (!b.kinematic) {
            applyMass(b);
            applyGravityFlag(b);  // Bullet keeps gravity as a force, scaled by the mass
            rb.activate(true);
        }
    }
    if (c.useGravity != b.useGravity) {
        b.useGravity = c.useGravity;
        applyGravityFlag(b);
        rb.activate(true);
    }
    if (c.constraints != b.constraints) {
        b.constraints = c.constraints;
        applyConstraints(b);
        rb.activate(true);
    }
}

void WorldImpl::wakeAround(const btCollisionObject& obj) {
    btVector3 min, max;
    // Computed from the shape and pose rather than read from the broadphase, whose box may not be
    // up to date.
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), min, max);
    wakeAround(min, max);
}

void WorldImpl::wakeAround(const btVector3& min, const btVector3& max) {
    struct Waker final : btBroadphaseAabbCallback {
        // Static and kinematic objects are passed over, as they have no sleep to be woken from
        // that matters here. Returning true carries the search on to the next box.
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } waker;
    // The padding also reaches bodies that rest a hair's breadth away without overlapping.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(min - pad, max + pad, waker);
}

// ---- per step ---------------------------------------------------------------------------

void WorldImpl::syncCollider(ColliderRecord& r) {
    // A part has no object of its own, so its whole body is synced, without using up pending
    // moves.
    if (r.part) {
        syncBody(*r.body, false);
        return;
    }
    Collider& c = *r.collider;
    // A changed trigger flag can turn a part into a separate object or the reverse, so the
    // collider is homed anew.
    if ((!r.character && c.isTrigger) != r.trigger) {
        rehome(r);
        return;
    }
    Transform& t = c.transform();
    const std::uint64_t v = t.version();
    bool moved = v != r.version;
    // The body a collider belongs to changes only with the hierarchy or the rigidbodies in it
    // (a body about to be destroyed no longer counts).
    if (moved && !r.character &&
        (r.structure != structureStamp() || (r.body && r.body->rb->destroyPending()))) {
        // Noted even if the body turns out to be the same, so the walk up the hierarchy is not
        // repeated until the structure changes again.
        r.structure = structureStamp();
        if (findBody(c) != r.body) {
            rehome(r);  // moved under (or out from under) a rigidbody
            return;
        }
    }
    const Vector3 s = moved ? absScale(t.lossyScale()) : r.scale;
    // Sleeping bodies are not tested against static objects: wake those it leaves or reaches.
    const bool isStatic = !r.character && !r.body;
    if (!sameScale(s, r.scale) || !(c.shapeDesc() == r.desc)) {
        // Wakes the bodies around the old shape, which buildShape is about to destroy.
        if (isStatic) wakeAround(*r.object);
        // A new shape may need a different collision algorithm: re-add the object.
        const int grp = r.object->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = r.object->getBroadphaseHandle()->m_collisionFilterMask;
        world.removeCollisionObject(r.object.get());
        buildShape(r, s, false);
        r.object->setCollisionShape(r.shape.get());
        r.object->setWorldTransform(poseOf(r));
        world.addCollisionObject(r.object.get(), grp, mask);
        moved = true;
    }
    if (!moved) return;
    if (isStatic) {
        // For a plain move the proxy still has the box of the old place, so this wakes what the
        // collider leaves behind. It must run before refreshAabb; the call after that wakes what
        // is near the new place.
        const btBroadphaseProxy* p = r.object->getBroadphaseHandle();
        wakeAround(p->m_aabbMin, p->m_aabbMax);
    }
    r.version = v;
    r.object->setWorldTransform(poseOf(r));
    refreshAabb(*r.object);
    if (isStatic) wakeAround(*r.object);
}

// Carries settings, part changes and poses from the scene to Bullet. applyMoves is true just
// within a step; other syncs leave requested moves pending.
void WorldImpl::syncBody(BodyRecord& b, bool applyMoves) {
    applySettings(b);
    Rigidbody& comp = *b.rb;
    Transform& t = comp.transform();
    const std::uint64_t v = t.version();
    bool rebuild = v != b.version && !sameScale(absScale(t.lossyScale()), b.scale);
    // Collected first and re-homed after the loop, because re-homing changes b.parts.
    std::vector<ColliderRecord*> leaving;
    for (ColliderRecord* p : b.parts) {
        Collider& c = *p->collider;
        if (c.isTrigger) {
            leaving.push_back(p);
            continue;
        }
        if (!(c.shapeDesc() == p->desc)) rebuild = true;
        // Parts on the body's own object move rigidly with it, so their local pose cannot change.
        if (&c.gameObject() == &comp.gameObject()) continue;
        // A collider on a descendant may move relative to the body, but only when something
        // between the two is set: the body's own moves leave the chain's stamps alone.
        Transform& ct = c.transform();
        const std::uint64_t chain = chainStampOf(ct, t);
        if (chain == p->chainStamp) continue;
        p->chainStamp = chain;
        p->version = ct.version();
        if (findBody(c) != &b) {
            leaving.push_back(p);
        } else if (!sameScale(absScale(ct.lossyScale()), p->scale)) {
            rebuild = true;
        } else if (const btTransform l = localPoseOf(*p, b); !samePose(l, p->local)) {
            p->local = l;
            if (b.compound) {
                // Moves one child in place, which avoids taking the body out of the world; the
                // last argument has Bullet recompute the compound's bounds.
                b.compound->updateChildTransform(p->childIndex, l, true);
                refreshAabb(*b.body);
            } else {
                rebuild = true;
            }
        }
    }
    for (ColliderRecord* p : leaving)
        rehome(*p);
    if (rebuild && leaving.empty()) rebuildBody(b);

    btRigidBody& rb = *b.body;
    // A requested move wins over a transform written in the same interval. It starts from the
    // body's current pose, so asking for a position alone keeps the rotation.
    if (applyMoves && (b.hasMovePosition || b.hasMoveRotation)) {
        btTransform tr = rb.getWorldTransform();
        if (b.hasMovePosition) tr.setOrigin(toBt(b.movePosition));
        if (b.hasMoveRotation) tr.setRotation(toBt(b.moveRotation.normalized()));
        rb.setWorldTransform(tr);
        // A kinematic body keeps its previous pose as the start of the move, so Bullet gives
        // it the velocity that pushes others; a dynamic one just arrives.
        if (!b.kinematic) rb.setInterpolationWorldTransform(tr);
        rb.activate(true);
        b.hasMovePosition = b.hasMoveRotation = false;
        b.movedThisStep = true;
    } else if (v != b.version) {
        const btTransform tr = toBt(t.position(), t.rotation());
        rb.setWorldTransform(tr);
        if (!b.kinematic) rb.setInterpolationWorldTransform(tr);
        rb.activate(true);
        if (b.inWorld) refreshAabb(rb);
    }
    b.version = v;
}

void WorldImpl::syncAll(bool applyMoves) {
    // Settings are plain fields, so every collider's are read; poses only of those whose
    // transform was written. The records lie scattered on the heap: fetch a few ahead.
    const std::size_t n = colliders.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) __builtin_prefetch(colliders[i + 8].get());
        // Reading the collider pointer needs the record itself, which the line above requested
        // four turns earlier.
        if (i + 4 < n) __builtin_prefetch(colliders[i + 4]->collider);
        ColliderRecord& r = *colliders[i];
        // Parts are checked in syncBody, and records already marked need no second look.
        if (r.part || r.moved) continue;
        const Collider& c = *r.collider;
        if ((!r.character && c.isTrigger) != r.trigger || !(c.shapeDesc() == r.desc))
            markMoved(r);
    }
    if (!movedColliders.empty()) {
        // In registration-list order, as a full pass would visit them: the order Bullet's
        // trees are updated in decides the order of its pairs.
        syncScratch.swap(movedColliders);
        std::sort(syncScratch.begin(), syncScratch.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->index < b->index; });
        for (ColliderRecord* r : syncScratch) {
            // Cleared before the sync so the record can be queued again. It may have joined a body
            // since it was marked, in which case syncBody covers it.
            r->moved = false;
            if (!r->part) syncCollider(*r);
        }
        syncScratch.clear();
    }
    for (std::size_t i = 0; i < bodies.size(); ++i)
        syncBody(*bodies[i], applyMoves);
}

// Syncs just what was registered since the last step. The lists are not emptied here, so a second
// call reads the settings again; step clears them.
void WorldImpl::flushFresh() {
    for (std::size_t i = 0; i < freshColliders.size(); ++i)
        syncCollider(*freshColliders[i]);
    for (std::size_t i = 0; i < freshBodies.size(); ++i)
        syncBody(*freshBodies[i], false);
}

void WorldImpl::step(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    FrameProfile::Scope glue(FrameProfile::Section::Glue);
    aabbsRefreshedByStep = true;
    syncAll(true);
    aabbsRefreshedByStep = false;
    // syncAll has just covered these records, so nothing counts as fresh any more.
    for (ColliderRecord* r : freshColliders)
        r->fresh = false;
    for (BodyRecord* b : freshBodies)
        b->fresh = false;
    freshColliders.clear();
    freshBodies.clear();

    for (auto& b : bodies) {
        // Taken after the sync and before the solver changes it, so contacts can report the speed
        // of approach rather than that after the bounce.
        b->preStepVelocity = fromBt(b->body->getLinearVelocity());
        b->wasActive = b->body->isActive();
    }
    {
        FrameProfile::Scope bullet(FrameProfile::Section::Physics);
        // Zero substeps makes Bullet take exactly one step of length dt, with no time carried over
        // and no interpolation.
        world.stepSimulation(dt, 0, dt);
    }
    integrateFreeBodies(dt);

    for (auto& b : bodies) {
        btRigidBody& rb = *b->body;
        if (b->kinematic || !rb.isActive()) continue;
        // Dividing rather than subtracting keeps the factor between 0 and 1 for any drag: drag 1
        // at dt 0.02 gives about 0.98, and a huge drag nears 0 without reversing the motion.
        // Negative drag counts as none.
        const float linear = 1.0f / (1.0f + std::max(b->rb->drag, 0.0f) * dt);
        const float angular = 1.0f / (1.0f + std::max(b->rb->angularDrag, 0.0f) * dt);
        rb.setLinearVelocity(rb.getLinearVelocity() * linear);
        rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    }
    // Transforms are written before events go out, so callbacks see the poses this step produced.
    writeBack();
    readContacts();
    deliverEvents();
}

void WorldImpl::writeBack() {
    for (auto& b : bodies) {
        const btRigidBody& rb = *b->body;
        // wasActive covers bodies that fell asleep during the step, whose last movement must still
        // be written; isActive covers those the step woke. A kinematic body follows its transform,
        // so it is written just after a requested move.
        const bool write = b->kinematic ? b->movedThisStep : (b->wasActive || rb.isActive());
        b->movedThisStep = false;
        if (!write) continue;
        const btTransform& tr = rb.getWorldTransform();
        Transform& t = b->rb->transform();
        t.setPositionAndRotation(fromBt(tr.getOrigin()), fromBt(tr.getRotation()));
        // Writing the transform changes its version. Recording the new one keeps the next sync
        // from taking this for a move by game code and waking the body each step.
        b->version = t.version();
    }
}

}  // namespace physics

// ---- PhysicsWorld -----------------------------------------------------------------------

using physics::fromBt;
using physics::toBt;

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneService(scene), impl_(std::make_unique<physics::WorldImpl>(*this, scene)) {}

// Defined here because destroying impl_ needs the complete WorldImpl type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    return scene.service<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    // Bullet only updates awake bodies; sleeping ones must notice too.
    for (auto& b : impl_->bodies) {
        // Kinematic bodies and those without gravity are left alone; if that setting changes
        // later, applyGravityFlag reads the new value.
        if (b->kinematic || !b->useGravity) continue;
        b->body->setGravity(toBt(g));
        b->body->activate(true);
    }
}

bool PhysicsWorld::inBroadphase(const SceneObject& object) const {
    if (const Rigidbody* rb = object.getComponent<Rigidbody>();
        rb && rb->record_ && rb->record_->inWorld)
        return true;
    for (const Collider* c : object.getComponents<Collider>()) {
        const physics::ColliderRecord* r = c->record_;
        if (!r) continue;
        // A part is present through its body, other colliders through their own object. A body
        // without parts is kept out of Bullet's world, so it does not count.
        if (r->part ? r->body && r->body->inWorld : r->object && r->object->getBroadphaseHandle())
            return true;
    }
    return false;
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::syncTransforms() {
    // Pending position and rotation requests stay queued for the next fixedStep, which applies
    // them.
    impl_->syncAll(false);
}

void PhysicsWorld::callTrigger(Behaviour& b, Phase phase, Collider& other) {
    // The scope spans the whole call, so time spent in the handler is booked to behaviours rather
    // than to physics.
    FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
    switch (phase) {
        case Phase::Enter:
            b.onTriggerEnter(other);
            break;
        case Phase::Stay:
            b.onTriggerStay(other);
            break;
        case Phase::Exit:
            b.onTriggerExit(other);
            break;
    }
}

void PhysicsWorld::callCollision(Behaviour& b, Phase phase, const Collision& collision) {
    FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
    switch (phase) {
        case Phase::Enter:
            b.onCollisionEnter(collision);
            break;
        case Phase::Stay:
            b.onCollisionStay(collision);
            break;
        case Phase::Exit:
            b.onCollisionExit(collision);
            break;
    }
}
