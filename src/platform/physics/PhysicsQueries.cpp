// Ray casts and overlap tests.
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace physics {
namespace {
// Rays longer than this are clipped to the world's bounding box first, so hit distances keep
// their precision (Bullet reports a fraction of the ray).
constexpr float kLongRay = 1000.0f;

// Bullet attaches shape info to a hit on a compound child or a mesh triangle and leaves it null
// for a plain convex shape. For a compound child the part is -1 and the triangle index holds the
// child's number, so the fallback (-1, 0) asks for the first child.
ColliderRecord* resolveHit(const Side& s, const btCollisionWorld::LocalShapeInfo* info) {
    return info ? s.resolve(info->m_shapePart, info->m_triangleIndex) : s.resolve(-1, 0);
}

// inWorldSpace tells which frame Bullet's normal is in. A local one is turned by the object's
// rotation alone, since a direction must not pick up the object's position.
Vector3 worldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorldSpace) {
    return fromBt(inWorldSpace ? n : obj->getWorldTransform().getBasis() * n).normalized();
}

// Keeps the nearest accepted hit. Lowering m_closestHitFraction makes Bullet discard whatever lies
// farther along, so hits may arrive in any order.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A coarse check per object: a body passes as a whole here, and addSingleResult() then
        // checks the part that was struck.
        return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        const Side s = WorldImpl::sideOf(r.m_collisionObject);
        // A missing or refused record returns the unchanged fraction, so the ray goes on through
        // that part and can still hit what lies behind it. A lone collider needs no second check,
        // because needsCollision() already ran accept() on it.
        ColliderRecord* rec = resolveHit(s, r.m_localShapeInfo);
        // Parts of one body may sit on different layers: filter them one by one.
        if (!rec || (s.body && !filter.accept(rec))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = rec;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace);
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    ColliderRecord* hit = nullptr;
    Vector3 normal;
};

// Gathers hits along the whole ray by never lowering m_closestHitFraction. The origin, direction
// and length must be those of the ray given to rayTest(), with a unit direction, or the points and
// distances come out wrong.
struct AllRay final : btCollisionWorld::RayResultCallback {
    AllRay(const QueryFilter& f, std::vector<RaycastHit>& o, Vector3 from, Vector3 dir, float len)
        : filter(f), out(o), origin(from), direction(dir), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        const Side s = WorldImpl::sideOf(r.m_collisionObject);
        ColliderRecord* rec = resolveHit(s, r.m_localShapeInfo);
        if (!rec || (s.body && !filter.accept(rec))) return m_closestHitFraction;
        // The fraction refers to the ray as cast: 0.25 on a ray of 40 units is a hit 10 units out.
        const float distance = r.m_hitFraction * length;
        // Compound bodies report once per child and meshes once per triangle crossed: keep the
        // nearest hit of each collider.
        if ((s.body && s.body->compound) || rec->concave) {
            // The entry already made for this collider is either moved nearer or left alone. Hits
            // at 8, then 5, then 9 end as a single entry at 5.
            for (RaycastHit& h : out) {
                if (h.collider != rec->collider) continue;
                if (distance < h.distance) {
                    h.distance = distance;
                    h.point = origin + direction * distance;
                    h.normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace);
                }
                return m_closestHitFraction;
            }
        }
        RaycastHit& h = out.emplace_back();
        h.collider = rec->collider;
        h.distance = distance;
        h.point = origin + direction * distance;
        h.normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace);
        return m_closestHitFraction;  // keep going
    }
    const QueryFilter& filter;
    std::vector<RaycastHit>& out;
    Vector3 origin, direction;
    float length;
};

