#pragma once
// Health of everything the player can kill: hit reactions, death presentation and the kill
// count. Hit zones on the body's colliders pass their scaled damage here.
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/kits/ActionCamera.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Status : public Behaviour {
public:
    // A death: hit point, the dead object's tag, its root object.
    using DeadAction = Event<Vector3, std::string, SceneObject*>;

    std::vector<std::shared_ptr<AnimationClip>> deadAnimations;
    float deadParticleTime = 4;
    std::vector<Ref<SceneObject>> deadParticles;
    bool useRigidBody = false;
    int HPmax = 0;
    Ref<SceneObject> OnFireParticle;
    std::vector<std::shared_ptr<AnimationClip>> hitedAnimations;
    std::vector<std::shared_ptr<AnimationClip>> hitedAnimations2;
    std::vector<Ref<SceneObject>> hitedParticles;
    std::shared_ptr<AnimationClip> idleAnimation;
    int hp = 100;
    bool isHited = false;
    std::vector<std::shared_ptr<AudioClip>> deadSound;
    float hideBodyAfter = 6;
    std::string playerTag = "Player";
    Vector3 velositydamage;
    static inline DeadAction OnDead;
    // Kept for a ragdoll pose copy; no death uses them yet.
    Ref<ActionCamera> actioncam;
    Ref<SceneObject> ragdollReplace;
    std::string animationNameBeforeHit;

    template <class V>
    void describe(V& v) {
        v("deadAnimations", deadAnimations);
        v("deadParticleTime", deadParticleTime);
        v("deadParticles", deadParticles);
        v("useRigidBody", useRigidBody);
        v("HPmax", HPmax);
        v("OnFireParticle", OnFireParticle);
        v("hitedAnimations", hitedAnimations);
        v("hitedAnimations2", hitedAnimations2);
        v("hitedParticles", hitedParticles);
        v("idleAnimation", idleAnimation);
        v("hp", hp);
        v("isHited", isHited);
        v("deadSound", deadSound);
        v("hideBodyAfter", hideBodyAfter);
        v("playerTag", playerTag);
        v("velositydamage", velositydamage);
        v("actioncam", actioncam);
        v("ragdollReplace", ragdollReplace);
        v("animationNameBeforeHit", animationNameBeforeHit);
    }

    void ApplyDamage(int damage, Vector3 velosity, const std::string& objTag,
                     Vector3 hitedPosition);
    // isDestroyedByBullet false: the death is not booked as a kill.
    void ApplyDamage(int damage, Vector3 velosity, const std::string& objTag, Vector3 hitedPosition,
                     bool isDestroyedByBullet);
    void Dead(int index);
    Routine Hited(int index, Vector3 hitedPosition);
    std::string CurrentAnimationName();
    bool IsHitedAnimationPlaying();
    void PlayBeforeHitAnimation();

protected:
    void onStart() override;
};
