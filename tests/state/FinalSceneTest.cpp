/*
 * Loads the final scene, touches it and expects the menu to follow with the large busy indicator
 * selected.
 */
#include "state/FinalScene.h"

#include "LevelTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(FinalScene, ATouchAnywhereGoesToTheMenu) {
    GlobalGuard guard;
    TestWorld world;
    world.engine().registerScene(
        "Final", [](Scene& s) { s.createObject("Picture").addComponent<FinalScene>(); });
    world.engine().registerScene("Menu", [](Scene&) {});
    ASSERT_TRUE(world.engine().loadSceneNow("Final"));
    auto& input = installScriptedInput(world.engine());

    // Idle frames come first: without a touch the scene has to stay.
    world.step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Final");
    // Five units from two edges, to show that the touch needs no particular target.
    input.click({Screen::width() - 5.0f, 5.0f});
    world.step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(BusyIndicator::size(), BusySize::Large);
}

}  // namespace