// Collects the colliders that touch the query object, in the order Bullet finds them;
// overlapSphere() sorts them afterwards.
struct Overlap final : btCollisionWorld::ContactResultCallback {
    Overlap(const QueryFilter& f, const btCollisionObject* q, std::vector<ColliderRecord*>& o)
        : filter(f), query(q), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are close but still apart, with a positive distance.
        // Exactly zero, a bare touch, counts as overlapping.
        if (cp.getDistance() > 0) return 0;
        // The query object can be on either side of the pair, so the other side is picked by
        // comparison.
        const btCollisionObjectWrapper* w = w0->getCollisionObject() == query ? w1 : w0;
        const Side s = WorldImpl::sideOf(w->getCollisionObject());
        ColliderRecord* rec = s.single;
        if (s.body) {
            // The wrapper just below the object's own is the compound child.
            const btCollisionObjectWrapper* child = w;
            // In a chain of object, child and a deeper wrapper, the loop climbs from the deepest
            // one and stops at the child, whose m_index is its number in the compound. A wrapper
            // without a parent stands for the whole body and resolves with index 0.
            while (child->m_parent && child->m_parent->m_parent)
                child = child->m_parent;
            rec = child->m_parent ? s.resolve(-1, child->m_index) : s.resolve(-1, 0);
            if (rec && !filter.accept(rec)) rec = nullptr;
        }
        // One pair can produce several contact points, so the list is searched before a record is
        // added.
        if (rec && std::find(out.begin(), out.end(), rec) == out.end()) out.push_back(rec);
        return 0;
    }
    const QueryFilter& filter;
    const btCollisionObject* query;
    std::vector<ColliderRecord*>& out;
};
}  // namespace

// Decides on a single collider. The mask holds one bit per layer: layer 3 tests the value 8, so a
// mask of 9 admits layers 0 and 3. The shift needs a layer from 0 to 31.
bool QueryFilter::accept(const ColliderRecord* rec) const {
    if (rec == self) return false;
    if (rec->trigger && !triggers) return false;
    if ((layerMask & (1u << rec->collider->gameObject().layer())) == 0) return false;
    return WorldImpl::alive(rec);
}

// Decides on a whole Bullet object before its shape is tested. The casts rely on a convention: a
// rigid body's user pointer holds a BodyRecord, that of other objects a ColliderRecord. A body
// passes if it has parts at all, because they can differ in layer and trigger state; the callbacks
// must therefore run accept() on the part they meet.
bool QueryFilter::acceptObject(const btCollisionObject* obj) const {
    if (obj == skip) return false;
    if (obj->getInternalType() == btCollisionObject::CO_RIGID_BODY) {
        const auto* b = static_cast<const BodyRecord*>(obj->getUserPointer());
        return b && !b->parts.empty();
    }
    const auto* rec = static_cast<const ColliderRecord*>(obj->getUserPointer());
    return rec && accept(rec);
}

