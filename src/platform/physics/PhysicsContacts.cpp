// Trigger and collision callbacks, read from Bullet's contact manifolds after each step, and the
// ignore-collision pairs that drop contacts before the solver sees them.
#include "platform/physics/CharacterController.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>
#include <optional>

namespace physics {
namespace {
// Solid shapes closer than this count as touching: resting contacts hover around zero.
constexpr float kTouchSlop = 0.01f;

// A null body stands for a collider without a rigidbody, which counts as not moving.
bool dynamicBody(const BodyRecord* b) {
    return b && !b->kinematic;
}

// Which pairs produce callbacks: triggers need a rigidbody or a character on either side,
// collisions need a moving (non-kinematic) body. Parts of one body never report each other.
bool reports(const ColliderRecord* a, const ColliderRecord* b, bool trigger) {
    // The null test matters: two colliders without a body would otherwise compare equal, and a
    // character entering a static trigger would be dropped here.
    if (a->body && a->body == b->body) return false;
    if (trigger) return a->body || b->body || a->character || b->character;
    return dynamicBody(a->body) || dynamicBody(b->body);
}

// The cast is unchecked, so a record with character set must belong to a CharacterController.
// Anything with neither body nor character counts as standing still.
Vector3 velocityOf(const ColliderRecord* r) {
    if (r->body) return r->body->preStepVelocity;
    if (r->character) return static_cast<const CharacterController*>(r->collider)->velocity();
    return Vector3::zero();
}

// Whether the collider's object, or its body's object, has a behaviour to deliver to.
bool listens(ColliderRecord* r) {
    SceneObject& own = r->collider->gameObject();
    if (r->listeners.check(own)) return true;
    if (!r->body) return false;
    SceneObject& bodyObject = r->body->rb->gameObject();
    // When both objects are the same, the first check has already answered no.
    return &bodyObject != &own && r->body->listeners.check(bodyObject);
}

// Cheap test per manifold side: a pair can only be ignored if both of its colliders have a
// non-zero ignoreCount, so a side without one rules out the whole manifold.
bool anyIgnores(const Side& s) {
    if (s.single) return s.single->ignoreCount > 0;
    if (!s.body) return false;
    for (const ColliderRecord* p : s.body->parts) {
        if (p->ignoreCount > 0) return true;
    }
    return false;
}
}  // namespace

// Answers from the cached flag while the component count equals the remembered one; otherwise it
// rescans and stops at the first Behaviour.
bool ListenerCache::check(const SceneObject& o) {
    const auto& list = o.components();
    if (list.size() == components) return any;
    components = list.size();
    any = false;
    for (const auto& c : list) {
        if (dynamic_cast<const Behaviour*>(c.get())) {
            any = true;
            break;
        }
    }
    return any;
}

// The base class fills the manifolds first; filtering right after it, inside the same step,
// removes the points before constraints are solved.
void DynamicsWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    impl_.dropIgnoredContacts();
}

void WorldImpl::dropIgnoredContacts() {
    if (ignored.empty()) return;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const Side s0 = sideOf(m->getBody0());
        const Side s1 = sideOf(m->getBody1());
        if (!anyIgnores(s0) || !anyIgnores(s1)) continue;
        // Runs backwards because removeContactPoint fills the gap with the last point, which this
        // order has already examined.
        for (int j = m->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const ColliderRecord* a = s0.resolve(pt.m_partId0, pt.m_index0);
            const ColliderRecord* b = s1.resolve(pt.m_partId1, pt.m_index1);
            if (a && b && ignoring(a, b)) m->removeContactPoint(j);
        }
    }
}

// The two counters spare the set lookup for colliders that are in no ignored pair. The key is
// stored smaller identity first, so the argument order is irrelevant.
bool WorldImpl::ignoring(const ColliderRecord* a, const ColliderRecord* b) const {
    if (a->ignoreCount == 0 || b->ignoreCount == 0) return false;
    const std::uint64_t x = identity(*a->collider), y = identity(*b->collider);
    return ignored.count({std::min(x, y), std::max(x, y)}) != 0;
}

