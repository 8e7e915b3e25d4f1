#pragma once
// Melee contact: the player walking into a living soldier's reach loses the mission on the spot.
// The soldier turns on the player and strikes, the player's guns drop out of sight and the kill
// picture covers the screen.
#include "platform/animation/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

class PatrolBehavior;
class Status;

class AttackOnPlayer : public Behaviour {
public:
    Ref<PatrolBehavior> patrolBehavior;
    Ref<Status> status;
    std::vector<std::shared_ptr<AnimationClip>> attackAnimation;
    std::string targetTag = "Player";
    Ref<WeaponHolder> gunHanddler;
    // One picture for every soldier, loaded by name.
    static inline std::shared_ptr<Texture> killScreenEffect;
    Ref<AttackOnPlayer> scriptAttackOnPlayer;
    bool showKillScreenEffect = false;

    template <class V>
    void describe(V& v) {
        v("patrolBehavior", patrolBehavior);
        v("status", status);
        v("attackAnimation", attackAnimation);
        v("targetTag", targetTag);
        v("gunHanddler", gunHanddler);
        v("scriptAttackOnPlayer", scriptAttackOnPlayer);
        v("showKillScreenEffect", showKillScreenEffect);
    }

protected:
    void onStart() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onGui() override;

private:
    // The reach is the trigger sphere on the soldier, tested against the player alone rather
    // than left in the physics world to pair with everything that passes.
    Ref<SphereCollider> reach_;
    Ref<Collider> target_;
    bool inReach_ = false;
};
