/*
 * Drives the GamePlay controller in a scene built from bare templates: tests press its buttons by
 * name, raise combat events or set Global fields, then step frames and look at overlays, stored
 * values and sound. One fixture builds the scene, and those derived from it cover ads, hit
 * feedback and results. Entries must be stored before start(), because the controller reads them
 * on creation. Overlays close in stages: a button clears an animator parameter, the closing clip
 * raises a named event, and the controller acts on that event.
 */
#include "combat/ActionBullet.h"
#include "combat/Status.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/BarDisplay.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/TemporaryStore.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/GamePlay.h"
#include "state/GamePlayMenuBtnClick.h"
#include "state/Global.h"
#include "state/MissonObjective.h"
#include "state/SecurePrefs.h"
#include "support/AdStage.h"
#include "support/TestWorld.h"

#include "platform/kits/FirstPerson.h"
#include "platform/sdk/Browser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// def is what an absent entry reads as, given as text because the entries themselves are kept as
// text.
int stored(const char* key, const char* def) {
    return SecurePrefs::GetInt(key, def, Global::PASSWORD);
}
// Writes the number's decimal text with the same password that stored() reads with, so the two
// must stay in step.
void store(const char* key, int value) {
    SecurePrefs::SetString(key, std::to_string(value), Global::PASSWORD);
}

// An animator that starts open and, once `parameter` goes false, plays a short closing clip
// that raises `closeEvent` through the overlay's forwarder.
std::shared_ptr<AnimatorController> closingController(const std::string& parameter,
                                                      const std::string& closeEvent) {
    auto closeClip = std::make_shared<AnimationClip>("close", 0.3f);
    // The event comes at 0.2 s of the 0.3 s clip, so tests allow at least 0.3 s after a closing
    // button. With an empty closeEvent the clip plays but tells the controller nothing.
    if (!closeEvent.empty()) closeClip->addEvent(0.2f, "AnEvent", closeEvent);
    auto c = std::make_shared<AnimatorController>();
    // The parameter starts true, which holds the animator in Open; the sole transition waits for
    // it to turn false.
    c->parameters = {{parameter, true}};
    c->states = {{"Open", nullptr}, {"Close", closeClip}};
    c->transitions = {{.from = "Open", .to = "Close", .conditions = {{parameter, false}}}};
    return c;
}

// What the mission flow changes in the engine, put back afterwards (the test world puts back
// Global and the mission controller's class-wide fields).
struct ProcessGuard {
    // Initialised before the constructor body runs, so it holds the volume from before the test.
    float volume = AudioListener::volume;
    ProcessGuard() {
        Analytics::clearRecorded();
        MobileAds::reset();
        VideoAds::reset();
        VideoAds::setReady(false);
    }
    // These are process-wide, so a test that ends paused would otherwise leave the next one muted,
    // with the indicator up or with its ads and events still recorded.
    ~ProcessGuard() {
        AudioListener::volume = volume;
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
        MobileAds::reset();
        VideoAds::reset();
        Analytics::clearRecorded();
    }
};

// A mission scene built in code: the UI root, the overlay templates, the controller, a player
// stand-in and (when asked) the helicopter. Build index 0 is "Menu", 1 "Mission", then the
// scenes Global::LoadScene names.
class GamePlayTest : public ::testing::Test {
protected:
    // Registers the scenes without loading one, so a test can still write settings, dirty Global
    // or clear withHeli before start(). The order of registration sets the build indices.
    void SetUp() override {
        Global::targetKill = 5;
        auto& e = world.engine();
        e.registerScene("Menu", [](Scene&) {});
        e.registerScene("Mission", [this](Scene& s) { build(s); });
        e.registerScene("GamePlay1", [](Scene&) {});
        e.registerScene("GamePlay2", [](Scene&) {});
    }

    // May be called more than once in a test. Each call builds the mission anew, so gp, canvas and
    // playerObj move to the new objects, and references taken from the earlier scene must not be
    // used again.
    void start() {
        ASSERT_TRUE(world.engine().loadSceneNow("Mission"));
        world.step();
    }

