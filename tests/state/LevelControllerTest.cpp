/*
 * Stores a level as text, loads a scene holding a LevelController, and checks which level it read
 * and which scene it moved to. Level 1 goes to gameplay1, the tested levels 2 and 25 go to
 * gameplay2, and the tested numbers outside 1 to 25 leave the router where it is. Each case gets
 * its own store and world, so no level carries over.
 */
#include "state/LevelController.h"

#include "LevelTestSupport.h"
#include "platform/core/Engine.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LevelController, RoutesByTheStoredLevel) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* scene;   // where the router goes; "Start" when it stays
        int level;
    };
    // Text that is not wholly a number counts as level 1, so 3x gives 1 and not 3, while 0 and 26
    // are kept as read.
    const Case cases[] = {
        {nullptr, "gameplay1", 1}, {"1", "gameplay1", 1},   {"2", "gameplay2", 2},
        {"25", "gameplay2", 25},   {"26", "Start", 26},     {"0", "Start", 0},
        {"-4", "Start", -4},       {"abc", "gameplay1", 1}, {"3x", "gameplay1", 1},
        {"", "gameplay1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        ScopedSettingsStore prefs;
        TestWorld world;
        LevelController* router = nullptr;
        world.engine().registerScene("Start", [&](Scene& s) {
            router = &s.createObject("Router").addComponent<LevelController>();
        });
        world.engine().registerScene("gameplay1", [](Scene&) {});
        world.engine().registerScene("gameplay2", [](Scene&) {});
        if (c.stored) SecurePrefs::SetString("selectedLevel", c.stored, Global::PASSWORD);
        ASSERT_TRUE(world.engine().loadSceneNow("Start"));
        ASSERT_NE(router, nullptr);
        EXPECT_EQ(router->selectedLevel, c.level);
        world.step();
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
    }
}

}  // namespace
