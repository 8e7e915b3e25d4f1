/*
 * Drives scene changes through a test world: scenes are registered with a builder function, then
 * loaded at once by the engine or on request through SceneManager. A request takes effect only
 * when the frame ends, so the tests step the world before looking at the result. A refused request
 * leaves the current scene in place.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
int gSurvivor = 0;  // static state outlives scenes

struct Goodbye : Behaviour {
    void onDestroy() override { ++gSurvivor; }
};
}  // namespace

TEST(SceneManager, LoadsAtEndOfFrameByNameOrIndexAndStaticStateSurvives) {
    TestWorld world;
    // Being static, the counter could still hold a value from an earlier run in this process.
    gSurvivor = 0;
    world.engine().registerScene("GameLoader", [](Scene& s) { s.createObject("Loader"); });
    world.engine().registerScene("GamePlay1",
                                 [](Scene& s) { s.createObject("Hub").addComponent<Goodbye>(); });
    ASSERT_TRUE(world.engine().loadSceneNow("GameLoader"));
    EXPECT_EQ(SceneManager::activeSceneName(), "GameLoader");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);

    EXPECT_TRUE(SceneManager::loadScene("GamePlay1"));
    EXPECT_NE(SceneObject::find("Loader"), nullptr);  // not before the frame ends
    world.step();
    EXPECT_EQ(SceneObject::find("Loader"), nullptr);
    EXPECT_NE(SceneObject::find("Hub"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);

    EXPECT_TRUE(SceneManager::loadScene(1));  // reload by index
    world.step();
    // Reloading destroyed the first Hub, which counted once; the new Hub is still alive.
    EXPECT_EQ(gSurvivor, 1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST(SceneManager, UnknownSceneIsRefusedAndTheCurrentOneKept) {
    TestWorld world;
    world.engine().registerScene("Menu", [](Scene& s) { s.createObject("MenuRoot"); });
    world.engine().loadSceneNow("Menu");
    EXPECT_FALSE(SceneManager::loadScene("../Menu"));
    EXPECT_FALSE(SceneManager::loadScene(7));
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(Log::lines().front(), "error: scene '../Menu' is not in the build list");
}
