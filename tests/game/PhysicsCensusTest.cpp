// What the physics world carries a few seconds into the tenth mission, the heaviest: no enemy
// round in Bullet's broadphase (they find their hits by casting), and every soldier standing
// his ground held still (kinematic) or asleep rather than re-paired against his footing every
// step. Soldiers on their route, and dead ones falling, are bodies and are left out.
#include "combat/Status.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "game/ShippedContent.h"
#include "menus/ManuManger.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/LevelTestSupport.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PhysicsCensus : public ShippedContentSuite<> {
protected:
    void SetUp() override { registerShippedScenes(*library, world.engine()); }

    // Level 10 through its briefing's start, as a player begins it.
    bool startTenthMission() {
        SecurePrefs::SetString("selectedLevel", "10", Global::PASSWORD);
        if (!library->loadScene(world.engine(), "GamePlay2")) return false;
        world.step();
        SceneObject* holder = SceneObject::find("MenuManger");
        auto* manager = holder ? holder->getComponent<ManuManger>() : nullptr;
        if (!manager || !manager->levelhandlerScript) return false;
        manager->gamePlayActive();
        world.step(3);
        return true;
    }

    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
};

TEST_F(PhysicsCensus, TenthMissionKeepsRoundsOutOfTheBroadphaseAndStandingSoldiersStill) {
    ASSERT_TRUE(startTenthMission());
    PhysicsWorld& physics = PhysicsWorld::of(world.scene());
    const float start = Time::time();
    int roundsSeen = 0;
    // Every frame of the first six seconds: the soldiers open fire a second or two in.
    while (Time::time() < start + 6) {
        world.step();
        for (const auto& o : world.scene().objects()) {
            if (o->destroyPending() || o->name() != "EnemyBullet(Clone)") continue;
            ++roundsSeen;
            EXPECT_FALSE(physics.inBroadphase(*o)) << "a round at t=" << Time::time();
        }
    }
    EXPECT_GT(roundsSeen, 0) << "the soldiers fire within six seconds";

    int standing = 0;
    for (const auto& o : world.scene().objects()) {
        auto* ai = o->getComponent<EnemyAIController>();
        if (!ai || o->destroyPending() || !o->activeInHierarchy()) continue;
        const Status* status = o->getComponent<Status>();
        if (status && status->hp < 1) continue;
        if (ai->patrolBehavior && ai->patrolBehavior->enabled()) continue;
        auto* body = o->getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << o->name();
        ++standing;
        EXPECT_TRUE(body->isKinematic || body->isSleeping()) << o->name() << " stands awake";
    }
    EXPECT_GT(standing, 0) << "the level has soldiers holding their ground";
}

}  // namespace
