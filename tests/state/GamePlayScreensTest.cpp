// The mission screens as content builds them, driven through their own buttons and clips.
#include "platform/app/Assets.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/kits/BarDisplay.h"
#include "platform/sdk/Ads.h"
#include "platform/store/TemporaryStore.h"
#include "state/GameOverController.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kContentDir = TORMEVIK_CONTENT_DIR;

// The art the build generated (the test target depends on it).
std::string artDir() {
    return TORMEVIK_ART_DIR;
}

// Matches the start of the error's file name, so a folder such as "anims/" covers all files under
// it. Errors in other content are left out and don't fail these tests.
bool isMine(const ContentError& e) {
    for (const char* f :
         {"ui/GameOn", "ui/GamePause", "ui/GameSucces", "ui/GameOver", "animators/", "anims/"}) {
        if (e.file.rfind(f, 0) == 0) return true;
    }
    return false;
}

class GamePlayScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameAssets(artDir()); }

    // Ends with the Mission scene loaded and one frame run, so each test starts with the HUD
    // already up. The templates are checked first because the scene builder dereferences them.
    void SetUp() override {
        VideoAds::reset();
        // Pausing is an ad opportunity, so no video may be ready when a test presses the pause
        // button.
        VideoAds::setReady(false);
        savedVolume = AudioListener::volume;
        Global::targetKill = 5;
        for (const ContentError& e : library.load())
            EXPECT_FALSE(isMine(e)) << e.text();
        for (const char* name : {"GameOn", "GamePause", "GameSucces", "GameOver"})
            ASSERT_NE(library.findTemplate(name), nullptr) << name;

        auto& e = world.engine();
        e.registerScene("Mission", [this](Scene& s) {
            SceneObject& canvas = s.createObject("UI");
            canvas.addComponent<ui::Canvas>();
            canvas.addComponent<ui::RectTransform>();
            SceneObject& gpObj = s.createObject("GamePlay");
            // The builder runs again on each load of Mission, so gp then points at the new
            // controller. A test that reloads the scene needs a Ref to follow the old one.
            gp = &gpObj.addComponent<GamePlay>();
            gp->gameOn = library.findTemplate("GameOn");
            gp->gamepause = library.findTemplate("GamePause");
            gp->gameSucess = library.findTemplate("GameSucces");
            gp->gameOver = library.findTemplate("GameOver");
            gp->parentObject = &canvas.transform();
            instantiate(*gp->gameOn, &canvas.transform());  // as level set-up puts it up
        });
        e.registerScene("GamePlay1", [](Scene&) {});
        e.registerScene("GamePlay2", [](Scene&) {});
        ASSERT_TRUE(e.loadSceneNow("Mission"));
        world.step();
    }
    // The volume, indicator, sleep setting and video state are static, so they outlive the world
    // and would reach the next test.
    void TearDown() override {
        AudioListener::volume = savedVolume;
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
        VideoAds::reset();
    }

    // Clicks the button component directly, without a pointer or hit test, so the path must name
    // the button object itself. A failed ASSERT leaves this helper, not the calling test.
    static void press(const std::string& path) {
        SceneObject* o = SceneObject::find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<ui::Button>(), nullptr) << path;
        o->getComponent<ui::Button>()->click();
    }
    static std::string text(const char* name) {
        SceneObject* o = SceneObject::find(name);
        return o && o->getComponent<ui::Text>() ? o->getComponent<ui::Text>()->text : "<none>";
    }

    ScopedSettingsStore settings;
    TestWorld world;
    ContentLibrary library{kContentDir};
    GamePlay* gp = nullptr;
    float savedVolume = 1;
};

