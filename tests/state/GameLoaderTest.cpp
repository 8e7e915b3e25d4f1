/*
 * Stores a level, loads a scene that holds a GameLoader and runs the clock in slices to see when
 * it moves on and to which mission scene. Each row gets its own guard, settings store and world,
 * so a stored level can't reach the next row.
 */
#include "state/GameLoader.h"

#include "LevelTestSupport.h"
#include "platform/core/Engine.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The loading scene and the two mission scenes; returns after the loader has been created.
void buildGame(TestWorld& world) {
    world.engine().registerScene(
        "GameLoader", [](Scene& s) { s.createObject("Loader").addComponent<GameLoader>(); });
    world.engine().registerScene("GamePlay1", [](Scene&) {});
    world.engine().registerScene("GamePlay2", [](Scene&) {});
    ASSERT_TRUE(world.engine().loadSceneNow("GameLoader"));
}

TEST(GameLoader, ForwardsToTheSceneOfTheStoredLevelAfterTheBusyWait) {
    struct Case {
        const char* stored;
        const char* scene;
    };
    for (Case c : {Case{"3", "GamePlay2"}, Case{"10", "GamePlay2"}, Case{"9", "GamePlay1"},
                   Case{nullptr, "GamePlay1"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        EngineStateGuard guard;
        ScopedSettingsStore prefs;
        TestWorld world;
        // The last row stores nothing, which must lead to the same scene as level 9.
        if (c.stored) SecurePrefs::SetString("selectedLevel", c.stored, Global::PASSWORD);
        buildGame(world);
        EXPECT_EQ(Screen::sleepTimeout(), Screen::SleepTimeout::NeverSleep);

        world.run(0.2f);  // the load has begun: indicator up, still here
        EXPECT_TRUE(BusyIndicator::isShowing());
        EXPECT_EQ(BusyIndicator::size(), BusySize::Small);
        // 0.2 s + 0.3 s is 0.5 s, still short of the 0.6 s wait; the next slice takes it to 0.7 s.
        world.run(0.3f);
        EXPECT_EQ(SceneManager::activeSceneName(), "GameLoader");
        world.run(0.2f);  // 0.1 s + 0.5 s have passed
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
    }
}

}  // namespace
