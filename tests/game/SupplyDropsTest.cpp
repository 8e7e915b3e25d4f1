// Supply drops in the shipped missions: the medical kit comes down on its parachute onto the
// gunner and heals him on contact; fuel crates splash down in the sea, lose their parachute and
// float where they landed.
#include "game/ShippedContent.h"
#include "menus/ManuManger.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Water.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/LevelTestSupport.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Plays a shipped ground mission until its supply drops have come down. Each case names a level,
// the scene that hosts it and the number of fuel crates to expect. The fixture registers the
// suite's shared library with the test's own engine, and start() selects the level, loads the
// scene and begins play. The test then advances the world in half-second runs until the kit is
// gone, and compares each crate's height with the sea's.
struct DropCase {
    int level;
    const char* scene;
    int fuelCrates;
};

class SupplyDrops : public ShippedContentSuite<::testing::TestWithParam<DropCase>> {
protected:

    void SetUp() override { registerShippedScenes(*library, world.engine()); }
    // The level is stored before the scene loads, because one scene serves several levels:
    // GamePlay1 is both 2 and 9 here. A missing scene or menu manager gives false, which stops the
    // test at its first assertion.
    bool start(int level, const char* scene) {
        SecurePrefs::SetString("selectedLevel", std::to_string(level), Global::PASSWORD);
        if (!library->loadScene(world.engine(), scene)) return false;
        world.step();
        SceneObject* holder = SceneObject::find("MenuManger");
        if (!holder) return false;
        holder->getComponent<ManuManger>()->gamePlayActive();
        world.step(3);
        return true;
    }

    // Members are destroyed in reverse order, so the world goes first, then the settings store,
    // and the state guard last.
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
};

TEST_P(SupplyDrops, TheKitHealsTheGunnerItLandsOnAndFuelFloatsAtSea) {
    const DropCase c = GetParam();
    ASSERT_TRUE(start(c.level, c.scene));
    // Level 9 looks for SupplyKit_L9, SupplyFuel_L9_1 and SupplyFuel_L9_2; crate numbers start at
    // 1.
    const std::string prefix = "_L" + std::to_string(c.level);
    Ref<SceneObject> kit = SceneObject::find("SupplyKit" + prefix);
    ASSERT_TRUE(kit) << "no medical kit on its way";
    std::vector<Ref<SceneObject>> fuel;
    for (int i = 1; i <= c.fuelCrates; ++i) {
        fuel.emplace_back(SceneObject::find("SupplyFuel" + prefix + "_" + std::to_string(i)));
        ASSERT_TRUE(fuel.back());
    }
    // The enemy keeps shooting; only the kit may change the health from here on.
    Global::playerHealthDecRatio = 0;
    // From 50 to the expected 60, the kit must add exactly 10, and do so once.
    Global::playerHealth = 50;

    float t = 0;
    // The loop relies on the reference turning false once the kit is destroyed. Passing the check
    // on t means surviving at least 31 half-second runs.
    while (kit && t < 40) {
        world.run(0.5f);
        t += 0.5f;
    }
    EXPECT_FALSE(kit) << "still not collected after 40 s";
    EXPECT_GT(t, 15) << "a drop, not a fall";
    EXPECT_FLOAT_EQ(Global::playerHealth, 60);

    world.run(5);
    const SceneObject* sea = SceneObject::find("WaterBody");
    ASSERT_NE(sea, nullptr);
    // Level 2 has no crates, so for it this loop does nothing.
    for (const Ref<SceneObject>& crate : fuel) {
        ASSERT_TRUE(crate);
        SCOPED_TRACE(crate->name());
        EXPECT_EQ(crate->getComponent<Rigidbody>(), nullptr) << "still falling";
        EXPECT_EQ(crate->transform().find("Parachute"), nullptr);
        EXPECT_NEAR(crate->transform().position().y, sea->transform().position().y, 1.5f);
        // The height is sampled twice, 2 s apart, so a crate that bobs or sinks fails.
        const float y = crate->transform().position().y;
        world.run(2);
        EXPECT_FLOAT_EQ(crate->transform().position().y, y) << "floats where it landed";
    }
}

INSTANTIATE_TEST_SUITE_P(GroundMissions, SupplyDrops,
                         ::testing::Values(DropCase{2, "GamePlay1", 0}, DropCase{9, "GamePlay1", 2},
                                           DropCase{3, "GamePlay2", 1},
                                           DropCase{10, "GamePlay2", 2}),
                         [](const ::testing::TestParamInfo<DropCase>& p) {
                             return "Level" + std::to_string(p.param.level);
                         });

}  // namespace