    void build(Scene& s) {
        canvas = &s.createObject("Canvas");
        SceneObject& templates = s.createObject("Templates");
        // The templates are active themselves but sit under an inactive parent, so they don't run
        // or count as pickups in the scene. A copy placed under the canvas is active at once.
        templates.setActive(false);
        Transform* t = &templates.transform();

        SceneObject& pause = s.createObject("GamePause", t);
        SceneObject& pauseAnim = s.createObject("Pause", &pause.transform());
        pauseAnim.addComponent<Animator>().controller = closingController("Pause", "ClosePause");
        pauseAnim.addComponent<GamePlayMenuBtnClick>();

        SceneObject& hud = s.createObject("GameOn", t);
        // The controller finds the bar by this name, so the object must keep it.
        SceneObject& bar = s.createObject("HeartHealthBar", &hud.transform());
        bar.addComponent<ui::Image>();
        bar.addComponent<BarDisplay>();

        SceneObject& win = s.createObject("GameSucces", t);
        for (const char* name : {"headShotScore", "lungShotScore", "bodyShotScore",
                                 "totalShotScore", "tDallor", "hReward", "lReward", "bReward"})
            s.createObject(name, &win.transform()).addComponent<ui::Text>();
        // The parameter has to be the one the controller clears for that screen. It differs
        // between the two Reward panels: "gameOver" here, "newGameOver" on the lost mission's
        // screen.
        addAnimated(s, win, "Reward", "gameOver", "GameSuccessClose");
        // No closing event here: the end of this panel's clip must not be taken for the end of the
        // whole screen.
        addAnimated(s, win, "Objective", "close", "");
        addAnimated(s, win, "Rateus", "Rateus", "RatusClose");

        SceneObject& lose = s.createObject("GameOver", t);
        addAnimated(s, lose, "Reward", "newGameOver", "GameOverClose");
        addAnimated(s, lose, "Objective", "close", "");
        addAnimated(s, lose, "Share", "Rateus", "");

        // The three pickups differ by tag alone, and the tests count them by tag as well.
        SceneObject& coinPickup = s.createObject("RewCoinPickup", t);
        coinPickup.setTag("RewCoin");
        SceneObject& fuelPickup = s.createObject("RewFuelPickup", t);
        fuelPickup.setTag("RewHeliFuel");
        SceneObject& healthPickup = s.createObject("RewHealthPickup", t);
        healthPickup.setTag("RewMedicalKit");
        SceneObject& body = s.createObject("DeadPlayer", t);

        SceneObject& adsObj = s.createObject("GoogleAdsObj");
        ads = &adsObj.addComponent<GoogleMobileAdsScript>();

        SceneObject& gpObj = s.createObject("GamePlay");
        gpObj.addComponent<AudioSource>().playOnAwake = false;
        gp = &gpObj.addComponent<GamePlay>();
        gp->gamepause = &pause;
        gp->gameOn = &hud;
        gp->gameSucess = &win;
        gp->gameOver = &lose;
        gp->parentObject = &canvas->transform();
        gp->rewCoin = &coinPickup;
        gp->rewFuel = &fuelPickup;
        gp->rewHealth = &healthPickup;
        gp->deadPlayer = &body;
        gp->googleMobileAdsScript = ads;

        playerObj = &s.createObject("Player");
        playerObj->setTag("Player");
        playerObj->addComponent<AudioSource>().playOnAwake = false;
        if (withHeli) {
            heli = &s.createObject("Heli");
            heli->setTag("PlayerHeli");
            // An uneven position, so the dead player's body can be shown to appear where the
            // helicopter was and not at the origin.
            heli->transform().setPosition({3, 4, 5});
        }
    }

    static void addAnimated(Scene& s, SceneObject& parent, const char* name, const char* parameter,
                            const std::string& closeEvent) {
        SceneObject& o = s.createObject(name, &parent.transform());
        o.addComponent<Animator>().controller = closingController(parameter, closeEvent);
        o.addComponent<GamePlayMenuBtnClick>();
    }

    // The HUD as level set-up puts it up.
    SceneObject& putUpHud() { return instantiate(*gp->gameOn, &canvas->transform()); }
    // Counts every child of the canvas, so 1 means that the earlier overlay has really gone and
    // isn't just hidden.
    std::size_t overlays() const { return canvas->transform().children().size(); }

    // Declared before the world, so it is destroyed after it and puts the sound and ads back once
    // the scene can no longer change them.
    ProcessGuard guard;
    ScopedSettingsStore settings;
    TestWorld world;
    // Read while the scene is being built, so it must be cleared before start().
    bool withHeli = true;
    SceneObject* canvas = nullptr;
    SceneObject* playerObj = nullptr;
    // A handle that turns false once the object is destroyed; the results tests use it to see the
    // helicopter go.
    Ref<SceneObject> heli;
    GamePlay* gp = nullptr;
    GoogleMobileAdsScript* ads = nullptr;
};

// Every field is dirtied before the load, so a value that creation failed to reset would show up
// below.
TEST_F(GamePlayTest, CreationResetsTheMissionAndReadsTheStore) {
    Global::totalKill = 4;
    Global::headShots = 2;
    Global::isGameOver = true;
    Global::isSuccess = true;
    Global::playerHealth = 3;
    GamePlay::hitedTime = 50;
    store("selectedLevel", 4);
    store("gameOverTurn", 2);
    start();

    EXPECT_EQ(Global::totalKill, 0);
    EXPECT_EQ(Global::headShots, 0);
    EXPECT_FALSE(Global::isGameOver);
    EXPECT_FALSE(Global::isSuccess);
    EXPECT_FLOAT_EQ(Global::playerHealth, 100);
    // A hit counts as recent for 2.5 s, so a last hit at -5 is already too old when the game time
    // is 0.
    EXPECT_FLOAT_EQ(GamePlay::hitedTime, -5);
    EXPECT_EQ(gp->selectedLevel, 4);
    EXPECT_EQ(gp->selectedLevelTemp, 4);
    EXPECT_EQ(gp->gameOverTurn, 2);
    EXPECT_EQ(Status::OnDead.subscriberCount(), 1u);
    EXPECT_EQ(ActionBullet::OnHited.subscriberCount(), 1u);

    // The events are shared by the whole class, so a disabled controller has to take its handlers
    // off or they would be called for a mission that has stopped.
    gp->setEnabled(false);
    EXPECT_EQ(Status::OnDead.subscriberCount(), 0u);
    EXPECT_EQ(ActionBullet::OnHited.subscriberCount(), 0u);
}

