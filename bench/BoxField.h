#pragma once
// The field of 500 turned boxes the physics benchmarks cast through, built the same way in our
// engine and in a raw Bullet world, and the conversions the raw side needs.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PrimitiveColliders.h"

#include <memory>
#include <vector>

namespace box_field {
constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr float kSpacing = 2;

inline Vector3 position(int i) {
    return {(i % kColumns) * kSpacing, ((i * 7) % 5) * 0.1f - 0.2f, (i / kColumns) * kSpacing};
}
inline Quaternion rotation(int i) {
    return Quaternion::euler(0, static_cast<float>(i * 17 % 90), 0);
}

inline btTransform toBt(Vector3 p, Quaternion q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}
inline btVector3 toBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}

// Every box as a static collider of the scene.
inline void addTo(Scene& scene) {
    for (int i = 0; i < kColumns * kRows; ++i) {
        auto& o = scene.createObject("box");
        o.transform().setPositionAndRotation(position(i), rotation(i));
        o.addComponent<BoxCollider>();
    }
}

// Every box as static geometry the way a careful Bullet user keeps it: asleep, and filtered so
// statics never pair with each other.
inline void addTo(btDiscreteDynamicsWorld& world, btCollisionShape& unitBox,
                  std::vector<std::unique_ptr<btCollisionObject>>& boxes) {
    world.setForceUpdateAllAabbs(false);
    for (int i = 0; i < kColumns * kRows; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&unitBox);
        o->setWorldTransform(toBt(position(i), rotation(i)));
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        boxes.push_back(std::move(o));
    }
}
}  // namespace box_field
