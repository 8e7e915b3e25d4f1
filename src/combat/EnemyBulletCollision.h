#pragma once
// An enemy bullet's contact: a hit on the player costs Global.playerHealthDecRatio and flashes
// the mission's hit overlay; anything else gets its impact effect. A round covers about two
// metres a physics step, more than the player's capsule is wide, so besides its trigger it casts
// a ray over each step's path and takes the first solid thing it crossed as its contact; the
// player's collider it sweeps with a sphere of the round's size. It carries no collider of its
// own, so it stays out of the physics world's broadphase.
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>
#include <vector>

class Status;

class EnemyBulletCollision : public Behaviour {
public:
    struct HitedParticle {
        std::string tag;
        std::vector<Ref<SceneObject>> objects;

        template <class V>
        void describe(V& v) {
            v("tag", tag);
            v("objects", objects);
        }
    };

    std::vector<Ref<SceneObject>> DefaultParticles;
    std::vector<HitedParticle> HitedParticles;
    std::string playerTag = "Player";
    Ref<Status> status;  // the shooter, written by it before each clone
    Ref<Transform> playerHitedParticles;
    bool isHitedToWater = false;

    template <class V>
    void describe(V& v) {
        v("DefaultParticles", DefaultParticles);
        v("HitedParticles", HitedParticles);
        v("playerTag", playerTag);
        v("status", status);
        v("playerHitedParticles", playerHitedParticles);
        v("isHitedToWater", isHitedToWater);
    }

    void BulletCollision(SceneObject& gameObj);
    // The first entry of the tag picks the effect; the defaults only when not ignored.
    void HandleParticles(const std::string& tag, Vector3 point, Quaternion rotation, bool ignored);

protected:
    void onStart() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    Vector3 lastPosition_;  // from onStart, which always comes before the first step
    Ref<Collider> player_;  // the player's collider, looked up once
    bool playerLooked_ = false;
};
