#pragma once
// A soldier built in code in a headless world: its gun, health, clips and sound, a player to
// shoot at, and a bullet template whose clones are recorded as they appear.
#include "combat/EnemyBulletCollision.h"
#include "combat/Status.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enemytest {

inline std::shared_ptr<AnimationClip> clip(std::string name, float length = 1,
                                           WrapMode wrap = WrapMode::Loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, wrap);
}

inline std::shared_ptr<AudioClip> sound(std::string name, float seconds = 1) {
    return AudioClip::fromSamples(
        std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * 1000)), 1, 1000);
}

// Sits on the bullet template: every clone reports itself when it is created.
class BulletSpy : public Behaviour {
public:
    struct Shot {
        float time;
        Ref<SceneObject> bullet;
    };
    static inline std::vector<Shot>* shots = nullptr;

    template <class V>
    void describe(V&) {}

protected:
    void onCreate() override {
        const bool clone = gameObject().name().ends_with("(Clone)");  // not the template itself
        if (shots && clone) shots->push_back({Time::time(), &gameObject()});
    }
};

class SoldierTest : public ::testing::Test {
public:
    static constexpr Vector3 kPlayerAt{0, 1.5f, 20};
    static constexpr Vector3 kMuzzleAt{0, 1.4f, 0};  // on the soldier's own vertical axis

    void SetUp() override {
        BulletSpy::shots = &shots;
        player = &world.spawn("Player");
        player->setTag("Player");
        player->transform().setPosition(kPlayerAt);

        // Far from everything; its clones appear at the muzzle.
        bulletTemplate = &world.spawn("Bullet");
        bulletTemplate->transform().setPosition({0, -500, 0});
        bulletTemplate->addComponent<Rigidbody>().useGravity = false;
        bulletTemplate->addComponent<EnemyBulletCollision>();
        bulletTemplate->addComponent<BulletSpy>();
        flashTemplate = &world.spawn("Flash");
        flashTemplate->transform().setPosition({0, -600, 0});
    }
    void TearDown() override { BulletSpy::shots = nullptr; }

    // A soldier at the origin facing +x (away from the player), created at the current time.
    EnemyAIController& makeSoldier(bool withPatrol = false,
                                   const std::function<void(EnemyAIController&)>& configure = {}) {
        soldier = &world.spawn("Soldier");
        soldier->setActive(false);  // set up like content: fields first, then creation
        soldier->setTag("Enemy");
        soldier->transform().setEulerAngles({0, 90, 0});
        status = &soldier->addComponent<Status>();
        anim = &soldier->addComponent<Animation>();
        for (const char* name : {"idle", "fire", "reload", "walk"})
            anim->addClip(clip(name));
        soldier->addComponent<AudioSource>().playOnAwake = false;
        SceneObject& muzzle = world.spawn("Muzzle", &soldier->transform());
        muzzle.transform().setLocalPosition(kMuzzleAt);
        if (withPatrol) {
            patrol = &soldier->addComponent<PatrolBehavior>();
            patrol->status = status;
            patrol->patrolWalkAnimationList = {clip("walk")};
            patrol->patrolIdleAnimationList = {clip("idle")};
        }
        gun = &soldier->addComponent<EnemyAIController>();
        gun->idleAnim = {clip("idle")};
        gun->attackAnim = {clip("fire")};
        gun->reloadAnim = {clip("reload")};
        gun->fireClips = {sound("burst")};
        gun->bullet = &bulletTemplate->transform();
        gun->bulletPosition = &muzzle.transform();
        gun->flamePos = &muzzle.transform();
        gun->flame = flashTemplate;
        gun->status = status;
        gun->patrolBehavior = patrol;
        if (configure) configure(*gun);
        soldier->setActive(true);
        return *gun;
    }

    // Shot times (one per cloned bullet) up to the given game time.
    std::vector<float> shotTimesUntil(float gameTime) {
        while (Time::time() < gameTime - 1e-4f)
            world.step();
        std::vector<float> out;
        for (const auto& s : shots)
            out.push_back(s.time);
        return out;
    }

    TestWorld world;
    std::vector<BulletSpy::Shot> shots;
    SceneObject* player = nullptr;
    SceneObject* bulletTemplate = nullptr;
    SceneObject* flashTemplate = nullptr;
    SceneObject* soldier = nullptr;
    Status* status = nullptr;
    Animation* anim = nullptr;
    PatrolBehavior* patrol = nullptr;
    EnemyAIController* gun = nullptr;
};

}  // namespace enemytest