void WorldImpl::setIgnore(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const std::uint64_t x = identity(a), y = identity(b);
    const std::pair<std::uint64_t, std::uint64_t> key{std::min(x, y), std::max(x, y)};
    // The counters move only when the set really changed: ignoring the same pair twice adds one,
    // and un-ignoring an unknown pair subtracts nothing. Otherwise ignoreCount would drift away
    // from the number of stored pairs.
    int delta = 0;
    if (ignore && ignored.insert(key).second) delta = 1;
    if (!ignore && ignored.erase(key) != 0) delta = -1;
    if (delta == 0) return;
    // A collider has no record while it is outside the world; the pair is still remembered in the
    // set by identity.
    if (a.record_) a.record_->ignoreCount += delta;
    if (b.record_) b.record_->ignoreCount += delta;
}

// Turns the manifolds into sorted entries with their samples, then compares them with the previous
// step's pairs to produce Enter, Stay and Exit events. Events index into entries and samples, so
// neither may be refilled before deliverEvents has finished.
void WorldImpl::readContacts() {
    entries.clear();
    samples.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const Side s0 = sideOf(m->getBody0());
        const Side s1 = sideOf(m->getBody1());
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* c0 = s0.resolve(pt.m_partId0, pt.m_index0);
            ColliderRecord* c1 = s1.resolve(pt.m_partId1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Two solids 0.005 apart still count as touching, while a trigger at that distance
            // does not: it needs contact or overlap.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchSlop)) continue;
            // Each pair is stored with the lower order first, so it has one key whichever way
            // Bullet lists the bodies. With orders 7 and 3 the sides swap, and the normal is
            // flipped below to keep pointing from b towards a.
            const bool swap = c0->order > c1->order;
            ColliderRecord* a = swap ? c1 : c0;
            ColliderRecord* b = swap ? c0 : c1;
            // Consecutive points of one pair share an entry, so the callback and liveness checks
            // run only when an entry is opened. A rejected pair adds no samples either.
            if (entries.empty() || entries.back().a != a || entries.back().b != b) {
                if (!reports(a, b, trigger) || !alive(a) || !alive(b)) continue;
                entries.push_back({a, b, trigger, static_cast<std::uint32_t>(samples.size()), 0});
            }
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 normal = fromBt(pt.m_normalWorldOnB);
            // The contact point is the midpoint between the two surface points.
            samples.push_back(
                {(fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f,
                 swap ? -normal : normal, pt.getDistance()});
            ++entries.back().count;
        }
    }
    // Within a pair, manifold order (the sample index) breaks ties.
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.a->order != y.a->order) return x.a->order < y.a->order;
        if (x.b->order != y.b->order) return x.b->order < y.b->order;
        return x.first < y.first;
    });

    // Walk last step's pairs and this step's side by side, both sorted by (order a, order b).
    events.clear();
    nextTouching.clear();
    std::size_t i = 0, j = 0;
    // Both listen flags are set without a check, and the empty entry range 0 to 0 leaves the
    // contacts of the Collision empty.
    auto exitOf = [this](const Touching& t) {
        if (t.refA && t.refB)  // a destroyed collider gets no exit, nor does its partner
            events.push_back({PhysicsWorld::Phase::Exit, t.trigger, true, true, t.refA, t.refB, t.a,
                              t.b, t.relativeVelocity, 0, 0});
    };
    while (i < touching.size() || j < entries.size()) {
        // Several manifolds can yield entries for one pair, and sorting made them neighbours. For
        // pairs (1,2), (1,2), (1,5) and j = 0, k ends at 2, so one event covers both entries.
        std::size_t k = j;
        if (j < entries.size()) {
            while (k < entries.size() && entries[k].a == entries[j].a &&
                   entries[k].b == entries[j].b)
                ++k;
        }
        const bool havePrev = i < touching.size();
        const bool haveCur = j < entries.size();
        int cmp = 0;  // < 0: the old pair comes first
        if (!haveCur) {
            cmp = -1;
        } else if (!havePrev) {
            cmp = 1;
        } else {
            const Touching& t = touching[i];
            const Entry& e = entries[j];
            // Example: last step had (1,2) and (1,5), this step has (1,5) and (3,4). The merge
            // yields Exit for (1,2), Stay for (1,5) if its trigger flag is unchanged, and Enter
            // for (3,4).
            cmp = t.orderA != e.a->order
                      ? (t.orderA < e.a->order ? -1 : 1)
                      : (t.orderB != e.b->order ? (t.orderB < e.b->order ? -1 : 1) : 0);
        }
        if (cmp < 0) {
            exitOf(touching[i++]);
            continue;
        }
        const Entry& e = entries[j];
        auto phase = PhysicsWorld::Phase::Enter;
        if (cmp == 0) {
            if (touching[i].trigger == e.trigger) {
                phase = PhysicsWorld::Phase::Stay;
            } else {
                // The pair leaves under its old kind and, as phase is still Enter, enters under
                // the new one.
                exitOf(touching[i]);  // became (or stopped being) a trigger
            }
            ++i;
        }
        // Relative velocity as seen from a, that is b minus a; delivery negates it for b.
        const Vector3 rel = velocityOf(e.b) - velocityOf(e.a);
        events.push_back({phase, e.trigger, listens(e.a), listens(e.b), e.a->ref, e.b->ref,
                          e.a->collider, e.b->collider, rel, static_cast<std::uint32_t>(j),
                          static_cast<std::uint32_t>(k)});
        nextTouching.push_back({e.a->order, e.b->order, e.a->ref, e.b->ref, e.a->collider,
                                e.b->collider, e.trigger, rel});
        j = k;
    }
    // This step's pairs become the reference for the next call; swapping lets both buffers keep
    // their capacity.
    touching.swap(nextTouching);
}