// Shortens length to where the ray leaves the world's box and returns false if it misses the box.
// dir must be a unit vector, so that t0 and t1 are distances. The origin stays where it is, so hit
// distances still count from it.
bool WorldImpl::clipRay(Vector3 origin, Vector3 dir, float& length) const {
    if (std::isfinite(length) && length <= kLongRay) return true;
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    // The margin of one unit keeps shapes on the border from being lost to rounding and gives a
    // flat box some thickness.
    const Vector3 lo = fromBt(mn) - Vector3::one(), hi = fromBt(mx) + Vector3::one();
    // t0 to t1 is the stretch of the ray inside the axis ranges handled so far. Starting t0 at 0
    // rules out a box behind the origin, whose exit distance is negative.
    float t0 = 0, t1 = length;
    for (int axis = 0; axis < 3; ++axis) {
        // The ray does not move along this axis, and dividing by it would give infinity or NaN.
        // The origin is either between the two faces for the whole ray or outside them.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - origin[axis]) / dir[axis];
        float b = (hi[axis] - origin[axis]) / dir[axis];
        // A ray heading in the negative direction meets the high face first; after the swap a is
        // the entry and b the exit.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // An endless ray from x = -500 towards +x, with the far face at x = 100, gets length 600. A
    // unit vector has at least one axis that is not skipped above, so an infinite length becomes
    // finite here.
    length = t1;
    return true;
}

// flushFresh() comes first because clipRay() and rayTest() both read the state of the world. hit
// is left untouched when the result is false.
bool WorldImpl::raycastClosest(Vector3 origin, Vector3 direction, float maxDistance,
                               const QueryFilter& filter, RaycastHit& hit) {
    flushFresh();
    const Vector3 dir = direction.normalized();
    float length = maxDistance;
    // Written as !(length > 0), the test refuses NaN as well as zero and negative distances.
    if (dir == Vector3::zero() || !(length > 0) || !clipRay(origin, dir, length)) return false;
    ClosestRay cb(filter);
    world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    if (!cb.hit) return false;
    // clipRay() may have cut the ray, so the fraction is scaled by length and not by maxDistance:
    // halfway along an endless ray cut to 600 is 300.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = cb.normal;
    hit.collider = cb.hit->collider;
    return true;
}

// Returns the number of hits. out is emptied even if the ray is refused, so hits of an earlier
// call never linger.
int WorldImpl::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                          const QueryFilter& filter, std::vector<RaycastHit>& out) {
    out.clear();
    flushFresh();
    const Vector3 dir = direction.normalized();
    float length = maxDistance;
    if (dir == Vector3::zero() || !(length > 0) || !clipRay(origin, dir, length)) return 0;
    AllRay cb(filter, out, origin, dir, length);
    world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    // Bullet reports in tree order; nearest first is what callers expect. Hits arrive nearly
    // sorted, which insertion sort handles best.
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Distances 2, 5, 3 need one swap to become 2, 3, 5. The strict comparison leaves equal
        // distances in the order found, and testing k > 0 first keeps k - 1 valid.
        for (std::size_t k = i; k > 0 && out[k].distance < out[k - 1].distance; --k)
            std::swap(out[k], out[k - 1]);
    }
    return static_cast<int>(out.size());
}

// Reuses one sphere: a call that passes the radius check changes querySphere and queryObject, so
// two calls on the same world must not run at once. A zero, negative or NaN radius leaves out
// empty.
void WorldImpl::overlapSphere(Vector3 centre, float radius, const QueryFilter& filter,
                              std::vector<Collider*>& out) {
    out.clear();
    if (!(radius > 0)) return;
    flushFresh();
    querySphere.setUnscaledRadius(radius);
    queryObject.setWorldTransform(toBt(centre, Quaternion::identity()));
    std::vector<ColliderRecord*> found;
    Overlap cb(filter, &queryObject, found);
    world.contactTest(&queryObject, cb);
    // Sorting by the records' order field makes the result independent of the order in which
    // Bullet visits objects.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
    for (ColliderRecord* r : found)
        out.push_back(r->collider);
}

}  // namespace physics

// ---- PhysicsWorld queries ---------------------------------------------------------------

namespace {
// Sets just the mask and the trigger flag; the filter's other fields keep their defaults.
physics::QueryFilter filterFor(std::uint32_t layerMask, QueryTriggers triggers) {
    physics::QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggers == QueryTriggers::Collide;
    return f;
}
}  // namespace