TEST_F(GamePlayTest, HealthBarIsFoundByNameAndFollowsHealth) {
    start();
    putUpHud();
    world.step();  // this frame finds the bar, the next one feeds it
    Global::playerHealth = 30;
    world.step();
    ASSERT_TRUE(gp->energyBar);
    EXPECT_FLOAT_EQ(gp->energyBar->value, 0.3f);
}

// Follows one overlay slot through the round trip. currnetMenu must adopt the HUD that was placed
// from outside, or the first pause would leave it on the canvas beside the pause screen.
TEST_F(GamePlayTest, OneOverlayAtATimeThroughPauseAndResume) {
    start();
    SceneObject& hud = putUpHud();
    world.step();
    EXPECT_EQ(gp->currnetMenu.get(), &hud);  // the HUD level set-up placed

    gp->ButtonClicked("btnPause");
    world.step();
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GamePause(Clone)");
    EXPECT_EQ(overlays(), 1u);
    EXPECT_TRUE(Global::isPause);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);

    gp->ButtonClicked("btnPause");  // a second pause still leaves one overlay
    world.step();
    EXPECT_EQ(overlays(), 1u);

    gp->ButtonClicked("btnResume");
    world.step();
    EXPECT_FALSE(Global::isPause);
    EXPECT_EQ(gp->currnetMenu->name(), "GamePause(Clone)");  // until its closing clip ends
    // Long enough for the 0.3 s closing clip, whose event at 0.2 s brings the HUD back.
    world.run(0.5f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameOn(Clone)");
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(SceneObject::find("GamePause(Clone)"), nullptr);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
}

// No frame is stepped after start(), so this shows that resume sets the volume and the sleep
// setting within the call itself.
TEST_F(GamePlayTest, ResumeKeepsTheSoundOffWhenTheSettingSaysSo) {
    SecurePrefs::SetString("MusicOn", "false", Global::PASSWORD);
    start();
    gp->ButtonClicked("btnPause");
    gp->ButtonClicked("btnResume");
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::SleepTimeout::NeverSleep);
}

TEST_F(GamePlayTest, BackKeyTogglesPauseOnlyWhileTheMissionRuns) {
    start();
    ScriptedInput& input = installScriptedInput(world.engine());
    auto back = [&] {
        input.click({-10, -10});  // keep the pointer away from the overlays
        // The release follows one frame after the press; the two steps below cover both, so the
        // next back() is a new key press.
        input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
        world.step(2);
    };
    back();
    EXPECT_TRUE(Global::isPause);
    EXPECT_EQ(gp->currnetMenu->name(), "GamePause(Clone)");
    back();
    EXPECT_FALSE(Global::isPause);

    Global::ismainMenu = true;
    back();
    EXPECT_FALSE(Global::isPause);
    Global::ismainMenu = false;

    // Reaching targetKill decides the mission, and after that the back key must not open the pause
    // screen over the coming result.
    Global::totalKill = Global::targetKill;  // the mission is won
    world.step();
    back();
    EXPECT_FALSE(Global::isPause);
    EXPECT_FALSE(GamePlay::isPause);
}

// A wrong name must change nothing: the same HUD object stays up, compared by address so that a
// fresh copy would fail too.
TEST_F(GamePlayTest, UnknownNamesAreIgnored) {
    start();
    SceneObject& hud = putUpHud();
    world.step();
    gp->ButtonClicked("");
    gp->ButtonClicked("btnNope");
    gp->AnimEvent("");
    gp->AnimEvent("Nope");
    world.step();
    EXPECT_EQ(gp->currnetMenu.get(), &hud);
    EXPECT_FALSE(Global::isPause);
}

// Interstitial policy: one call per row, from the stored counters and what each network has.
struct AdRow {
    bool videoReady, interstitialReady;
    // For an odd and an even turn: which network shows ('V', 'I', '-'), and whether the turn
    // advances.
    char oddShows;
    bool oddAdvances;
    char evenShows;
    bool evenAdvances;
};

// prepare() sets what each network has to show. Tests call it before every request, and compare
// the video count from before and after to tell which network was used.
class GamePlayAdsTest : public GamePlayTest {
protected:
    void prepare(bool videoReady, bool interstitialReady) {
        stage.prepare(world, *ads, videoReady, interstitialReady);
    }
    // 'V', 'I' or '-' for what the last call showed.
    char shownBy(int videosBefore) const { return stage.shownBy(videosBefore); }
    AdStage stage;
};

