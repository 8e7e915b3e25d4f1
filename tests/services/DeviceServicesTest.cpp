// The sound switch, the screenshot key and the expansion-file screen, each with the platform
// twin it talks to: the settings store on disk, the offscreen renderer, the expansion-file
// downloader imitating each kind of device.
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderWorld.h"
#include "platform/sdk/ExpansionFiles.h"
#include "platform/store/TemporaryStore.h"
#include "platform/render/RenderTestUtil.h"
#include "menus/MainMenu.h"
#include "menus/ManuManger.h"
#include "platform/sdk/Analytics.h"
#include "services/DownloadObbExample.h"
#include "services/SoundController.h"
#include "services/TakingScreenShort.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An open error is recorded as a failure but does not stop the test; the caller still receives
// whatever store came back.
std::unique_ptr<SettingsStore> openStore(const fs::path& folder) {
    SettingsStore::OpenResult r = SettingsStore::openFolder(folder);
    EXPECT_TRUE(r.error.empty()) << r.error;
    return std::move(r.store);
}

// Matches any part of a line, so callers include the colon after a number: "screenshot 1" would
// also be found in "screenshot 10:".
bool logged(const std::string& text) {
    for (const std::string& l : Log::lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Volume is static and shared by all tests. The member initialiser captures it on construction and
// the destructor restores it, even when an assertion leaves the test early.
struct VolumeGuard {
    float volume = AudioListener::volume;
    ~VolumeGuard() { AudioListener::volume = volume; }
};

}  // namespace

TEST(SoundSwitch, MutesAtOnceAndTheChoiceSurvivesARestart) {
    VolumeGuard guard;
    // Declared outside the blocks because it plays the device's disk: each block is one run of the
    // game with its own world and a store reopened from this folder.
    TemporaryFolder data;
    {
        TestWorld world;
        ScopedSettingsStore settings(openStore(data.path()));
        SceneObject& cam = world.spawn("Camera");
        auto& ears = cam.addComponent<AudioListener>();
        auto& sound = world.spawn("Sound").addComponent<SoundController>();
        // With a listener set, stopping disables it as well as zeroing the volume.
        sound.audio = &ears;
        world.step();

        sound.audioStop();
        EXPECT_EQ(AudioListener::volume, 0.0f);
        EXPECT_FALSE(ears.enabled());
        // The choice must already be on disk when audioStop returns, since the next block reads it
        // from there.
        EXPECT_FALSE(settings.store().hasUnsavedChanges());
    }
    {
        // The next start: the menu manager, first to run in a mission scene, reads the choice.
        TestWorld world;
        // Set to the opposite of the stored choice, so the 0 below can only come from the manager
        // reading it. There is no step in between: the manager applies it as soon as it is added.
        AudioListener::volume = 1;
        ScopedSettingsStore settings(openStore(data.path()));
        world.spawn("MenuManger").addComponent<ManuManger>();
        EXPECT_EQ(AudioListener::volume, 0.0f);

        auto& sound = world.spawn("Sound").addComponent<SoundController>();
        sound.audioPlay();  // no listener set: the volume alone brings the sound back
        EXPECT_EQ(AudioListener::volume, 1.0f);
    }
    TestWorld world;
    ScopedSettingsStore settings(openStore(data.path()));
    AudioListener::volume = 0;
    world.spawn("MenuManger").addComponent<ManuManger>();
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST(SoundSwitch, TheMainMenusOwnSwitchTakesOverWithOnePress) {
    // The menu's switch turns the sound off only from the exact stored text "true": what the
    // settings switch stores decides whether the next press there does anything.
    VolumeGuard guard;
    ScopedSettingsStore settings;
    TestWorld world;
    auto& sound = world.spawn("Sound").addComponent<SoundController>();
    auto& menu = world.spawn("MainMenu").addComponent<MainMenu>();
    // Leaves the exact text "true" in the store, so a single menu press switches to "false" and
    // volume 0. After audioStop the text is something else, so a single press switches back on.
    sound.audioPlay();
    menu.ButtonClicked("btnSoundOnOff");
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", "true", Global::PASSWORD), "false");
    sound.audioStop();
    menu.ButtonClicked("btnSoundOnOff");
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", "true", Global::PASSWORD), "true");
    // Recorded analytics are static and would otherwise carry over into later tests.
    Analytics::clearRecorded();
}

namespace {

class ScreenShotTest : public ::testing::Test {
protected:
    void SetUp() override { input = &installScriptedInput(world.engine()); }
    // The key goes down now and up one frame later. Stepping two frames covers both, so the next
    // call counts as a new press.
    void pressC() {
        input->press(KeyCode::C).release(KeyCode::C, 1);
        world.step(2);
    }
    TemporaryFolder data;
    TestWorld world;  // first: the store below belongs to the world's context
    // Initialised after data, whose path it opens, and destroyed before the world whose context it
    // belongs to. Reordering these members breaks one or the other.
    ScopedSettingsStore settings{openStore(data.path())};
    ScriptedInput* input = nullptr;
};

}  // namespace

TEST_F(ScreenShotTest, EachPressTakesTheNextNumberAndKeepsItForTheNextStart) {
    // Stored before the component exists, as an earlier run would have left it. The three presses
    // below then use 7, 8 and 9.
    Settings::store().setInt("ImageNumber", 7);
    world.spawn("ScreenShot").addComponent<TakingScreenShort>();
    world.step();
    const fs::path folder = data.path() / "ScreenShot";
    EXPECT_EQ(TakingScreenShort::screenshotPath(7), folder / "ScreenShot7.png");

    pressC();
    input->press(KeyCode::C, 0);  // held: one picture, not one a frame
    world.step(5);
    input->release(KeyCode::C);
    world.step();
    pressC();
    EXPECT_TRUE(logged("screenshot 7: " + (folder / "ScreenShot7.png").string()));
    EXPECT_TRUE(logged("screenshot 8: " + (folder / "ScreenShot8.png").string()));
    EXPECT_TRUE(logged("screenshot 9: " + (folder / "ScreenShot9.png").string()));
    EXPECT_FALSE(logged("screenshot 10:"));
    // Opens a second store on the same folder to read what reached the disk: 7 plus three pictures
    // is 10. The default of -1 would reveal a missing entry.
    EXPECT_EQ(openStore(data.path())->getInt("ImageNumber", -1), 10);
}

TEST_F(ScreenShotTest, ThePictureIsFourTimesTheScreen) {
    rtest::GlContext ctx(160, 90);
    SKIP_WITHOUT_GL(ctx);
    // Uses the drawable size rather than 160 by 90, because the two can differ on high-density
    // displays. The expected picture size below is taken from the same source.
    Screen::setSize(ctx.window->drawableWidth(), ctx.window->drawableHeight());
    Renderer::setCurrent(ctx.renderer.get());
    world.spawn("Camera").addComponent<Camera>();
    world.spawn("ScreenShot").addComponent<TakingScreenShort>();
    world.step();
    // Written out instead of calling pressC because each step here has to be followed by the
    // renderer's endFrame.
    input->press(KeyCode::C).release(KeyCode::C, 1);
    world.step();
    ctx.renderer->endFrame();
    world.step();
    ctx.renderer->endFrame();
    // The context is local and dies before the fixture's world, so the current renderer is cleared
    // while it still exists.
    Renderer::setCurrent(nullptr);

    const fs::path file = data.path() / "ScreenShot" / "ScreenShot0.png";
    ASSERT_TRUE(fs::exists(file));
    const Image shot = Image::loadPng(file.string());
    EXPECT_EQ(shot.width, 4 * ctx.window->drawableWidth());
    EXPECT_EQ(shot.height, 4 * ctx.window->drawableHeight());
    EXPECT_TRUE(logged("screenshot saved: " + file.string()));
}

namespace {

class ExpansionScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExpansionFiles::reset();
        Application::resetQuit();
        Screen::setSize(1280, 720);
        input = &installScriptedInput(world.engine());
        // Registered as a scene so that a test can load it again and get a fresh component for
        // each imitated device.
        world.engine().registerScene("Start", [](Scene& s) {
            s.createObject("Obb").addComponent<DownloadObbExample>();
        });
        // Left empty because the tests check only whether this scene became the active one.
        world.engine().registerScene("Menu", [](Scene&) {});
        ASSERT_TRUE(world.engine().loadSceneNow("Start"));
    }
    void TearDown() override {
        ExpansionFiles::reset();
        Application::resetQuit();
    }
    // Without storage the path keeps its default value. Package and version code must agree with
    // the file names built in put.
    ExpansionFiles::Device phone(bool storage) {
        ExpansionFiles::Device d;
        d.android = true;
        if (storage) d.storage = sdcard.path().string();
        d.package = "com.example.game";
        d.versionCode = 3;
        return d;
    }
    fs::path obbFolder() const { return sdcard.path() / "Android/obb/com.example.game"; }
    // Builds names as kind, version code, package and extension: "main" gives
    // main.3.com.example.game.obb. The temporary stream closes at the end of the statement, so the
    // file is complete before the screen looks for it.
    void put(const char* kind) {
        fs::create_directories(obbFolder());
        std::ofstream(obbFolder() / (std::string(kind) + ".3.com.example.game.obb")) << "data";
    }

    TemporaryFolder sdcard;
    TestWorld world;
    ScriptedInput* input = nullptr;
};

}  // namespace

