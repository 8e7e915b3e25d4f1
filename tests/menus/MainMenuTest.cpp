// The menu manager's two starts and the main menu's panels, sound switch, back key, rate bonus
// and analytics, driven through the shipped menu screen.
#include "MenuTestSupport.h"
#include "support/LocalServer.h"

#include <chrono>

using namespace menutest;

namespace {

class MainMenuTest : public MenuTest {};

TEST_F(MainMenuTest, SceneStartOpensTheMenuAndLogsTheSocialEvent) {
    open();
    // The menu is an instance made from the template given to the manager, hence the "(Clone)" in
    // its name.
    ASSERT_NE(SceneObject::find("MainMenu(Clone)"), nullptr);
    EXPECT_TRUE(Global::ismainMenu);
    EXPECT_TRUE(showing("FirstMenu"));
    EXPECT_FALSE(showing("WeaponShop"));
    EXPECT_FALSE(levelObject->activeSelf());
    EXPECT_FALSE(gamePlayObject->activeSelf());

    ASSERT_EQ(Social::logged().size(), 1u);
    EXPECT_EQ(Social::logged()[0].name, "fb_mobile_achievement_unlocked");
    EXPECT_EQ(Social::logged()[0].paramName, "fb_description");
    EXPECT_EQ(Social::logged()[0].paramValue, "Game start");
    EXPECT_TRUE(Social::isInitialized());
}

// The request is set before the scene loads, because the manager acts on it at its start: it makes
// no menu and wakes the mission objects instead. It also clears the request, so that a later load
// opens the menu again, and resets the game-over flag left by the previous mission.
TEST_F(MainMenuTest, ARestartRequestSkipsTheMenuAndIsCleared) {
    Global::restartLevel = true;
    Global::isGameOver = true;
    open();
    EXPECT_EQ(SceneObject::find("MainMenu(Clone)"), nullptr);
    EXPECT_FALSE(Global::restartLevel);
    EXPECT_FALSE(Global::ismainMenu);
    EXPECT_FALSE(Global::isGameOver);
    EXPECT_TRUE(levelObject->activeSelf());
    EXPECT_TRUE(gamePlayObject->activeSelf());
    // The component was built disabled, so activating its object alone would not be enough; the
    // manager has to enable it too.
    EXPECT_TRUE(findObjectOfType<levelHandler>()->enabled());
}

TEST_F(MainMenuTest, StoredSoundSettingSetsTheVolumeAtStart) {
    store("MusicOn", "false");
    open();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    // The settings panel is still closed here; its label can be read because text() does not
    // require the object to be showing.
    EXPECT_EQ(text("SettingsMenu/Panel/btnSoundOnOff/Label"), "OFF");
}

TEST_F(MainMenuTest, SoundSwitchTurnsOffOnlyFromTheExactTextTrue) {
    struct Row {
        std::string stored;
        bool turnsOn;
    };
    // Only the exact text "true" counts as on, so pressing the switch then turns the sound off.
    // Anything else, including "True" and the empty text, counts as off and the press turns it on.
    // What gets stored afterwards is again exactly "true" or "false".
    for (const Row& row : {Row{"true", false}, Row{"false", true}, Row{"True", true}, Row{"", true},
                           Row{"yes", true}}) {
        SCOPED_TRACE("stored \"" + row.stored + "\"");
        store("MusicOn", row.stored);
        open();
        menu().ButtonClicked("btnSoundOnOff");
        EXPECT_EQ(storedText("MusicOn", "?"), row.turnsOn ? "true" : "false");
        EXPECT_FLOAT_EQ(AudioListener::volume, row.turnsOn ? 1.0f : 0.0f);
        EXPECT_EQ(text("SettingsMenu/Panel/btnSoundOnOff/Label"), row.turnsOn ? "ON" : "OFF");
        EXPECT_FALSE(Settings::store().hasUnsavedChanges());
    }
}

// The back key from each panel: where it lands and whether the exit interstitial ran.
TEST_F(MainMenuTest, BackKeyTable) {
    struct Row {
        const char* from;  // the panel on show (ids of the menu screen)
        const char* to;
        bool exitAd;
    };
    const Row rows[] = {
        {"MissionObjective", "LevelSelection", false},
        {"LevelSelection", "WeaponShop", false},
        {"FirstMenu", "ExitDailog", true},
        {"WeaponShop", "FirstMenu", false},
        {"HelpPanel", "FirstMenu", false},
        {"ExitDailog", "FirstMenu", false},
        {"SettingsMenu", "FirstMenu", false},
        {"CreditMenu", "FirstMenu", false},
    };
    const char* panels[] = {"FirstMenu",    "WeaponShop", "LevelSelection", "MissionObjective",
                            "SettingsMenu", "CreditMenu", "HelpPanel",      "ExitDailog"};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " -> " + row.to);
        open();
        VideoAds::setReady(true);  // the exit ad's second choice, ready at once
        // Forces exactly one panel on without going through the menu's own buttons, so each row
        // tests the back key from that panel alone.
        for (const char* p : panels)
            find(p)->setActive(std::string(p) == row.from);
        world.step();
        // Taken before the key press, so that only a video shown by this row counts.
        const int videos = VideoAds::shownCount();