TEST_F(GamePlayAdsTest, CountersOverStoredValuesOneToTwelve) {
    start();
    const std::vector<int> opportunities = {1, 2, 3, 4, 6, 9, 12};
    // An odd turn prefers the video and an even turn the interstitial. If the preferred network
    // has nothing, the other one fills in but the turn stays, so the preferred one is tried again
    // at the next opportunity.
    const std::vector<AdRow> rows = {
        {true, true, 'V', true, 'I', true},
        {true, false, 'V', true, 'V', false},
        {false, true, 'I', false, 'I', true},
        {false, false, '-', false, '-', false},
    };
    // 12 counts, 2 turns and 4 rows give 96 cases. Both counters are overwritten for each, so no
    // case depends on the one before.
    for (int shown = 1; shown <= 12; ++shown) {
        const bool opportunity =
            std::find(opportunities.begin(), opportunities.end(), shown) != opportunities.end();
        for (int turn : {1, 2}) {
            for (const AdRow& row : rows) {
                SCOPED_TRACE("shown " + std::to_string(shown) + " turn " + std::to_string(turn) +
                             " video " + std::to_string(row.videoReady) + " interstitial " +
                             std::to_string(row.interstitialReady));
                prepare(row.videoReady, row.interstitialReady);
                store("totalIntertitialShown", shown);
                store("totalIntertitials", turn);
                const int videos = VideoAds::shownCount();
                gp->ShowAdInstertetial();

                const char shows = !opportunity ? '-' : turn % 2 ? row.oddShows : row.evenShows;
                // For example, a count of 5 is no opportunity and moves to 6 with no ad, while a
                // count of 4 with neither network ready stays at 4 and is tried again.
                const bool advances =
                    opportunity && (turn % 2 ? row.oddAdvances : row.evenAdvances);
                EXPECT_EQ(shownBy(videos), shows);
                // A shown ad or a call that was no opportunity moves the count on.
                EXPECT_EQ(stored("totalIntertitialShown", "1"),
                          shows != '-' || !opportunity ? shown + 1 : shown);
                EXPECT_EQ(stored("totalIntertitials", "1"), advances ? turn + 1 : turn);
            }
        }
    }
}

// Lets the stored counters run on from an empty store instead of setting them for each call.
TEST_F(GamePlayAdsTest, TwelveCallsWithBothNetworksReady) {
    start();
    std::string seen;
    for (int call = 0; call < 12; ++call) {
        prepare(true, true);
        const int videos = VideoAds::shownCount();
        gp->ShowAdInstertetial();
        seen += shownBy(videos);
    }
    // Calls 1, 2, 3, 4, 6, 9 and 12 show an ad, alternating between the networks. These seven
    // shows take the turn from 1 to 8, and the twelve calls take the count from 1 to 13.
    EXPECT_EQ(seen, "VIVI-V--I--V");
    EXPECT_EQ(stored("totalIntertitialShown", "1"), 13);
    EXPECT_EQ(stored("totalIntertitials", "1"), 8);
}

TEST_F(GamePlayAdsTest, EveryPauseIsAnAdOpportunity) {
    start();
    prepare(true, false);
    gp->ButtonClicked("btnPause");
    EXPECT_EQ(VideoAds::shownCount(), 1);
    EXPECT_EQ(stored("totalIntertitialShown", "1"), 2);
}

// Hit feedback.
class GamePlayHitTest : public GamePlayTest {
protected:
    // Makes a silent mono clip of the given length at 8000 samples a second; 7 s is 56000 samples.
    // The content doesn't matter, just how long the source reports that it is playing.
    AudioSource& addHurtVoice(float seconds) {
        SceneObject& o = world.spawn("HurtVoice");
        o.setTag("player_hited_sound");
        auto& a = o.addComponent<AudioSource>();
        a.playOnAwake = false;
        a.setClip(AudioClip::fromSamples(
            "hurt", std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.0f), 1, 8000));
        return a;
    }
};

TEST_F(GamePlayHitTest, OverlayFadesByAFiftiethPerPassAndEachHitRestoresIt) {
    start();
    GamePlay::playerHited();
    world.step();
    EXPECT_NEAR(GamePlay::alphaHited, 0.98f, 1e-5f);
    world.step(9);
    // The fade multiplies, it doesn't subtract: ten passes leave 0.98 to the tenth, about 0.817,
    // not 0.8.
    EXPECT_NEAR(GamePlay::alphaHited, std::pow(0.98f, 10.0f), 1e-4f);

    GamePlay::playerHited();  // a hit inside 2.5 s: full opacity again
    EXPECT_FLOAT_EQ(GamePlay::alphaHited, 1);
    world.run(2.4f);
    const float faded = GamePlay::alphaHited;
    // 2.4 s is 120 frames of 0.02 s, and 0.98 to that power is about 0.09, well under the limit.
    EXPECT_LT(faded, 0.2f);
    world.run(0.5f);  // more than 2.5 s after the last hit the overlay is gone and stays put
    const float after = GamePlay::alphaHited;
    world.run(0.5f);
    EXPECT_FLOAT_EQ(GamePlay::alphaHited, after);
}

TEST_F(GamePlayHitTest, NoOverlayOnceTheMissionIsDecided) {
    start();
    Global::isGameOver = true;
    GamePlay::playerHited();
    world.step(3);
    // playerHited still sets full opacity; it is the fading that no longer runs, so the value
    // stays at exactly 1.
    EXPECT_FLOAT_EQ(GamePlay::alphaHited, 1);
}