// Works in steps of rising cost: a box test, a test of the start position, then Bullet's sweep. It
// goes straight to this collider's shape, so layers, the trigger flag and ignored pairs play no
// part, and unlike the world queries it does not call flushFresh(). hit is written only when the
// result is true.
bool Collider::sphereCast(Vector3 origin, Vector3 direction, float radius, RaycastHit& hit,
                          float maxDistance) const {
    const physics::ColliderRecord* r = record_;
    const float length = direction.magnitude();
    // The negated comparisons refuse NaN too. A maxDistance of 0 is allowed and asks about the
    // start position only.
    if (!r || !r->shape || !(length > 0) || !(radius > 0) || !(maxDistance >= 0)) return false;
    const btCollisionObject* obj = r->part ? r->body->body.get() : r->object.get();
    if (!obj) return false;
    // A part is placed by the body's transform with r->local applied inside it; a lone collider
    // uses its object's transform as it is.
    const btTransform pose =
        r->part ? obj->getWorldTransform() * r->local : obj->getWorldTransform();
    // Dividing by the length accepts very short directions, which normalized() would turn into
    // zero.
    const Vector3 dir = direction / length;
    // Most sweeps pass far from the shape: the box around it, grown by the radius, settles them.
    {
        // A touching sphere has its centre within the grown box. For a box from x = 4 to 6 and
        // radius 1 that is 3 to 7: a sweep from 0 along +x gets enter 3 and leave 7, but a
        // maxDistance of 2 caps leave at 2 and the result is false. The grown box is too large
        // near corners, so passing it does not yet mean a hit.
        btVector3 lo, hi;
        r->shape->getAabb(pose, lo, hi);
        const Vector3 min = physics::fromBt(lo) - Vector3(radius, radius, radius);
        const Vector3 max = physics::fromBt(hi) + Vector3(radius, radius, radius);
        float enter = 0, leave = maxDistance;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = origin[axis], d = dir[axis];
            if (std::fabs(d) < 1e-8f) {
                if (o < min[axis] || o > max[axis]) return false;
                continue;
            }
            float t0 = (min[axis] - o) / d, t1 = (max[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
    }
    // Bullet's sweep misses a sphere that starts inside the shape: test the start first.
    btSphereShape ball(radius);
    // A sphere is the same however it is turned, so the identity rotation will do for both ends of
    // the sweep.
    const btTransform from(btQuaternion::getIdentity(), physics::toBt(origin));
    {
        bool touched = false;
        // Bullet's wrapper needs a collision object behind the sphere; this one lives on the stack
        // and is not added to the world.
        btCollisionObject probe;
        probe.setCollisionShape(&ball);
        probe.setWorldTransform(from);
        btCollisionObjectWrapper a(nullptr, &ball, &probe, from, -1, -1);
        // obj may be a body with several parts. Wrapping this collider's own shape and pose keeps
        // the other parts out of the test.
        btCollisionObjectWrapper b(nullptr, r->shape.get(), obj, pose, -1, -1);
        btCollisionAlgorithm* algo =
            r->world->dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (algo) {
            btManifoldResult contacts(&a, &b);
            algo->processCollision(&a, &b, r->world->world.getDispatchInfo(), &contacts);
            algo->~btCollisionAlgorithm();
            r->world->dispatcher.freeCollisionAlgorithm(algo);
            btPersistentManifold* m = contacts.getPersistentManifold();
            for (int i = 0; m && i < m->getNumContacts(); ++i)
                touched |= m->getContactPoint(i).getDistance() <= 0;
        }
        if (touched) {
            // No contact is worked out for this case: the origin serves as the point, and the
            // normal faces back along the sweep.
            hit.collider = const_cast<Collider*>(this);
            hit.distance = 0;
            hit.point = origin;
            hit.normal = -dir;
            return true;
        }
    }
    // With no distance to cover there is nothing to sweep, so the start test has the last word.
    if (maxDistance == 0) return false;
    const btTransform to(btQuaternion::getIdentity(), physics::toBt(origin + dir * maxDistance));
    btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
    // Queries this one shape instead of the world, with 0 as the allowed penetration. Bullet asks
    // for a non-const object, hence the cast.
    btCollisionWorld::objectQuerySingle(&ball, from, to, const_cast<btCollisionObject*>(obj),
                                        r->shape.get(), pose, cb, 0);
    if (!cb.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = physics::fromBt(cb.m_hitPointWorld);
    hit.normal = physics::fromBt(cb.m_hitNormalWorld).normalized();
    return true;
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    return impl_->raycastClosest(origin, direction, maxDistance, filterFor(layerMask, triggers),
                                 hit);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    impl_->raycastAll(origin, direction, maxDistance, filterFor(layerMask, triggers), out);
    return out;
}

// Lets a caller reuse one vector for many casts: it is cleared but keeps its capacity, which saves
// allocations.
int PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out,
                             float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    return impl_->raycastAll(origin, direction, maxDistance, filterFor(layerMask, triggers), out);
}

bool PhysicsWorld::linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask,
                            QueryTriggers triggers) {
    // raycast() normalises d, and its length becomes the limit: from (0, 0, 0) to (0, 0, 5) the
    // ray goes along z for 5 units. Points closer together than Vector3::kEpsilon give a zero
    // direction and so no hit.
    const Vector3 d = end - start;
    return raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 centre, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    impl_->overlapSphere(centre, radius, filterFor(layerMask, triggers), out);
    return out;
}

// The casts and overlaps here do not look at ignored pairs; the character controller's sweeps do.
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    impl_->setIgnore(a, b, ignore);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    // Pairs are looked up with the smaller identity first, so the order of the arguments does not
    // matter: 7 and 3 become {3, 7}. Whatever fills the set has to use the same order.
    const std::uint64_t x = physics::WorldImpl::identity(a), y = physics::WorldImpl::identity(b);
    return impl_->ignored.count({std::min(x, y), std::max(x, y)}) != 0;
}

