#pragma once
// Destroys an object (a vehicle, a crate) when it touches an object of one of the given tags,
// and kills the player who touches it. Listeners hear every destruction by its parameter.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>
#include <vector>

class DestroyByTag : public Behaviour {
public:
    using DestroyAction = Event<std::string>;

    Ref<SceneObject> destroyObject;
    float destroyObjectAfterTime = 0;
    std::vector<std::string> destroyObjectByTag{"scene"};
    Ref<SceneObject> destroyParticles;
    float destroyParticlesAfterTime = 4;
    std::string delegateParam;
    bool destroyPlayerIfHited = true;
    std::string playerTag = "Player";
    static inline DestroyAction OnDestroyed;

    template <class V>
    void describe(V& v) {
        v("destroyObject", destroyObject);
        v("destroyObjectAfterTime", destroyObjectAfterTime);
        v("destroyObjectByTag", destroyObjectByTag);
        v("destroyParticles", destroyParticles);
        v("destroyParticlesAfterTime", destroyParticlesAfterTime);
        v("delegateParam", delegateParam);
        v("destroyPlayerIfHited", destroyPlayerIfHited);
        v("playerTag", playerTag);
    }

    void onCollider(SceneObject& hitObject);
    bool isDestroyTag(const std::string& targetTag) const;

protected:
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;
};
