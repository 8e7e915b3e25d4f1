#pragma once
// The Bullet side of the physics module. Only the module's own .cpp files include this; game code
// sees the components and PhysicsWorld, never Bullet.
//
// Every enabled collider has a ColliderRecord and every enabled rigidbody a BodyRecord. A solid
// collider attached to a body is a child shape of that body; every other collider (static
// geometry, triggers, character controllers) is a collision object of its own. Bullet objects
// point back at their record through the user pointer: rigid bodies at a BodyRecord, plain
// collision objects at a ColliderRecord.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace physics {

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vector3 p, Quaternion q) {
    return btTransform(toBt(q), toBt(p));
}

// Broadphase groups. Only pairs that can produce a response or a callback are let through;
// the finer rules (same body, kinematic against static) are applied when contacts are read.
namespace group {
constexpr int StaticSolid = 1 << 0;
constexpr int StaticTrigger = 1 << 1;
constexpr int Dynamic = 1 << 2;
constexpr int Kinematic = 1 << 3;
constexpr int BodyTrigger = 1 << 4;
constexpr int Character = 1 << 5;
constexpr int All = StaticSolid | StaticTrigger | Dynamic | Kinematic | BodyTrigger | Character;
}  // namespace group

struct BodyRecord;
struct WorldImpl;
struct ColliderRecord;

// Rises whenever a rigidbody is made, destroyed, enabled or disabled; with the transforms'
// hierarchy stamp it tells when the body a collider belongs to may have changed.
inline std::uint64_t rigidbodyStamp = 0;
inline std::uint64_t structureStamp() {
    return Transform::hierarchyStamp() + rigidbodyStamp;
}

// The colliders with a collision object of their own on one transform, told when it may have
// moved.
struct Watch final : TransformWatch {
    WorldImpl* world = nullptr;
    std::vector<ColliderRecord*> colliders;
};

// Whether an object has any behaviour to tell about contacts, recomputed only when its component
// list changes size: most bodies (debris, crates) have none, and looking costs a dynamic_cast per
// component.
struct ListenerCache {
    std::size_t components = static_cast<std::size_t>(-1);
    bool any = false;
    bool check(const SceneObject& o);
};

struct ColliderRecord {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    WorldImpl* world = nullptr;
    std::uint64_t order = 0;  // registration order: the tie-break for every deterministic order
    std::size_t index = 0;    // place in WorldImpl::colliders

    BodyRecord* body = nullptr;  // the body this collider is attached to (part or rider)
    bool part = false;           // a child shape of body; otherwise a collision object of its own
    int childIndex = 0;
    bool trigger = false;  // as built
    bool character = false;
    bool concave = false;  // a triangle mesh (not a hull)

    ShapeDesc desc;  // as built
    Vector3 scale;   // lossy scale as built
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionObject> object;       // own collision object, when not a part
    btTransform local = btTransform::getIdentity();  // pose in the body's frame, for a part
    std::uint64_t version = 0;                       // transform version last pushed to Bullet
    std::uint64_t chainStamp = 0;  // a part's: highest local stamp from it up to its body
    std::uint64_t structure = 0;   // structureStamp() when body was last found
    bool moved = false;            // its transform was written since it was last synced

    int ignoreCount = 0;      // entries in WorldImpl::ignored naming this collider
    bool fresh = false;       // enabled since the last step: re-read before queries
    ListenerCache listeners;  // for the collider's own object
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    WorldImpl* world = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> parts;   // solid colliders making the shape, by order
    std::vector<ColliderRecord*> riders;  // triggers carried along
    bool inWorld = false;
    bool fresh = false;

    // Settings as applied to Bullet.
    float mass = 1;
    bool useGravity = true;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vector3 scale{1, 1, 1};
    std::uint64_t version = 0;

    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool movedThisStep = false;
    bool wasActive = false;
    Vector3 preStepVelocity;
    ListenerCache listeners;  // for the body's object
};

// Which collider a contact point or ray hit belongs to, given the collision object and the
// index Bullet reports (the child index for compound shapes).
struct Side {
    ColliderRecord* single = nullptr;
    BodyRecord* body = nullptr;
    ColliderRecord* resolve(int partId, int index) const;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c, WorldImpl& impl)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
    // Contacts between ignored pairs are dropped here, before the solver sees them.
    void performDiscreteCollisionDetection() override;

private:
    WorldImpl& impl_;
};

// Broadphase pair filter: the groups' own test, and never a pair within one body (a trigger
// carried by a body against that body's shape). Such pairs would report nothing, yet a trigger
// sphere sunk into its own body's capsules costs a penetration solve every step.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Filter shared by the queries: layer mask, triggers and liveness.
struct QueryFilter {
    std::uint32_t layerMask = 0;
    bool triggers = true;
    const btCollisionObject* skip = nullptr;
    const ColliderRecord* self = nullptr;  // the caller's own collider (character sweeps)
    bool accept(const ColliderRecord* rec) const;
    // A cheap first look at a whole collision object.
    bool acceptObject(const btCollisionObject* obj) const;
};