// ---- RaycastHit / Collision -------------------------------------------------------------

Rigidbody* RaycastHit::rigidbody() const {
    // Null for an empty hit, but also for static geometry, so test collider to find out whether
    // something was hit.
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
SceneObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

SceneObject& Collision::gameObject() const {
    // The body's object comes first, so a collider on a child object reports the object that
    // carries the rigidbody. Without a rigidbody, collider must be set.
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}
Transform& Collision::transform() const {
    return rigidbody ? rigidbody->transform() : collider->transform();
}

// ---- Physics ----------------------------------------------------------------------------

namespace Physics {
// The scene is looked up on each call, so a reference kept by the caller still means the old
// scene's world after a switch.
PhysicsWorld& world() {
    return PhysicsWorld::of(SceneManager::activeScene());
}

Vector3 gravity() {
    return world().gravity();
}
void setGravity(Vector3 g) {
    world().setGravity(g);
}
void syncTransforms() {
    world().syncTransforms();
}

bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             std::uint32_t layerMask, QueryTriggers triggers) {
    return world().raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
bool raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
             QueryTriggers triggers) {
    return world().raycast(origin, direction, maxDistance, layerMask, triggers);
}
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
             QueryTriggers triggers) {
    return world().raycast(ray, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   std::uint32_t layerMask, QueryTriggers triggers) {
    return world().raycastAll(origin, direction, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                   QueryTriggers triggers) {
    return world().raycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
bool linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask,
              QueryTriggers triggers) {
    return world().linecast(start, end, hit, layerMask, triggers);
}
bool linecast(Vector3 start, Vector3 end, std::uint32_t layerMask, QueryTriggers triggers) {
    // Needed only to call the overload that fills in a hit; the details are dropped.
    RaycastHit hit;
    return world().linecast(start, end, hit, layerMask, triggers);
}
std::vector<Collider*> overlapSphere(Vector3 centre, float radius, std::uint32_t layerMask,
                                     QueryTriggers triggers) {
    return world().overlapSphere(centre, radius, layerMask, triggers);
}
// The default arguments of overlapSphere() apply, so all layers and also trigger colliders count.
// Colliders without a body are passed over, and a body with three colliders in range is pushed
// three times.
void addExplosionForce(Vector3 centre, float force, float radius, float upwardsModifier) {
    for (Collider* c : overlapSphere(centre, radius))
        if (Rigidbody* body = c->attachedRigidbody())
            body->addExplosionForce(force, centre, radius, upwardsModifier);
}
void ignoreCollision(Collider& a, Collider& b, bool ignore) {
    world().ignoreCollision(a, b, ignore);
}
}  // namespace Physics
