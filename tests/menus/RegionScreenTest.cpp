// The region screen as content builds it, driven through its own buttons and the back key.
#include "menus/LevelSelection.h"
#include "menus/SceneLevelHandler.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Browser.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the region screen through button clicks and scripted Escape presses, then checks the
// active scene, the dialogs, the ad counters and the stored turn. SetUp loads the content and
// registers its scenes plus three empty region scenes. open() stores the player's progress before
// it loads "Menu", and the tests then click objects found by path and step the world so that the
// effects land. Ads, browser, input and quit state are reached through static calls and outlast a
// test, so they are reset around each one. The last test builds its own small world without any
// content.
const std::string kContentDir = TORMEVIK_CONTENT_DIR;

// rfind with start position 0 can match only at the front, so this is a prefix test: an error in
// "scenes/Menu..." or "ui/ExitDailog..." fails these tests, and errors in other content do not.
bool isMine(const ContentError& e) {
    return e.file.rfind("scenes/Menu", 0) == 0 || e.file.rfind("ui/ExitDailog", 0) == 0;
}

class RegionScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    // A failed ASSERT here ends the set-up and keeps the test body from running, so the tests can
    // rely on the "Menu" scene and the dialog template being there.
    void SetUp() override {
        MobileAds::reset();
        VideoAds::reset();
        VideoAds::setReady(false);
        Browser::reset();
        // The exit dialog's more-games button opens this link, and the back key test expects to
        // find it among the opened ones.
        Browser::allow(Global::MoreappsLink);
        Input::state().reset();
        for (const ContentError& e : library.load())
            EXPECT_FALSE(isMine(e)) << e.text();
        ASSERT_TRUE(library.sceneReady("Menu"));
        ASSERT_NE(library.findTemplate("ExitDailog"), nullptr);
        library.registerScenes(world.engine());
        // The region buttons load these names in lower case. The scenes can stay empty because the
        // tests read no more than the name of the active scene.
        for (const char* region : {"gameplay1", "gameplay2", "gameplay3"})
            world.engine().registerScene(region, [](Scene&) {});
    }
    // Undoes what a click can leave behind: a region button shows the busy indicator and turns
    // screen sleep off, and "btnYes" leaves a quit request that a later test would read as its
    // own.
    void TearDown() override {
        Input::state().reset();
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
        Application::resetQuit();
        MobileAds::reset();
        VideoAds::reset();
        Browser::reset();
    }

    // Opens the screen with this progress stored.
    SceneLevelHandler& open(int missionUnlock, int selectedLevel) {
        // Both values go in as text under the game's password and before the scene loads, since
        // the handler takes its progress from the store. open(9, 8) stores "9" and "8". Calling
        // open() again in one test loads the screen afresh with new progress.
        SecurePrefs::SetString("MissionUnlock", std::to_string(missionUnlock), Global::PASSWORD);
        SecurePrefs::SetString("selectedLevel", std::to_string(selectedLevel), Global::PASSWORD);
        EXPECT_TRUE(world.engine().loadSceneNow("Menu"));
        world.step();
        SceneObject* screen = SceneObject::find("MainScreen");
        EXPECT_NE(screen, nullptr);
        auto* handler = screen ? screen->getComponent<SceneLevelHandler>() : nullptr;
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // Clicks the component directly without asking whether it is interactable or covered by a
    // dialog. A region pressed behind the exit dialog therefore still reaches the screen's code,
    // which has to refuse it itself. A failed ASSERT leaves just this helper; the calling test
    // goes on.
    static void press(const std::string& path) {
        SceneObject* o = SceneObject::find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<ui::Button>(), nullptr) << path;
        o->getComponent<ui::Button>()->click();
    }
    static std::string text(const char* path) {
        SceneObject* o = SceneObject::find(path);
        return o && o->getComponent<ui::Text>() ? o->getComponent<ui::Text>()->text : "<none>";
    }
    // A missing object and a hidden one both give false, so a mistyped path would satisfy an
    // EXPECT_FALSE. Keep a check that expects true for each path used here.
    static bool showing(const char* path) {
        SceneObject* o = SceneObject::find(path);
        return o && o->activeInHierarchy();
    }
    // The two frames let both the press and its release take effect, so the next call counts as a
    // new key press.
    void backKey() {
        input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
        world.step(2);
    }
    // Dialogs already marked for destruction are left out, because a destroyed object can still be
    // in the scene's list until the frame ends.
    static int exitDialogs() {
        int n = 0;
        for (const auto& o : SceneManager::activeScene().objects())
            n += o->name() == "ExitDailog(Clone)" && !o->destroyPending();
        return n;
    }

    ScopedSettingsStore settings;
    TestWorld world;
    // Initialised from the world's engine, so it must stay declared after the world.
    ScriptedInput& input = installScriptedInput(world.engine());
    ContentLibrary library{kContentDir};
};