TEST_F(ExpansionScreenTest, WhatTheScreenSaysOnEachDevice) {
    struct Case {
        const char* name;
        bool android, storage, mainFile, patchFile;
        std::vector<std::string> shown;
        bool loadsMenu;
    };
    // The desktop row has both files present, which shows that the platform check comes before the
    // file check. The last two rows differ in which file exists: the main file alone opens the
    // menu, the patch alone does not.
    const std::vector<Case> cases = {
        {"desktop", false, true, true, true,
         {"Use GooglePlayDownloader only on Android device!"}, false},
        {"no storage", true, false, false, false, {"External storage is not available!"}, false},
        {"no files yet", true, true, false, false,
         {"Main = ... NOT AVAILABLE", "Patch = ... NOT AVAILABLE", "Download Necessary Files?"},
         false},
        {"patch only", true, true, false, true,
         {"Main = ... NOT AVAILABLE", "Patch = .../patch.3.com.example.game.obb",
          "Download Necessary Files?"},
         false},
        {"main file there", true, true, true, false,
         {"Main = .../main.3.com.example.game.obb", "Patch = ... NOT AVAILABLE"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the previous row; otherwise the patch from "patch only" would still
        // be there for "main file there".
        fs::remove_all(sdcard.path() / "Android");
        if (c.mainFile) put("main");
        if (c.patchFile) put("patch");
        ExpansionFiles::Device d = phone(c.storage);
        d.android = c.android;
        // The device is set up before the scene loads, so the new component meets this row's
        // device from its first frame.
        ExpansionFiles::imitate(d);
        ASSERT_TRUE(world.engine().loadSceneNow("Start"));
        // The texts are read after the first frame because the main-file row leaves this scene
        // afterwards; the second step gives the menu time to become active.
        world.step();
        EXPECT_EQ(gui::textsShown(), c.shown);
        world.step();
        EXPECT_EQ(SceneManager::activeSceneName(), c.loadsMenu ? "Menu" : "Start");
        EXPECT_EQ(ExpansionFiles::fetchRequests(), 0);
        EXPECT_FALSE(Application::quitRequested());
    }
}

TEST_F(ExpansionScreenTest, TheDownloadButtonFetchesTheFileAndQuits) {
    ExpansionFiles::imitate(phone(true));
    // The card is empty, so this frame puts the download button on screen before the click.
    world.step();
    // The point is the centre of the button: 10 + 250 / 2 = 135 across and 100 + 100 / 2 = 150
    // down.
    input->click({135, 150});  // inside (10, 100, 250, 100)
    world.step(3);
    EXPECT_EQ(ExpansionFiles::fetchRequests(), 1);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
}