        ScriptedInput& input = installScriptedInput(world.engine());
        // The press falls in the first frame and the release in the next, so the two steps below
        // play the whole key stroke.
        input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
        world.step(2);

        for (const char* p : panels)
            EXPECT_EQ(showing(p), std::string(p) == row.to) << p;
        EXPECT_EQ(VideoAds::shownCount() > videos, row.exitAd);
        // Closes the ad and puts the ad services back, so the next row does not start with one
        // open or counted.
        MobileAds::closeFullScreenAd();
        VideoAds::reset();
        VideoAds::setReady(false);
    }
}

// The dialog remembers where it was opened: No leads back to the shop in the first part and to the
// first panel in the second. Going back to the main menu in between must therefore drop the memory
// of the shop.
TEST_F(MainMenuTest, ExitDialogReturnsToTheShopWhenItWasOpenedFromThere) {
    open();
    toShop();
    menu().ButtonClicked("btnQuite");
    EXPECT_TRUE(showing("ExitDailog"));
    EXPECT_TRUE(menu().isExit);
    press("ExitDailog/Panel/btnNo");
    EXPECT_FALSE(showing("ExitDailog"));
    EXPECT_TRUE(showing("WeaponShop"));
    EXPECT_FALSE(showing("FirstMenu"));

    press("WeaponShop/btnGoToMainMenu");
    press("FirstMenu/btnQuite");
    press("ExitDailog/Panel/btnNo");
    EXPECT_TRUE(showing("FirstMenu"));

    press("FirstMenu/btnQuite");
    press("ExitDailog/Panel/btnYes");
    EXPECT_TRUE(Application::quitRequested());
    // The quit request is held by the process and would otherwise still be set in the tests that
    // follow.
    Application::resetQuit();
}

TEST_F(MainMenuTest, SettingsCloseThroughTheirClipAndCreditsRoundTrip) {
    open();
    press("FirstMenu/btnSettings");
    // Panels move by clips that take game time, so the test lets time pass before it presses
    // anything on a newly opened panel.
    world.run(0.4f);
    EXPECT_TRUE(showing("SettingsMenu"));
    EXPECT_FALSE(showing("FirstMenu"));

    press("SettingsMenu/Panel/Cridet");
    EXPECT_TRUE(showing("CreditMenu"));
    EXPECT_FALSE(showing("SettingsMenu"));
    world.run(0.6f);
    press("CreditMenu/Panel/BackSetting");
    world.run(0.4f);
    EXPECT_TRUE(showing("SettingsMenu"));

    // Closing only starts the clip; the panel stays active until the clip has ended, and then the
    // first panel comes back.
    press("SettingsMenu/Panel/btnCloseSetting");
    EXPECT_TRUE(showing("SettingsMenu"));  // the closing clip is still running
    world.run(0.4f);
    EXPECT_FALSE(showing("SettingsMenu"));
    EXPECT_TRUE(showing("FirstMenu"));
}

TEST_F(MainMenuTest, EveryButtonIsReportedAndUnknownNamesDoNothingElse) {
    open();
    press("FirstMenu/rateUs");
    // An unknown or empty name is still reported, but opens no page and changes no panel. That is
    // why three events stand against a single opened link.
    menu().ButtonClicked("noSuchButton");
    menu().ButtonClicked("");
    const auto& events = Analytics::recorded();
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].name, "MainMenuBtnClick");
        ASSERT_EQ(events[i].values.size(), 1u);
        EXPECT_EQ(events[i].values[0].first, "btnName");
    }
    EXPECT_EQ(events[0].values[0].second, "rateUs");
    EXPECT_EQ(events[1].values[0].second, "noSuchButton");
    EXPECT_EQ(Browser::opened(), std::vector<std::string>{Global::MarkeetLink});
    EXPECT_TRUE(showing("FirstMenu"));
}