struct WorldImpl {
    // Bullet's pools default to 4096 manifolds and algorithms, megabytes touched when every
    // scene loads; a mission keeps a few hundred pairs, and a pool that runs out falls back to
    // the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    explicit WorldImpl(PhysicsWorld& owner, Scene& scene);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    static Side sideOf(const btCollisionObject* obj);
    static bool alive(const ColliderRecord* rec) { return rec->collider->alive(); }
    static BodyRecord* findBody(const Collider& c);

    // Registration.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void home(ColliderRecord& rec);
    void unhome(ColliderRecord& rec, bool rebuildBody);
    void rehome(ColliderRecord& rec) {
        unhome(rec, true);
        home(rec);
    }

    // Shapes and poses.
    void buildShape(ColliderRecord& rec, Vector3 scale, bool dynamicBody);
    btTransform poseOf(const ColliderRecord& rec) const;
    btTransform localPoseOf(const ColliderRecord& rec, const BodyRecord& body) const;
    void makeObject(ColliderRecord& rec);
    void rebuildBody(BodyRecord& body);
    void applyMass(BodyRecord& body);
    void applyGravityFlag(BodyRecord& body);
    void applyConstraints(BodyRecord& body);
    void applySettings(BodyRecord& body);
    void wakeAround(const btCollisionObject& obj);
    void wakeAround(const btVector3& min, const btVector3& max);
    // Brings an object's box up to date after a move, unless the coming step refreshes it
    // anyway (it does for awake objects).
    void refreshAabb(btCollisionObject& obj) {
        if (!aabbsRefreshedByStep || !obj.isActive()) world.updateSingleAabb(&obj);
    }

    // Per step.
    void syncCollider(ColliderRecord& rec);
    void syncBody(BodyRecord& body, bool applyMoves);
    void syncAll(bool applyMoves);
    void flushFresh();  // before queries: settle what was enabled since the last step
    void step(float dt);
    void watch(ColliderRecord& rec);
    void unwatch(ColliderRecord& rec);
    void markMoved(ColliderRecord& rec) {
        if (rec.moved) return;
        rec.moved = true;
        movedColliders.push_back(&rec);
    }
    void integrateFreeBodies(float dt);
    void writeBack();
    void readContacts();
    void deliverEvents();
    void dropIgnoredContacts();

    // Ignore pairs.
    static std::uint64_t identity(const Collider& c) {
        return (std::uint64_t(c.slot()) << 32) | c.generation();
    }
    bool ignoring(const ColliderRecord* a, const ColliderRecord* b) const;
    void setIgnore(Collider& a, Collider& b, bool ignore);

    // Queries.
    bool clipRay(Vector3 origin, Vector3 dir, float& length) const;
    bool raycastClosest(Vector3 origin, Vector3 direction, float maxDistance,
                        const QueryFilter& filter, RaycastHit& hit);
    int raycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                   std::vector<RaycastHit>& out);
    void overlapSphere(Vector3 centre, float radius, const QueryFilter& filter,
                       std::vector<Collider*>& out);

    PhysicsWorld& owner;
    Scene& scene;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    PairFilter pairFilter;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    btEmptyShape emptyShape;
    btSphereShape querySphere{0.5f};
    btCollisionObject queryObject;
    Vector3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<ColliderRecord*> freshColliders;
    std::vector<BodyRecord*> freshBodies;
    std::unordered_map<const Transform*, std::unique_ptr<Watch>> watches;
    std::vector<ColliderRecord*> movedColliders;  // own-object colliders whose transform moved
    std::vector<ColliderRecord*> syncScratch;
    std::uint64_t nextOrder = 1;
    // Set while syncing for a step: awake objects' boxes can wait for the step to refresh them.
    bool aabbsRefreshedByStep = false;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;

    // Contacts found by the last step.
    struct Sample {
        Vector3 point;
        Vector3 normal;  // towards the pair's first collider
        float separation;
    };
    struct Entry {
        ColliderRecord* a;  // lower order
        ColliderRecord* b;
        bool trigger;
        std::uint32_t first, count;  // range in samples
    };
    // Pairs touching after the previous step, by (order a, order b).
    struct Touching {
        std::uint64_t orderA, orderB;
        Ref<Collider> refA, refB;
        Collider* a;
        Collider* b;
        bool trigger;
        Vector3 relativeVelocity;  // b's velocity minus a's
    };
    struct Event {
        PhysicsWorld::Phase phase;
        bool trigger;
        bool listensA, listensB;  // false: neither object of that side has a behaviour
        Ref<Collider> refA, refB;
        Collider* a;
        Collider* b;
        Vector3 relativeVelocity;
        std::uint32_t entryBegin, entryEnd;  // range in entries, for the contact points
    };
    std::vector<Sample> samples;
    std::vector<Entry> entries;
    std::vector<Touching> touching, nextTouching;
    std::vector<Event> events;
    std::vector<RaycastHit> hitScratch;
};

}  // namespace physics
