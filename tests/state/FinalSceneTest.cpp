/*
 * Puts a FinalScene component in a bare scene beside an empty Menu scene, clicks through scripted
 * input and steps a few frames to see where the click leads. A second test checks that the
 * listener's volume on arrival follows the stored MusicOn entry. Each run creates its
 * EngineStateGuard before the world, so the guard is destroyed last.
 */
#include "state/FinalScene.h"

#include "LevelTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(FinalScene, ATouchAnywhereGoesToTheMenu) {
    EngineStateGuard guard;
    TestWorld world;
    world.engine().registerScene(
        "Final", [](Scene& s) { s.createObject("Picture").addComponent<FinalScene>(); });
    world.engine().registerScene("Menu", [](Scene&) {});
    ASSERT_TRUE(world.engine().loadSceneNow("Final"));
    auto& input = installScriptedInput(world.engine());

    world.step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Final");
    // A point 5 in from the right edge and 5 along the other axis: a touch area smaller than the
    // screen would miss it.
    input.click({Screen::width() - 5.0f, 5.0f});
    world.step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(BusyIndicator::size(), BusySize::Large);
}

// The picture's scene may fade the sound in: leaving half way must not carry that over.
TEST(FinalScene, LeavingGivesTheMenuTheSoundThePlayerChose) {
    struct Case {
        const char* musicOn;
        float volume;
    };
    for (const Case c : {Case{"true", 1.0f}, Case{"false", 0.0f}}) {
        SCOPED_TRACE(c.musicOn);
        EngineStateGuard guard;
        ScopedSettingsStore prefs;
        TestWorld world;
        SecurePrefs::SetString("MusicOn", c.musicOn, Global::PASSWORD);
        world.engine().registerScene(
            "Final", [](Scene& s) { s.createObject("Picture").addComponent<FinalScene>(); });
        world.engine().registerScene("Menu", [](Scene&) {});
        ASSERT_TRUE(world.engine().loadSceneNow("Final"));
        auto& input = installScriptedInput(world.engine());
        // 0.4 is neither expected value, so merely keeping the volume found on leaving would fail
        // both rows.
        AudioListener::volume = 0.4f;
        world.step(2);
        input.click({20.0f, 20.0f});
        world.step(3);
        EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
        EXPECT_EQ(AudioListener::volume, c.volume);
    }
}

}  // namespace
