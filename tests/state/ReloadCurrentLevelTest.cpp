/*
 * Runs the fader through its cycle of waiting, raising the listener volume and reloading the
 * active scene. The scene builders count the loads and create a new fader each time, so the cycle
 * repeats, and the tests advance simulated time to points on either side of each change.
 */
#include "state/ReloadCurrentLevel.h"

#include "LevelTestSupport.h"
#include "platform/core/Engine.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(ReloadCurrentLevel, WaitsFadesTheSoundInAndReloadsItsScene) {
    EngineStateGuard guard;
    TestWorld world;
    int loads = 0;
    // Set again by the scene builder on each load, so after a reload it points to the new fader
    // and not to the destroyed one.
    ReloadCurrentLevel* fader = nullptr;
    world.engine().registerScene("Other", [](Scene&) {});
    world.engine().registerScene("Intro", [&](Scene& s) {
        ++loads;
        fader = &s.createObject("Fader").addComponent<ReloadCurrentLevel>();
    });
    ASSERT_TRUE(world.engine().loadSceneNow("Intro"));
    AudioListener::volume = 0;

    world.run(2.9f);  // secBeforeFade 3: nothing yet
    EXPECT_FALSE(fader->fadeIn);
    EXPECT_EQ(AudioListener::volume, 0.0f);

    // Now at 5.5 s: 3 s of waiting and 2.5 s of fading, so the volume is 2.5 / 5 = 0.5, give or
    // take a frame.
    world.run(0.1f + 2.5f);  // half of the 5 s fade
    EXPECT_TRUE(fader->fadeIn);
    EXPECT_NEAR(AudioListener::volume, 0.5f, 0.02f);
    EXPECT_EQ(loads, 1);

    // Now at 8.1 s, just past the 3 + 5 s cycle. The new fader is waiting again, but the volume
    // stays at 1 because it belongs to the listener and not to the scene.
    world.run(2.6f);  // the fade completes and the scene comes back, starting over
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Intro");
    EXPECT_NEAR(AudioListener::volume, 1.0f, 1e-5f);
    EXPECT_FALSE(fader->fadeIn);

    world.run(8.2f);  // and again
    EXPECT_EQ(loads, 3);
}

TEST(ReloadCurrentLevel, AZeroLengthFadeReloadsAtOnce) {
    EngineStateGuard guard;
    TestWorld world;
    int loads = 0;
    world.engine().registerScene("Intro", [&](Scene& s) {
        ++loads;
        auto& fader = s.createObject("Fader").addComponent<ReloadCurrentLevel>();
        fader.secBeforeFade = 0.1f;
        fader.fadeTime = 0;
    });
    ASSERT_TRUE(world.engine().loadSceneNow("Intro"));
    world.run(0.2f);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST(ReloadCurrentLevel, WithTheSoundSwitchedOffTheFadeKeepsItSilent) {
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
    SecurePrefs::SetString("MusicOn", "false", Global::PASSWORD);
    int loads = 0;
    world.engine().registerScene("Intro", [&](Scene& s) {
        ++loads;
        s.createObject("Fader").addComponent<ReloadCurrentLevel>();
    });
    ASSERT_TRUE(world.engine().loadSceneNow("Intro"));
    AudioListener::volume = 0;
    world.run(5.5f);  // half way through the fade
    EXPECT_EQ(AudioListener::volume, 0.0f);
    world.run(3);
    EXPECT_EQ(loads, 2);  // the cycle itself goes on
    EXPECT_EQ(AudioListener::volume, 0.0f);
}

}  // namespace