TEST_F(GamePlayHitTest, HurtVoiceAtMostEveryFiveSecondsAndNeverOverItself) {
    start();
    AudioSource& shortVoice = addHurtVoice(1);
    world.run(6);  // the voice time starts at 0: nothing before 5 s into the game
    std::vector<float> plays;
    float last = gp->hitVoiceTime;
    for (int i = 0; i < 600; ++i) {  // hit every frame for 12 s
        GamePlay::playerHited();
        world.step();
        // hitVoiceTime moves just when a voice starts, so a change in it marks a play, although a
        // hit comes in every frame.
        if (gp->hitVoiceTime != last) {
            plays.push_back(last = gp->hitVoiceTime);
            EXPECT_TRUE(shortVoice.isPlaying());
        }
    }
    // Plays start at about 6, 11 and 16 s. A fourth would be due at 21 s, after the 12 s of hits
    // have ended at about 18 s.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NEAR(plays[1] - plays[0], 5, 0.05f);
    EXPECT_NEAR(plays[2] - plays[1], 5, 0.05f);
    EXPECT_NEAR(plays[0], 6.02f, 0.03f);  // the first hit after the wait
}

TEST_F(GamePlayHitTest, HurtVoiceLongerThanFiveSecondsIsNotRestarted) {
    start();
    addHurtVoice(7);
    world.run(6);
    std::vector<float> plays;
    float last = gp->hitVoiceTime;
    for (int i = 0; i < 500; ++i) {  // 10 s of hits
        GamePlay::playerHited();
        world.step();
        if (gp->hitVoiceTime != last) plays.push_back(last = gp->hitVoiceTime);
    }
    // The 7 s clip starts at about 6 and 13 s and would be free again at 20 s, beyond the 10 s of
    // hits. Five seconds after the first play it is still sounding, so that chance is passed over.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[1] - plays[0], 7, 0.1f);  // it waited for the clip to end
}

// Deaths and pickups.
TEST_F(GamePlayTest, EveryKillButAnAircraftDropsOnePickupThatExpires) {
    start();
    auto pickups = [] {
        return SceneObject::findGameObjectsWithTag("RewCoin").size() +
               SceneObject::findGameObjectsWithTag("RewHeliFuel").size() +
               SceneObject::findGameObjectsWithTag("RewMedicalKit").size();
    };
    Status::OnDead.raise({1, 0, 2}, "AirCraft", nullptr);
    world.step();
    EXPECT_EQ(pickups(), 0u);
    // Thirty kills give each of the three kinds the chance to turn up at least once, as checked
    // below. Since they are raised in the same frame, they also expire together.
    for (int i = 0; i < 30; ++i)
        Status::OnDead.raise({1, 0, 2}, "Enemy", nullptr);
    world.step();
    EXPECT_EQ(pickups(), 30u);
    EXPECT_GT(SceneObject::findGameObjectsWithTag("RewCoin").size(), 0u);
    EXPECT_GT(SceneObject::findGameObjectsWithTag("RewHeliFuel").size(), 0u);
    EXPECT_GT(SceneObject::findGameObjectsWithTag("RewMedicalKit").size(), 0u);
    // 3.4 s leaves them all and 4.6 s none, so the lifetime lies between the two.
    world.run(3.4f);
    EXPECT_EQ(pickups(), 30u);
    world.run(1.2f);
    EXPECT_EQ(pickups(), 0u);
}

TEST_F(GamePlayTest, ShotPickupsPayByTag) {
    start();
    SceneObject& panelObj = world.spawn("Objective");
    auto& panel = panelObj.addComponent<MissonObjective>();
    auto& balance = world.spawn("Balance").addComponent<ui::Text>();
    panel.avlDallors = &balance;
    world.step();

    struct Case {
        const char* tag;
        int coins;
        float health, fuel;
        bool taken;
    };
    // Health starts at 50 and fuel at 40 in each row. A medical kit adds 10 health, plain fuel
    // adds 10, and the parachuted fuel fills the tank to 100. The Enemy row shows that a tag
    // outside the list pays nothing and leaves the object alone.
    const Case cases[] = {
        {"RewMedicalKit", 5, 60, 40, true}, {"MedicalKitParachute", 5, 60, 40, true},
        {"RewHeliFuel", 10, 50, 50, true},  {"HeliFuelParachute", 10, 50, 100, true},
        {"RewCoin", 25, 50, 40, true},      {"Enemy", 0, 50, 40, false},
    };
    int paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Global::playerHealth = 50;
        Global::heliFuel = 40;
        balance.text = "100";
        SceneObject& pickup = world.spawn("Pickup");
        pickup.setTag(c.tag);
        ActionBullet::OnHited.raise(&pickup, c.tag);
        paid += c.coins;
        EXPECT_EQ(gp->rewardCoin, paid);
        if (c.coins) {
            // rewCoin holds the last pickup's coins, while rewardCoin keeps the sum: 5, 10, 20,
            // 30, 55. The Enemy row is left out because it would still read the previous 25.
            EXPECT_EQ(Global::rewCoin, c.coins);
        }
        EXPECT_FLOAT_EQ(Global::playerHealth, c.health);
        EXPECT_FLOAT_EQ(Global::heliFuel, c.fuel);
        EXPECT_EQ(pickup.alive(), !c.taken);
        // Just the coin pickup updates the panel's text, 100 + 25; the coins from kits and fuel go
        // into rewardCoin without showing there.
        EXPECT_EQ(balance.text, std::string(c.tag) == "RewCoin" ? "125" : "100");
    }
    balance.text = "lots";  // a panel text that is no number counts from 0
    SceneObject& coin = world.spawn("Pickup");
    ActionBullet::OnHited.raise(&coin, "RewCoin");
    EXPECT_EQ(balance.text, "25");
}

