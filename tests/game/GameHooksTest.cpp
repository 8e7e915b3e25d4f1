// The game's set-up connects what the lower subsystems report to the higher ones that act on
// it. This binary's main has installed the hooks already; the test takes them out first, so it
// sees what installGameHooks itself connects.
#include "combat/CombatHooks.h"
#include "game/GameHooks.h"
#include "platform/core/Time.h"
#include "platform/kits/FirstPerson.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

TEST(GameHooks, TheSetUpConnectsTheChosenGunThePlayerHitAndTheShotMedicalKit) {
    const int gun = Global::currentGun;
    const float health = Global::playerHealth, alpha = GamePlay::alphaHited,
                hitTime = GamePlay::hitedTime;
    TestWorld world;
    world.step(10);  // a clock that is not at zero, to tell the hit's time from the default
    WeaponHolder::missionGun = nullptr;
    combat_hooks::onPlayerHited = nullptr;
    combat_hooks::onMedicalKitFound = nullptr;

    // Unconnected, the reports reach no one.
    GamePlay::alphaHited = 0;
    Global::playerHealth = 50;
    combat_hooks::playerHited();
    combat_hooks::medicalKitFound();
    EXPECT_EQ(GamePlay::alphaHited, 0);
    EXPECT_EQ(Global::playerHealth, 50);

    installGameHooks();
    ASSERT_NE(WeaponHolder::missionGun, nullptr);
    for (int chosen : {4, 0}) {
        Global::currentGun = chosen;
        EXPECT_EQ(WeaponHolder::missionGun(), chosen);
    }
    combat_hooks::playerHited();
    EXPECT_EQ(GamePlay::alphaHited, 1);
    EXPECT_FLOAT_EQ(GamePlay::hitedTime, Time::time());
    combat_hooks::medicalKitFound();
    EXPECT_EQ(Global::playerHealth, 60);

    Global::currentGun = gun;
    Global::playerHealth = health;
    GamePlay::alphaHited = alpha;
    GamePlay::hitedTime = hitTime;
}