constexpr const char* kDialog = "UI/RegionLockDailog";
constexpr const char* kHeading = "UI/RegionLockDailog/Panel/Headingtex";
constexpr const char* kLine2 = "UI/RegionLockDailog/Panel/line2";
constexpr const char* kLine3 = "UI/RegionLockDailog/Panel/line3";
constexpr const char* kLine4 = "UI/RegionLockDailog/Panel/line4";

// Each case opens the screen with its own progress, presses one region button and expects either a
// scene load or the dialog with its four texts.
TEST_F(RegionScreenTest, RegionButtonsLoadTheirSceneOrExplainWhyNot) {
    struct Case {
        int unlock, selected;
        const char* button;
        const char* scene;    // loaded, or null: the dialog opens
        const char* heading;  // the dialog's texts
        const char* line2;
        const char* line3;
        const char* line4;
    };
    // Compared character for character with the dialog, so the leading space, the double space and
    // the spelling all count.
    const char* locked[] = {" REGIN LOCKED", "Complete Previous Region First", "OR",
                            "Unlock Now Price  $20000"};
    const char* complete[] = {"REGION COMPLETE", "", "Move to Next Region", ""};
    // The array is taken by reference with its size, so a text list without exactly four entries
    // does not compile. The null scene is what marks a dialog case in the loop below.
    auto dialog = [](int unlock, int selected, const char* button, const char*(&t)[4]) {
        return Case{unlock, selected, button, nullptr, t[0], t[1], t[2], t[3]};
    };
    auto load = [](int unlock, int selected, const char* button, const char* scene) {
        return Case{unlock, selected, button, scene, "", "", "", ""};
    };
    // The pairs show which value decides. With 9 unlocked, region 1 loads at selected level 8 and
    // reports completion at 9; region 2 does the same at 18 and 19. With level 9 selected, region
    // 3 is locked at unlock 2 and loads at unlock 3.
    const Case cases[] = {
        load(1, 1, "Mission1btn", "gameplay1"),
        load(9, 8, "Mission1btn", "gameplay1"),
        dialog(9, 9, "Mission1btn", complete),
        dialog(1, 1, "Mission2btn", locked),
        load(2, 2, "Mission2btn", "gameplay2"),
        load(19, 18, "Mission2btn", "gameplay2"),
        dialog(19, 19, "Mission2btn", complete),
        dialog(2, 9, "Mission3btn", locked),
        load(3, 9, "Mission3btn", "gameplay3"),
        load(30, 40, "Mission3btn", "gameplay3"),  // the last region never reports completion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " unlock " + std::to_string(c.unlock) + " level " +
                     std::to_string(c.selected));
        open(c.unlock, c.selected);
        EXPECT_FALSE(showing(kDialog));
        press(std::string("UI/") + c.button);
        if (c.scene) {
            // Checked before the frame runs: the click itself shows the indicator and keeps the
            // screen awake, while the scene changes in the step that follows.
            EXPECT_TRUE(BusyIndicator::isShowing());
            EXPECT_EQ(BusyIndicator::size(), BusySize::Large);
            EXPECT_EQ(Screen::sleepTimeout(), Screen::SleepTimeout::NeverSleep);
            world.step();
            EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        } else {
            world.step();
            EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
            EXPECT_TRUE(showing(kDialog));
            EXPECT_EQ(text(kHeading), c.heading);
            EXPECT_EQ(text(kLine2), c.line2);
            EXPECT_EQ(text(kLine3), c.line3);
            EXPECT_EQ(text(kLine4), c.line4);
            press("UI/RegionLockDailog/Panel/btnReDailogBack");
            world.step();
            EXPECT_FALSE(showing(kDialog));
        }
        // Cleared between cases so that the next load case sees the indicator and sleep setting
        // made by its own click.
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
    }
}