TEST_F(GamePlayScreensTest, HudHealthBarFollowsHealth) {
    Global::playerHealth = 40;
    world.step(3);
    ASSERT_TRUE(gp->energyBar);
    auto* slider = gp->energyBar->getComponent<ui::Slider>();
    ASSERT_NE(slider, nullptr);
    // 40 out of a full 100 is 0.4 of the slider's range.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

// Uses the real clips, so the pause flag and the overlay change at different times: the flag drops
// on the frame after the press, while the HUD returns when the closing clip has run.
TEST_F(GamePlayScreensTest, PauseButtonAndResumeRoundTripThroughTheClosingClip) {
    press("GameOn(Clone)/btnPause");
    world.step();
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GamePause(Clone)");
    EXPECT_TRUE(Global::isPause);
    world.run(0.5f);  // opening clip done

    press("GamePause(Clone)/Pause/btnResume");
    world.step();
    EXPECT_FALSE(Global::isPause);
    world.run(0.4f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameOn(Clone)");
    EXPECT_EQ(SceneObject::find("GamePause(Clone)"), nullptr);
}

// Tells the stored setting apart from the current volume. A pause mutes the listener whatever the
// setting, so the buttons have to follow the MusicOn entry and not the volume.
TEST_F(GamePlayScreensTest, PauseScreensSoundButtonShowsTheSettingAndSwitchesIt) {
    auto pauseScreen = [this] {
        press("GameOn(Clone)/btnPause");
        world.run(0.5f);
    };
    auto resume = [this] {
        press("GamePause(Clone)/Pause/btnResume");
        world.run(0.5f);
    };
    // Reads the button's own active flag below the Pause panel, and gives false when the panel or
    // the button can't be found.
    auto shown = [](const char* button) {
        SceneObject* pause = SceneObject::find("GamePause(Clone)/Pause");
        Transform* t = pause ? pause->transform().find(button) : nullptr;
        return t && t->gameObject().activeSelf();
    };

    pauseScreen();
    EXPECT_TRUE(shown("btnSoundOn"));
    EXPECT_FALSE(shown("btnSoundOff"));
    // Each button shows the present state and switches to the opposite one: pressing btnSoundOn
    // turns the sound off.
    press("GamePause(Clone)/Pause/btnSoundOn");
    world.step();
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", "true", Global::PASSWORD), "false");
    EXPECT_FALSE(shown("btnSoundOn"));
    EXPECT_TRUE(shown("btnSoundOff"));
    resume();
    EXPECT_EQ(AudioListener::volume, 0.0f);  // the game stays silent

    pauseScreen();
    EXPECT_TRUE(shown("btnSoundOff"));  // the setting, though the pause mutes anyway
    press("GamePause(Clone)/Pause/btnSoundOff");
    EXPECT_EQ(AudioListener::volume, 1.0f);  // at once
    world.step();
    EXPECT_TRUE(shown("btnSoundOn"));
    resume();
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", "true", Global::PASSWORD), "true");
}

TEST_F(GamePlayScreensTest, SuccessScreenShowsThePricesAndNextLoadsTheNextLevel) {
    SecurePrefs::SetString("selectedLevel", "2", Global::PASSWORD);
    // SetUp has already loaded Mission with no level stored, so the scene is loaded again after
    // the write to get a controller that reads 2.
    ASSERT_TRUE(world.engine().loadSceneNow("Mission"));  // reads the level on creation
    world.step();
    Global::headShots = 2;
    Global::bodyshot = 1;
    Global::legShot = 3;
    Global::totalKill = 5;
    // The success screen opens 2 s after the win is noticed; 2.2 s leaves a margin for the frames
    // around it.
    world.run(2.2f);
    // Two head shots give 200, one body shot 70 and three leg shots 150. These add up to 420 of
    // the 1320 total, so the other 900 don't come from these three rows.
    EXPECT_EQ(text("hReward"), "200$");
    EXPECT_EQ(text("bReward"), "70$");
    EXPECT_EQ(text("lReward"), "150$");
    EXPECT_EQ(text("tDallor"), "1320");
    EXPECT_EQ(text("totalShotScore"), "1320");
    world.run(1.0f);

    press("GameSucces(Clone)/Reward/btnNext");
    world.run(0.45f);  // the panel's closing clip raises GameSuccessClose
    // Closing leaves no overlay at all, unlike resume, which puts the HUD back. The scene load
    // follows after a further wait.
    EXPECT_FALSE(gp->currnetMenu);
    world.run(0.6f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay2");  // level 3
    Global::headShots = Global::bodyshot = Global::legShot = 0;
}

// No result is forced beyond the flag: setting isGameOver is enough for the controller to bring up
// the screen about 2 s later.
TEST_F(GamePlayScreensTest, GameOverScreenRestartsTheMissionAndPaysForSharing) {
    Global::isGameOver = true;
    world.run(2.2f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameOver(Clone)");
    SceneObject* reward = SceneObject::find("GameOver(Clone)/Reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(reward->getComponent<GameOverController>(), nullptr);
    world.run(2.0f);  // the share offer is up

    press("GameOver(Clone)/Share/btnShare");
    // The settings store starts empty, so the 500 is the share bonus alone, and it is paid within
    // the press.
    EXPECT_EQ(SecurePrefs::GetInt("totalCoins", "0", Global::PASSWORD), 500);
    const Ref<GamePlay> before = gp;  // by handle: a new one may reuse the old one's memory
    press("GameOver(Clone)/Reward/btnGamOverRestart");
    EXPECT_TRUE(Global::restartLevel);
    world.run(1.0f);
    // The scene has the same name before and after, so the handles below are what prove that it
    // was reloaded.
    EXPECT_EQ(SceneManager::activeSceneName(), "Mission");
    EXPECT_FALSE(before);
    EXPECT_NE(findObjectOfType<GamePlay>(), nullptr);
}

}  // namespace