TEST_F(GamePlayTest, MoveButtonsAndEventsDriveThePlayerAnimator) {
    start();
    SceneObject& rig = world.spawn("Player(Clone)");
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isMoveP1", false}, {"isMoveP2", false}};
    c->states = {{"Idle", nullptr}};
    auto& anim = rig.addComponent<Animator>();
    anim.controller = c;
    // Disabled to begin with, so the button has to switch the animator on as well as set its
    // parameter.
    anim.setEnabled(false);

    gp->ButtonClicked("btnMoveP2");
    EXPECT_TRUE(anim.enabled());
    EXPECT_TRUE(anim.getBool("isMoveP2"));
    EXPECT_TRUE(gp->isPostion2);
    EXPECT_FALSE(gp->isPostion1);
    // The event at the end of the move undoes both: the parameter is cleared and the animator
    // switched off.
    gp->AnimEvent("level1PlayerAnim2");
    EXPECT_FALSE(anim.enabled());
    EXPECT_FALSE(anim.getBool("isMoveP2"));

    gp->MovePlayer();  // alternates: first move 1, then move 2
    EXPECT_TRUE(anim.getBool("isMoveP1"));
    EXPECT_FALSE(anim.getBool("isMoveP2"));
    gp->MovePlayer();
    EXPECT_TRUE(anim.getBool("isMoveP2"));
}

TEST_F(GamePlayTest, LeavingThroughThePauseMenuReloadsTheSceneAfterHalfASecond) {
    start();
    gp->ButtonClicked("btnPause");
    gp->ButtonClicked("btnRestart");
    EXPECT_TRUE(Global::restartLevel);
    EXPECT_FALSE(GamePlay::isPause);
    EXPECT_TRUE(BusyIndicator::isShowing());
    world.run(0.4f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Mission");
    // Taken while the old scene is still up. Both scenes are called Mission, so the handle turning
    // false is what shows the reload.
    const Ref<GamePlay> before = findObjectOfType<GamePlay>();
    ASSERT_TRUE(before);
    world.run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Mission");
    EXPECT_FALSE(before) << "the old mission scene is gone";
    EXPECT_NE(findObjectOfType<GamePlay>(), nullptr);  // a fresh mission scene
}

// Results.
class ResultsTest : public GamePlayTest {
protected:
    // Needs start() first. One frame is enough for the controller to notice that the kills have
    // reached the target.
    void win() {
        Global::totalKill = Global::targetKill;
        world.step();
    }
};

TEST_F(ResultsTest, SuccessPricesTheKillsAndPaysThePickupCoins) {
    store("totalCoins", 500);
    store("selectedLevel", 3);
    start();
    gp->rewardCoin = 45;
    Global::headShots = 2;
    Global::bodyshot = 1;
    Global::legShot = 3;
    win();
    EXPECT_TRUE(Global::isSuccess);
    ASSERT_EQ(Analytics::recorded().size(), 1u);
    EXPECT_EQ(Analytics::recorded()[0].name, "GameSuccess");
    EXPECT_EQ(Analytics::recorded()[0].values,
              (std::vector<std::pair<std::string, std::string>>{{"Level", "3"}, {"GunId", "0"}}));
    // The next level is stored as soon as the mission is won, before the screen opens, so 3
    // becomes 4. MissionUnlock had no entry and rises with it.
    EXPECT_EQ(stored("selectedLevel", "1"), 4);
    EXPECT_EQ(stored("MissionUnlock", "1"), 4);
    EXPECT_EQ(stored("totalCoins", "0"), 500);  // paid when the screen opens

    world.run(1.9f);
    EXPECT_EQ(SceneObject::find("GameSucces(Clone)"), nullptr);
    // 1.9 s and then 0.2 s more bracket the 2 s wait before the screen opens.
    world.run(0.2f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameSucces(Clone)");
    auto text = [](const char* name) {
        return SceneObject::find(name)->getComponent<ui::Text>()->text;
    };
    EXPECT_EQ(text("headShotScore"), "2");
    EXPECT_EQ(text("bodyShotScore"), "1");
    EXPECT_EQ(text("lungShotScore"), "3");
    EXPECT_EQ(text("hReward"), "200$");
    EXPECT_EQ(text("bReward"), "70$");
    EXPECT_EQ(text("lReward"), "150$");
    EXPECT_EQ(text("totalShotScore"), "1320");
    EXPECT_EQ(text("tDallor"), "1320");
    // 500 already stored + 1320 for the mission + 45 from pickups = 1865. The pickup coins are
    // paid but aren't part of the total on the screen.
    EXPECT_EQ(stored("totalCoins", "0"), 1865);
    EXPECT_FALSE(heli);
}

namespace {
// A gun as the weapon holder sees it.
struct FakeGun : Behaviour, WeaponControl {
    bool zoomOn = false;
    void shoot() override {}
    void toggleZoom() override { zoomOn = !zoomOn; }
    void reload() override {}
    void zoomStep(int) override {}
    bool zooming() const override { return zoomOn; }
    void setZooming(bool on) override { zoomOn = on; }
};
}  // namespace

TEST_F(ResultsTest, PauseUnzoomsTheGunAndEitherOutcomeHidesEveryGun) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "success" : "failure");
        // Each outcome gets a fresh mission, as the guns of the first are hidden by its end.
        start();
        SceneObject& rifle = world.scene().createObject("Rifle", &playerObj->transform());
        SceneObject& pistol = world.scene().createObject("Pistol", &playerObj->transform());
        auto& gun = rifle.addComponent<FakeGun>();
        pistol.addComponent<FakeGun>();
        auto& holder = playerObj->addComponent<WeaponHolder>();
        holder.guns = {&rifle, &pistol};
        holder.select(0);
        gun.zoomOn = true;

        gp->ButtonClicked("btnPause");
        EXPECT_FALSE(gun.zoomOn);
        EXPECT_EQ(gp->gunhandler.get(), &holder);
        gp->ButtonClicked("btnResume");
        // Lets the pause screen close and the HUD return, so that the outcome is reached in a
        // running mission.
        world.run(0.5f);

        if (won) {
            win();
        } else {
            Global::playerHealth = 0;
            world.step();
        }
        world.step();
        EXPECT_FALSE(rifle.activeSelf());
        EXPECT_FALSE(pistol.activeSelf());
    }
}