TEST_F(MainMenuTest, BackToMenuLoadsTheMenuSceneAfterTheBusyPause) {
    open();
    menu().ButtonClicked("btnBackToMenu");
    EXPECT_TRUE(BusyIndicator::isShowing());
    // Looks on both sides of the pause: 0.4 s after the click the mission scene is still active,
    // and by 0.6 s the menu scene has replaced it.
    world.run(0.4f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay1");
    world.run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
}

// The rate-for-bonus offer and its connectivity check.
class RateBonusTest : public MainMenuTest {
protected:
    // Steps frames (serving the local server between them) until the error panel goes away or
    // shows its OK button, within a wall-clock guard.
    void waitForProbe(LocalServer* server) {
        // The probe talks over a real connection, while a step advances the game by simulated
        // time, so the limit has to be measured on the wall clock.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < limit) {
            // The server has no thread of its own here; unless it is served between frames, the
            // probe gets no answer.
            if (server) server->serve();
            world.step();
            // These are the two ways a probe can end: the panel closes when the network is there,
            // and the OK button appears when it is not.
            if (!showing("ErrorPanel") || showing("ErrorPanel/Panel/errorPanelOkBtn")) return;
        }
        ADD_FAILURE() << "the probe did not finish";
    }
};

// Declining with "not now" only hides the offer. It stays armed in the store and pays nothing.
TEST_F(RateBonusTest, OfferIsShownOnlyWhileArmed) {
    open();
    EXPECT_FALSE(showing("RateBonus"));
    store("showBonus", "true");
    open();
    EXPECT_TRUE(showing("RateBonus"));
    press("RateBonus/Panel/rate5StarsNotNowClicked");
    EXPECT_FALSE(showing("RateBonus"));
    EXPECT_EQ(storedText("showBonus", "?"), "true");
    EXPECT_EQ(storedInt("totalCoins", "0"), 0);
}

TEST_F(RateBonusTest, PaysTwiceWithNetwork) {
    store("showBonus", "true");
    open();
    // The second round calls the handler directly, though the first has already stored showBonus
    // as "false". The payment does not depend on that flag: the total goes from 2000 to 4000, and
    // the page opens once per round.
    for (int paid = 1; paid <= 2; ++paid) {
        SCOPED_TRACE(paid);
        LocalServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        ConnectivityProbe::setAddress(server.url("/alive"));
        menu().ButtonClicked("rate5StarsClicked");
        EXPECT_TRUE(showing("ErrorPanel"));
        // Checked before any frame is stepped: the processing text shows at once, without an OK
        // button, so it cannot be dismissed while the probe runs.
        EXPECT_EQ(text("ErrorPanel/Panel/Text"), "Processing...");
        EXPECT_FALSE(showing("ErrorPanel/Panel/errorPanelOkBtn"));
        waitForProbe(&server);
        EXPECT_NE(server.request().find("GET /alive"), std::string::npos);
        EXPECT_FALSE(showing("ErrorPanel"));
        EXPECT_EQ(storedInt("totalCoins", "0"), 2000 * paid);
        EXPECT_EQ(storedText("showBonus", "?"), "false");
        EXPECT_FALSE(Settings::store().hasUnsavedChanges());
        EXPECT_EQ(Browser::opened().size(), static_cast<std::size_t>(paid));
    }
    EXPECT_EQ(Browser::opened().back(), Global::MarkeetLink);
    EXPECT_NE(text("CoinBar/Coins"), "4000");  // the balance follows five seconds later
    world.run(5.1f);
    EXPECT_EQ(text("CoinBar/Coins"), "4000");
}

TEST_F(RateBonusTest, PaysNothingWithoutNetwork) {
    store("showBonus", "true");
    // A balance other than the default of 0 shows that the stored coins were kept, not merely
    // missing.
    store("totalCoins", "150");
    open();
    ConnectivityProbe::setAddress("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    press("RateBonus/Panel/rate5StarsClicked");
    // There is no server to serve, so the wait ends when the OK button appears. The offer stays
    // armed, and no page is opened.
    waitForProbe(nullptr);
    EXPECT_TRUE(showing("ErrorPanel"));
    EXPECT_EQ(text("ErrorPanel/Panel/Text"), "No Internet available.\nPlease! check your network.");
    EXPECT_TRUE(showing("ErrorPanel/Panel/errorPanelOkBtn"));
    EXPECT_EQ(storedInt("totalCoins", "0"), 150);
    EXPECT_EQ(storedText("showBonus", "?"), "true");
    EXPECT_TRUE(Browser::opened().empty());

    press("ErrorPanel/Panel/errorPanelOkBtn");
    EXPECT_FALSE(showing("ErrorPanel"));
}

}  // namespace