// Lock2 goes at unlock 2 and Lock3 at unlock 3, and both stay off for a later value such as 12.
TEST_F(RegionScreenTest, LocksOpenWithTheUnlockedMissions) {
    struct Case {
        int unlock;
        bool lock2, lock3;
    } cases[] = {{1, true, true}, {2, false, true}, {3, false, false}, {12, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlock);
        SceneLevelHandler& handler = open(c.unlock, 1);
        EXPECT_EQ(handler.missionUnlock, c.unlock);
        EXPECT_EQ(showing("UI/Mission2btn/Lock2"), c.lock2);
        EXPECT_EQ(showing("UI/Mission3btn/Lock3"), c.lock3);
        EXPECT_TRUE(showing("UI/Mission2btn"));  // a locked region still explains itself
    }
}

// The region map names the missions each region plays, in a game of as many missions as the
// mission grid has buttons: region 1 plays those below 9, region 2 those from 9 below 19, and
// region 3 whatever mission is next.
TEST_F(RegionScreenTest, RegionLabelsNameTheGamesOwnMissions) {
    const SceneObject* menu = library.findTemplate("MainMenu");
    ASSERT_NE(menu, nullptr);
    int missions = 0;
    // Walks the template with an explicit stack. It follows child transforms, so hidden panels are
    // counted too, and the visiting order does not matter for a count.
    std::vector<const Transform*> todo{&menu->transform()};
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        missions += t->gameObject().name().rfind("btnMission", 0) == 0;
        for (std::size_t i = 0; i < t->childCount(); ++i)
            todo.push_back(t->child(i));
    }
    // With fewer than nine buttons the label of region 2 would run backwards, for instance
    // "Missions 9 - 7".
    ASSERT_GE(missions, 9);
    open(1, 1);
    // Looks through hidden children as well and returns a distinct text for a missing button and
    // for a missing label, so a failure tells which one it was.
    const auto label = [](const char* region) {
        SceneObject* button = SceneObject::find(std::string("UI/") + region);
        if (!button) return std::string("<no ") + region + ">";
        for (auto* text : button->getComponentsInChildren<ui::Text>(true))
            if (text->gameObject().name() == "Missions") return text->text;
        return std::string("<no label>");
    };
    // Region 2 ends at 18 or at the last mission if that comes first: 12 buttons give "Missions 9
    // - 12", 30 give "Missions 9 - 18".
    const std::string last = std::to_string(std::min(missions, 18));
    EXPECT_EQ(label("Mission1btn"), "Missions 1 - 8");
    EXPECT_EQ(label("Mission2btn"), "Missions 9 - " + last);
    EXPECT_EQ(label("Mission3btn"), "Missions 1 - " + std::to_string(missions));
}

TEST_F(RegionScreenTest, BackKeyOpensOneExitDialogThatBlocksTheRegionsUntilNo) {
    SceneLevelHandler& handler = open(3, 1);
    backKey();
    EXPECT_TRUE(handler.Exitdailog);
    EXPECT_EQ(exitDialogs(), 1);
    ASSERT_TRUE(handler.ExitClone);
    EXPECT_EQ(handler.ExitClone->transform().parent(), handler.parentObject.get());

    backKey();
    EXPECT_EQ(exitDialogs(), 1);  // one dialog at a time

    // Unlock 3 and level 1 would let each of these buttons load its scene, so staying on "Menu"
    // shows that the open dialog holds them back.
    for (const char* region : {"Mission1btn", "Mission2btn", "Mission3btn"}) {
        press(std::string("UI/") + region);
        world.step();
        EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << region;
        EXPECT_FALSE(BusyIndicator::isShowing()) << region;
    }

    press("UI/ExitDailog(Clone)/Panel/btnMoreGames");
    EXPECT_EQ(Browser::opened(), std::vector<std::string>{Global::MoreappsLink});
    EXPECT_EQ(exitDialogs(), 1);

    press("UI/ExitDailog(Clone)/Panel/btnNo");
    world.step();
    EXPECT_FALSE(handler.Exitdailog);
    EXPECT_EQ(exitDialogs(), 0);
    EXPECT_FALSE(Application::quitRequested());

    // The same button that was held back now loads its scene, so "btnNo" has to lift the block as
    // well as remove the dialog.
    press("UI/Mission1btn");
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "gameplay1");
}