// Health is at 0 and the kills are complete before the same step, so the order of the controller's
// two checks decides. The 3 s run shows that no late failure follows: one event is recorded and
// gameOverTurn stays at 0.
TEST_F(ResultsTest, SuccessBeatsFailureInTheSameFrame) {
    start();
    Global::playerHealth = 0;
    win();
    EXPECT_TRUE(Global::isSuccess);
    EXPECT_FALSE(Global::isGameOver);
    world.run(3);
    ASSERT_EQ(Analytics::recorded().size(), 1u);
    EXPECT_EQ(Analytics::recorded()[0].name, "GameSuccess");
    EXPECT_EQ(gp->currnetMenu->name(), "GameSucces(Clone)");
    EXPECT_EQ(stored("gameOverTurn", "0"), 0);
}

TEST_F(ResultsTest, NextLevelAndUnlock) {
    struct Case {
        int level, unlockBefore;
    };
    // Levels up to 9 move on by one. Level 10 has no next one and draws from 1 to 9. The unlock
    // never goes down: 4 with 8 unlocked gives level 5 and keeps 8, and 10 with 3 unlocked and a
    // draw of 7 gives 7.
    for (const Case c : {Case{9, 1}, Case{9, 10}, Case{10, 10}, Case{10, 3}, Case{4, 8}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " unlock " +
                     std::to_string(c.unlockBefore));
        store("selectedLevel", c.level);
        store("MissionUnlock", c.unlockBefore);
        start();
        win();
        const int next = stored("selectedLevel", "1");
        if (c.level <= 9) {
            EXPECT_EQ(next, c.level + 1);
        } else {
            EXPECT_GE(next, 1);
            EXPECT_LE(next, 9);
        }
        // The field follows the store, so a scene load after this uses the new level.
        EXPECT_EQ(gp->selectedLevel, next);
        EXPECT_EQ(stored("MissionUnlock", "1"), std::max(c.unlockBefore, next));
    }
}

TEST_F(ResultsTest, LevelTenDrawsEveryLevelFromOneToNine) {
    // Eleven slots so that a level can be its own index; slots 0 and 10 stay unused.
    std::vector<bool> seen(11, false);
    // Sixty draws over nine levels come to more than six a level on average. The level is stored
    // again each time because a win replaces it.
    for (int i = 0; i < 60; ++i) {
        store("selectedLevel", 10);
        start();
        win();
        const int next = stored("selectedLevel", "1");
        ASSERT_GE(next, 1);
        ASSERT_LE(next, 9);
        seen[static_cast<std::size_t>(next)] = true;
    }
    for (int l = 1; l <= 9; ++l)
        EXPECT_TRUE(seen[static_cast<std::size_t>(l)]) << l;
}