void WorldImpl::deliverEvents() {
    // Handlers may destroy, disable or add anything; events hold no records, only colliders
    // (alive for the rest of the frame) and Refs that tell whether they were destroyed.
    for (std::size_t e = 0; e < events.size(); ++e) {
        for (int side = 0; side < 2; ++side) {
            const Event& ev = events[e];
            const bool first = side == 0;
            const Ref<Collider>& selfRef = first ? ev.refA : ev.refB;
            // Only the receiving side must still exist. If a handler destroyed the partner earlier
            // in this loop, the survivor still gets its callback.
            if (!(first ? ev.listensA : ev.listensB) || !selfRef) continue;
            Collider& self = first ? *ev.a : *ev.b;
            Collider& other = first ? *ev.b : *ev.a;
            // Behaviours on the collider's own object are called first, then those on the
            // rigidbody's object if it is a different one.
            SceneObject* targets[2] = {&self.gameObject(), nullptr};
            if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
                targets[1] = &rb->gameObject();

            std::optional<Collision> collision;
            // Built on first use and shared by the behaviours on this side, so trigger events and
            // objects without live behaviours cost no contact list.
            auto collisionFor = [&]() -> const Collision& {
                if (collision) return *collision;
                Collision& c = collision.emplace();
                c.collider = &other;
                c.rigidbody = other.attachedRigidbody();
                c.relativeVelocity = first ? ev.relativeVelocity : -ev.relativeVelocity;
                for (std::uint32_t x = ev.entryBegin; x < ev.entryEnd; ++x) {
                    // Only first and count are read here; the entry's record pointers must not be
                    // followed, since an earlier handler may have disabled a collider.
                    const Entry& en = entries[x];
                    for (std::uint32_t s = en.first; s < en.first + en.count; ++s) {
                        const Sample& sm = samples[s];
                        c.contacts.push_back({sm.point, first ? sm.normal : -sm.normal,
                                              sm.separation, &self, &other});
                    }
                }
                return c;
            };
            for (SceneObject* target : targets) {
                if (!target || !selfRef) continue;
                scene.forEachLiveBehaviour(*target, [&](Behaviour& b) {
                    // A previous behaviour in this same walk may have destroyed the collider, so
                    // it is checked before each call.
                    if (!selfRef) return;
                    if (ev.trigger) {
                        PhysicsWorld::callTrigger(b, ev.phase, other);
                    } else {
                        PhysicsWorld::callCollision(b, ev.phase, collisionFor());
                    }
                });
            }
        }
    }
}

}  // namespace physics