// "btnNo" must clear both the dialog and the Exitdailog flag; a flag left set would keep the
// second Escape from opening a new dialog.
TEST_F(RegionScreenTest, ExitDialogReopensAfterNoAndYesQuits) {
    SceneLevelHandler& handler = open(1, 1);
    backKey();
    press("UI/ExitDailog(Clone)/Panel/btnNo");
    world.step();
    backKey();
    EXPECT_TRUE(handler.Exitdailog);
    EXPECT_EQ(exitDialogs(), 1);
    press("UI/ExitDailog(Clone)/Panel/btnYes");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(RegionScreenTest, UnknownOrEmptyNamesDoNothing) {
    SceneLevelHandler& handler = open(3, 1);
    // Each name goes to both handlers. "btnYes " with its trailing space shows that names are
    // matched exactly, since "btnYes" would request a quit.
    for (const char* name : {"", "Mission4btn", "btnYes "}) {
        handler.MissionSelect(name);
        handler.ExitMenuClick(name);
    }
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_FALSE(showing(kDialog));
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(BusyIndicator::isShowing());
}

// The back key's ad comes 0.5 to 1.5 s later; which network goes first alternates by turn.
TEST_F(RegionScreenTest, ExitInterstitialAlternatesNetworksAndCountsOnlyShownAds) {
    // An odd turn tries the interstitial first and an even turn the video; if that one is not
    // ready the other is shown. Either ad moves the turn on by one, so turn 2 with just an
    // interstitial goes to 3, while turn 6 with neither stays 6.
    struct Case {
        int turn;
        bool interstitialReady, videoReady;
        bool interstitialShown, videoShown;
        int turnAfter;
    } cases[] = {
        {1, true, true, true, false, 2},  {1, false, true, false, true, 2},
        {1, true, false, true, false, 2}, {1, false, false, false, false, 1},
        {2, true, true, false, true, 3},  {2, true, false, true, false, 3},
        {4, false, true, false, true, 5}, {6, false, false, false, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn) + (c.interstitialReady ? " ad" : "") +
                     (c.videoReady ? " video" : ""));
        MobileAds::reset();
        VideoAds::reset();
        // Set before open(), because the scene requests its interstitial while it loads. A failure
        // rate of 1 makes that request fail, which gives the case without an ad.
        MobileAds::setLoadDelay(0);
        MobileAds::setFailureRate(c.interstitialReady ? 0.0f : 1.0f);
        VideoAds::setReady(c.videoReady);
        SecurePrefs::SetString("menuIntertitialOnEndShown", std::to_string(c.turn),
                               Global::PASSWORD);
        SceneLevelHandler& handler = open(1, 1);
        world.step();  // the frame completes the request made before it
        ASSERT_TRUE(handler.googleMobileAdsScript);
        ASSERT_EQ(handler.googleMobileAdsScript->isInterstitialLoaded(), c.interstitialReady);
        int interstitialsOpened = 0;
        handler.googleMobileAdsScript->interstitial->OnAdOpening.subscribe(
            [&interstitialsOpened] { ++interstitialsOpened; });

        backKey();
        world.run(0.4f);
        EXPECT_EQ(VideoAds::shownCount(), 0);  // not before half a second
        EXPECT_EQ(interstitialsOpened, 0);
        // Together with the 0.4 s above this passes 1.5 s, so even the longest delay has run out.
        world.run(1.2f);
        EXPECT_EQ(interstitialsOpened, c.interstitialShown ? 1 : 0);
        EXPECT_EQ(VideoAds::shownCount(), c.videoShown ? 1 : 0);
        EXPECT_EQ(SecurePrefs::GetInt("menuIntertitialOnEndShown", "1", Global::PASSWORD),
                  c.turnAfter);
        // Closes a shown interstitial so that the next case does not start underneath it.
        MobileAds::closeFullScreenAd();
    }
}

// Runs without the fixture, so there is no region handler to forward to: the clicks must still
// play the sound from the camera's source, and "btnYes" must not request a quit.
TEST(LevelSelection, ClicksOnTheCameraAndForwardsWithoutAScreenSafely) {
    TestWorld world;
    SceneObject& camera = world.spawn("Main Camera");
    auto& source = camera.addComponent<AudioSource>();
    SceneObject& canvas = world.spawn("UI");
    auto& forwarder = canvas.addComponent<LevelSelection>();
    forwarder.audioClip = AudioClip::fromSamples("click", std::vector<float>(1000), 1, 1000);
    world.step();
    EXPECT_EQ(forwarder.audioSource.get(), &source);
    EXPECT_FALSE(forwarder.sceneLevelHandler);  // no "MainScreen" in this scene

    forwarder.menuMissionBtnClick("Mission1btn");
    forwarder.menuEXitBtnClicked("btnYes");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(LevelSelection::Mission, 1);
}

}  // namespace