TEST_F(ResultsTest, FailureShowsTheBodyAndTheScreenAndLosesThePickupCoins) {
    store("totalCoins", 500);
    store("gameOverTurn", 2);
    start();
    Ref<SceneObject> hud = &putUpHud();
    world.step();
    gp->rewardCoin = 45;
    Global::playerHealth = 0;
    world.step();
    EXPECT_TRUE(Global::isGameOver);
    // The HUD goes in the very frame of the failure, not when the screen opens 2 s later.
    EXPECT_FALSE(hud);
    ASSERT_TRUE(gp->dumyPlayer);
    EXPECT_EQ(gp->dumyPlayer->transform().position(), Vector3(3, 4, 5));
    // Each failure adds one to the stored 2.
    EXPECT_EQ(stored("gameOverTurn", "0"), 3);
    EXPECT_EQ(Analytics::recorded().at(0).name, "GameOver");

    world.run(2.1f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameOver(Clone)");
    // The body stands in for the player just until the screen is up, and the helicopter goes by
    // then too.
    EXPECT_FALSE(gp->dumyPlayer);
    EXPECT_FALSE(heli);
    // The 45 in rewardCoin is never added, unlike after a win.
    EXPECT_EQ(stored("totalCoins", "0"), 500);
}

TEST_F(ResultsTest, AnEmptyTankShowsNoBody) {
    start();
    // Fuel has to be 0 before the frame in which the controller sees isGameOver, because the body
    // is decided there.
    Global::heliFuel = 0;
    Global::isGameOver = true;
    world.step();
    EXPECT_FALSE(gp->dumyPlayer);
}

// Both outcomes deal with the helicopter, so each is run without one to show that its absence
// doesn't stop the result screen.
TEST_F(ResultsTest, AMissionWithoutHelicopterStillEnds) {
    withHeli = false;
    start();
    Global::isGameOver = true;
    world.step();
    world.run(2.1f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameOver(Clone)");

    // A second load of the mission gives a clean start for the win; withHeli is still false.
    start();
    win();
    world.run(2.1f);
    ASSERT_TRUE(gp->currnetMenu);
    EXPECT_EQ(gp->currnetMenu->name(), "GameSucces(Clone)");
}

// Soldiers are found by tag and go after a delay, aircraft by name and in the frame of the win.
TEST_F(ResultsTest, EnemiesGoAfterTwoSecondsAndEveryAircraftAtOnce) {
    start();
    Ref<SceneObject> soldier = &world.spawn("Soldier");
    soldier->setTag("Enemy");
    // As the aircraft levels fly them: several of the name, under two route roots.
    std::vector<Ref<SceneObject>> aircraft;
    for (const char* routeName : {"RouteA", "RouteB"}) {
        SceneObject& route = world.spawn(routeName);
        for (int i = 0; i < 3; ++i)
            aircraft.emplace_back(&world.spawn("AirCraft(Clone)", &route.transform()));
    }
    // Shares the start of the name, so matching by prefix would wrongly take it along.
    Ref<SceneObject> other = &world.spawn("AirCraftWreck");
    win();
    for (const Ref<SceneObject>& a : aircraft)
        EXPECT_FALSE(a);
    EXPECT_TRUE(other) << "only the aircraft of that name go";
    world.run(1.9f);
    EXPECT_TRUE(soldier);
    world.run(0.2f);
    EXPECT_FALSE(soldier);
}

TEST_F(ResultsTest, RateAndShareBonusesArePaidOnEveryPress) {
    store("totalCoins", 100);
    store("gameOverTurn", 4);
    Browser::reset();
    // Has to come before the presses, and after reset(), for the link to appear among the opened
    // pages.
    Browser::allow(Global::MarkeetLink);
    Share::reset();
    start();
    gp->ButtonClicked("btnRateus");
    gp->ButtonClicked("btnRateus");
    // 100 + 2 × 300 = 700: the second press pays again. The share below then adds 500, for 1200.
    EXPECT_EQ(stored("totalCoins", "0"), 700);
    EXPECT_EQ(Browser::opened(),
              (std::vector<std::string>{Global::MarkeetLink, Global::MarkeetLink}));
    gp->ButtonClicked("btnShare");
    EXPECT_EQ(stored("totalCoins", "0"), 1200);
    ASSERT_EQ(Share::shared().size(), 1u);
    EXPECT_EQ(Share::shared()[0].subject, Global::shareSubj);
    EXPECT_EQ(Share::shared()[0].text, Global::shareText);
    // Sharing leaves the failure count as it was; declining is what sets it back to 0, in the
    // field and in the store.
    EXPECT_EQ(stored("gameOverTurn", "0"), 4);
    gp->ButtonClicked("btnNotNowShare");
    EXPECT_EQ(gp->gameOverTurn, 0);
    EXPECT_EQ(stored("gameOverTurn", "0"), 0);
}

TEST_F(ResultsTest, NextClosesTheScreenAndLoadsTheNextLevelsScene) {
    store("selectedLevel", 2);
    start();
    win();
    world.run(2.1f);
    gp->ButtonClicked("btnNext");
    EXPECT_TRUE(Global::restartLevel);
    world.run(0.3f);  // the closing clip raises GameSuccessClose
    // The screen is removed by the clip's event at 0.2 s, and the indicator covers the wait until
    // the load.
    EXPECT_FALSE(gp->currnetMenu);
    EXPECT_TRUE(BusyIndicator::isShowing());
    world.run(0.6f);
    // The win has already moved the stored level from 2 to 3, so Next loads the scene by the
    // stored value.
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay2");  // level 3
}

TEST_F(ResultsTest, GameOverRestartReloadsTheMissionScene) {
    start();
    Global::isGameOver = true;
    world.step();
    world.run(2.1f);
    // By handle, not address: the reloaded controller may well sit where the old one was.
    const Ref<GamePlay> before = gp;
    gp->ButtonClicked("btnGamOverRestart");
    EXPECT_TRUE(Global::restartLevel);
    // Covers the closing clip and the wait of about half a second before the load.
    world.run(1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Mission");
    EXPECT_FALSE(before) << "the old mission is gone";
    EXPECT_NE(findObjectOfType<GamePlay>(), nullptr);
}

}  // namespace
