/*
 * Runs a mission up to its result screen. update polls the counters and flags in Global, and the
 * first frame that meets a win or loss condition calls runSuccess or runFailure, one of them once
 * per scene. Each clears the field, and two seconds later an invoked method puts up the result
 * overlay. Overlays replace one another through currnetMenu. A button name given to ButtonClicked
 * often only starts a closing animation, whose event then reaches AnimEvent, where the overlay is
 * swapped or the scene load begins. Kills and bullet hits arrive through two subscriptions held
 * while the component is enabled.
 */
#include "state/GamePlay.h"

#include "platform/content/ContentLookups.h"
#include "platform/sdk/Browser.h"

#include "combat/ActionBullet.h"
#include "combat/Status.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Gui.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/kits/BarDisplay.h"
#include "platform/sdk/Analytics.h"
#include "services/GoogleMobileAdsScript.h"
#include "services/InterstitialPolicy.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/MissonObjective.h"
#include "state/StoredEntries.h"
#include "state/StoredValues.h"
#include "state/levelHandler.h"
#include "vehicles/HeliFuel.h"
#include "vehicles/MedicalKit.h"

#include <algorithm>

namespace {
// Coins per hit; GameSucessManu multiplies them by the hit counts in Global.
constexpr int kHeadShotPrice = 100;
constexpr int kBodyShotPrice = 70;
constexpr int kLegShotPrice = 50;
constexpr int kRateBonus = 300;
constexpr int kShareBonus = 500;

// The animator on the object at this path, if both exist.
Animator* animatorAt(std::string_view path) {
    SceneObject* obj = SceneObject::find(path);
    return obj ? obj->getComponent<Animator>() : nullptr;
}
// Does nothing when the object or its animator is absent, so a button may address a panel that is
// not on screen.
void setAnimBool(std::string_view path, std::string_view parameter, bool value) {
    if (Animator* anim = animatorAt(path)) anim->setBool(parameter, value);
}
void playClip(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
    if (source && clip) source->playOneShot(clip);
}

}  // namespace

void GamePlay::playerHited() {
    alphaHited = 1;
    hitedTime = Time::time();
}

// The values in Global outlive a scene, so those of the last mission are reset here before update
// tests them; a leftover isSuccess would end the new mission at once. targetKill and heliFuel are
// read by this class but not set here.
void GamePlay::onCreate() {
    isRun1stTime = false;
    Global::isPause = false;
    Global::isGameOver = false;
    Global::isSuccess = false;
    Global::isBulletFired = false;
    Global::totalKill = 0;
    Global::totalBulletShot = 0;
    Global::score = 0;
    Global::headShots = 0;
    Global::bodyshot = 0;
    Global::legShot = 0;
    Global::playerHealth = 100;
    // Puts the last hit far enough back that no hit picture shows even at time 0, since 0 > -5 +
    // 2.5.
    hitedTime = -5;

    gameOverTurn = stored::gameOverTurn.get();
    source = getComponent<AudioSource>();
    selectedLevel = selectedLevelTemp = stored::selectedLevel.get();
    rectFullScreen = Rect(0, 0, screenWidth(), screenHeight());
}

void GamePlay::onEnable() {
    // Both callbacks capture this, so their tokens are kept for onDisable. Without the
    // unsubscribing there, an event could call into a component that is already gone.
    deadToken_ =
        Status::OnDead.subscribe([this](Vector3 position, std::string tag, SceneObject* root) {
            OnEnemyDead(position, std::move(tag), root);
        });
    hitedToken_ = ActionBullet::OnHited.subscribe(
        [this](SceneObject* obj, std::string tag) { BulletHited(obj, std::move(tag)); });
    if (flightCam) flightCam->setActive(false);
    selectedLevelTemp = stored::selectedLevel.get();
    if (googleMobileAdsScript) googleMobileAdsScript->RequestInterstitial();
}

void GamePlay::onDisable() {
    Status::OnDead.unsubscribe(deadToken_);
    ActionBullet::OnHited.unsubscribe(hitedToken_);
}

void GamePlay::onStart() {
    Application::setTargetFrameRate(60);
}

void GamePlay::update() {
    // Until the bar is found it is looked for each frame, and it gets its first value on the frame
    // after. A health of 45 is passed as 0.45.
    if (energyBar) {
        energyBar->setValue(Global::playerHealth / 100.0f);
    } else if (SceneObject* bar = SceneObject::find("HeartHealthBar")) {
        energyBar = bar->getComponent<BarDisplay>();
    }

    // Back toggles the pause only while the mission is undecided, so it cannot put the pause
    // overlay in place of a result screen.
    if (Input::isBackPressed() && !Global::isSuccess && !Global::isGameOver &&
        !Global::ismainMenu) {
        isPause = !isPause;
        if (isPause)
            PauseMenu();
        else
            ResumeMenu();
    }

    if (Bindings::pressed(Action::MovePosition)) MovePlayer();

    // The member leads and the global follows: a value written to Global::isPause elsewhere lasts
    // only until this line next runs.
    Global::isPause = isPause;

    // With no overlay on record, adopts a HUD already in the scene, so that the next
    // replaceOverlay removes it instead of leaving it underneath.
    if (!currnetMenu) {
        currnetMenu = SceneObject::find("GameOn(Clone)");
        if (currnetMenu) showMoveControls(*currnetMenu);
    }

    // Success is tested first: a last kill and a fatal hit in the same frame count as a win. A
    // win another part declares (the route's end point, a cleared last area) ends it the same
    // way; otherwise everything would stand frozen with no screen to leave by.
    if ((Global::totalKill >= Global::targetKill || Global::isSuccess) && !isRun1stTime) runSuccess();
    // isRun1stTime is true once a result has run, not before. runSuccess sets it, so this test
    // fails on a winning frame, and from then on both results are blocked until the scene loads
    // again.
    if ((Global::playerHealth <= 0 || Global::isGameOver) && !isRun1stTime) runFailure();
}
CONTENT_LOOKUP(GamePlay, "HeartHealthBar", BarDisplay);
CONTENT_LOOKUP(GamePlay, "GameOn(Clone)");

void GamePlay::onGui() {
    const float now = Time::time();
    if (now > hitedTime + 2.5f || Global::isSuccess || Global::isGameOver) return;

    // Takes off a fiftieth of what is left at each call, 1, then 0.98, then 0.9604, so the speed
    // of the fade follows how often onGui runs, not the clock.
    alphaHited += (0 - alphaHited) / 50;
    alphaColor.a = alphaHited;
    gui::setColor(alphaColor);
    gui::drawTexture(rectFullScreen, texHited);

    SceneObject* voice = SceneObject::findWithTag("player_hited_sound");
    hitSound = voice ? voice->getComponent<AudioSource>() : nullptr;
    // However many hits land, the voice does not overlap itself and starts at most once in five
    // seconds.
    if (hitSound && !hitSound->isPlaying() && now > hitVoiceTime + 5) {
        hitVoiceTime = now;
        hitSound->play();
    }
    // Back to opaque white, or whatever is drawn next would keep the faded colour.
    gui::setColor(Color{1, 1, 1, 1});
}

// Keeps at most one overlay on record by destroying the old one before making the new one under
// parentObject. A missing template leaves currnetMenu null, and update then goes back to looking
// for a HUD.
void GamePlay::replaceOverlay(const Ref<SceneObject>& overlayTemplate) {
    if (currnetMenu) destroy(*currnetMenu);
    currnetMenu = nullptr;
    if (overlayTemplate) currnetMenu = &instantiate(*overlayTemplate, parentObject.get(), false);
}

// An index without a sound in btnClickSound is silent, so a scene may supply fewer sounds than the
// buttons ask for.
void GamePlay::click(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= btnClickSound.size()) return;
    playClip(source.get(), btnClickSound[static_cast<std::size_t>(index)]);
}

void GamePlay::hidePlayerGuns() {
    if (SceneObject* p = SceneObject::findWithTag("Player"))
        if (auto* holder = p->getComponentInChildren<WeaponHolder>(true)) holder->hideAll();
}

// The buttons' visibility belongs to this one HUD instance, so each newly made HUD has to be
// passed through here. Without a gamePlayManeger the buttons are hidden.
void GamePlay::showMoveControls(SceneObject& hud) {
    const bool atPost = gamePlayManeger && gamePlayManeger->PlayerStandsAtAPost();
    for (const char* name : {"btnMoveP1", "btnMoveP2", "btnStepLeft"})
        if (Transform* t = hud.transform().find(name)) t->gameObject().setActive(atPost);
}

// Does not touch isPause: both callers set it first, and update passes it on to Global.
void GamePlay::PauseMenu() {
    if (SceneObject* p = SceneObject::findWithTag("Player")) {
        gunhandler = p->getComponentInChildren<WeaponHolder>(true);
        if (gunhandler)
            if (WeaponControl* gun = gunhandler->currentWeapon()) gun->setZooming(false);
        if (auto* audio = p->getComponent<AudioSource>()) audio->stop();
    }
    replaceOverlay(gamepause);
    AudioListener::volume = 0;
    ShowAdInstertetial();
    Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
    Application::setTargetFrameRate(60);
}

void GamePlay::ResumeMenu() {
    if (SceneObject* p = SceneObject::findWithTag("Player")) {
        if (auto* audio = p->getComponent<AudioSource>()) audio->play();
    }
    // The pause menu's closing clip raises "ClosePause", which puts the HUD back.
    pauseClose = animatorAt("GamePause(Clone)/Pause");
    if (pauseClose) pauseClose->setBool("Pause", false);
    // Taken from the stored setting, since PauseMenu sets the listener to 0 and keeps no earlier
    // value.
    AudioListener::volume = stored::musicVolume();
    Screen::setSleepTimeout(Screen::SleepTimeout::NeverSleep);
    Application::setTargetFrameRate(60);
}
CONTENT_LOOKUP(GamePlay, "GamePause(Clone)/Pause", Animator);

void GamePlay::ShowAdInstertetial() {
    offerInterstitial({stored::totalIntertitialShown, stored::totalIntertitials, 5, 1},
                      googleMobileAdsScript.get());
}

void GamePlay::OnEnemyDead(Vector3 position, std::string tag, SceneObject*) {
    if (tag == "AirCraft") return;
    // A roll of 3 drops health, 2 drops fuel and any other coins; a pickup that is not set drops
    // nothing. The drop is destroyed 3.5 to 4.5 seconds later.
    const int r = Random::range(1, 4);
    const Ref<SceneObject>& pickup = r == 3 ? rewHealth : r == 2 ? rewFuel : rewCoin;
    const float lifetime = Random::range(3.5f, 4.5f);
    if (!pickup) return;
    SceneObject& drop = instantiate(*pickup, position, Quaternion::identity());
    destroy(drop, lifetime);
}

// Pays for a shot pickup by its tag. rewardCoin gathers the sum until GameSucessManu pays it out,
// while Global::rewCoin holds just the latest amount: a medical kit, a fuel pickup and a coin
// leave 40 in the first and 25 in the second.
void GamePlay::BulletHited(SceneObject* obj, std::string tag) {
    if (!obj) return;
    if (tag == "MedicalKitParachute" || tag == "RewMedicalKit") {
        Global::rewCoin = 5;
        playClip(asReward.get(), acHealth);
        MedicalKit::MedicalKitFound();
        rewardCoin += 5;
    } else if (tag == "RewHeliFuel" || tag == "HeliFuelParachute") {
        Global::rewCoin = 10;
        playClip(asReward.get(), acFuel);
        if (tag == "RewHeliFuel")
            HeliFuel::HeliFuelFound();
        else
            HeliFuel::HeliFuelParachuteFound();
        rewardCoin += 10;
    } else if (tag == "RewCoin") {
        missonObjective = findObjectOfType<MissonObjective>();
        playClip(asReward.get(), acCoin);
        Global::rewCoin = 25;
        if (missonObjective && missonObjective->avlDallors) {
            ui::Text& balance = *missonObjective->avlDallors;
            // Changes the text on screen only; the stored balance waits for the win. Text that is
            // not a number counts as 0 and becomes 25.
            balance.text = std::to_string(parseStoredInt(balance.text).value_or(0) + 25);
        }
        rewardCoin += 25;
    } else {
        // Leaves before the destroy below, so a bullet that hits anything but a pickup does not
        // remove it from here.
        return;
    }
    destroy(*obj);
}

// Alternates between two moves: while isRun is false a press sets isMoveP1, and the next one sets
// isMoveP2. The animator must be enabled first, because AnimEvent switches it off when a move's
// event arrives.
void GamePlay::MovePlayer() {
    SceneObject* rig = SceneObject::find("Player(Clone)");
    PlayerAnim = rig ? rig->getComponent<Animator>() : nullptr;
    if (!PlayerAnim) return;
    PlayerAnim->setEnabled(true);
    if (isRun) {
        PlayerAnim->setBool("isMoveP2", true);
        isRun = false;
    } else {
        PlayerAnim->setBool("isMoveP1", true);
        isRun = true;
    }
}
CONTENT_LOOKUP(GamePlay, "Player(Clone)");

void GamePlay::DestroyEnemy() {
    // Enemies stay two more seconds, as long as the wait before the result overlay, while the
    // aircraft below go at once.
    for (SceneObject* e : SceneObject::findGameObjectsWithTag("Enemy"))
        destroy(*e, 2);
    // Every aircraft of that name, not only the first: a level flies several, and one left
    // circling would keep firing at the result screens' backdrop. A destroyed object reads as
    // gone to the lookup at once, so the loop ends.
    while (SceneObject* aircraft = SceneObject::find("AirCraft(Clone)")) destroy(*aircraft);
}
// Only the mission scene with aircraft has them.
CONTENT_LOOKUP_SOMEWHERE(GamePlay, "AirCraft(Clone)");

// Takes a level number for Global::LoadScene, whereas LoadCurrentLevel takes a scene index for
// SceneManager, despite its parameter's name. Callers must not swap the two.
Routine GamePlay::Load(int level) {
    BusyIndicator::show(BusySize::Small);
    co_await WaitForSeconds{0.5f};
    Global::LoadScene(level);
}

Routine GamePlay::LoadCurrentLevel(int level) {
    BusyIndicator::show(BusySize::Small);
    co_await WaitForSeconds{0.5f};
    SceneManager::loadScene(level);
}

void GamePlay::ButtonClicked(const std::string& btnName) {
    auto playerAnimator = [] {
        SceneObject* rig = SceneObject::find("Player(Clone)");
        return rig ? rig->getComponent<Animator>() : nullptr;
    };
    const int currentScene = SceneManager::activeSceneIndex();

    if (btnName == "btnPause") {
        click(0);
        isPause = true;
        AudioListener::volume = 0;
        PauseMenu();
    } else if (btnName == "btnResume") {
        click(1);
        ResumeMenu();
        isPause = false;
    } else if (btnName == "btnbcMenu" || btnName == "btnRestart") {
        // Both buttons reload the running scene; this flag is the only difference between them.
        if (btnName == "btnRestart") Global::restartLevel = true;
        click(1);
        isPause = false;
        startRoutine(LoadCurrentLevel(currentScene));
    } else if (btnName == "btnMoveP1" || btnName == "btnMoveP2") {
        const bool first = btnName == "btnMoveP1";
        isPostion1 = first;
        isPostion2 = !first;
        PlayerAnim = playerAnimator();
        if (PlayerAnim) {
            PlayerAnim->setEnabled(true);
            PlayerAnim->setBool(first ? "isMoveP1" : "isMoveP2", true);
        }
    } else if (btnName == "btnNext") {
        // Nothing is loaded here. When the closing event arrives, AnimEvent loads selectedLevel,
        // which runSuccess has already moved on to the next mission.
        Global::restartLevel = true;
        click(1);
        // The closing clips raise "GameSuccessClose".
        setAnimBool("GameSucces(Clone)/Reward", "gameOver", false);
        setAnimBool("GameSucces(Clone)/Objective", "close", false);
    } else if (btnName == "btnContinue") {
        click(0);
        setAnimBool("GameOver(Clone)/Reward", "gameOver", false);
        setAnimBool("GameOver(Clone)/Objective", "close", false);
        Global::restartLevel = true;
        startRoutine(LoadCurrentLevel(currentScene));
    } else if (btnName == "btnGamOverRestart") {
        Global::restartLevel = true;
        click(1);
        // The closing clips raise "GameOverClose".
        setAnimBool("GameOver(Clone)/Reward", "newGameOver", false);
        setAnimBool("GameOver(Clone)/Objective", "close", false);
    } else if (btnName == "btnRateus") {
        rateus = animatorAt("GameSucces(Clone)/Rateus");
        if (rateus) rateus->setBool("Rateus", false);
        // The bonus is paid on the press, whatever the player then does in the store.
        Browser::openUrl(Global::MarkeetLink);
        stored::totalCoins.set(addCoins(stored::totalCoins.get(), kRateBonus));
        saveStore();
    } else if (btnName == "btnNotNowRate" || btnName == "btnNotNowShare") {
        setAnimBool(
            btnName == "btnNotNowRate" ? "GameSucces(Clone)/Rateus" : "GameOver(Clone)/Share",
            "Rateus", false);
        // Declining starts the count of lost missions, which runFailure raises, again from zero,
        // both in memory and in the store.
        gameOverTurn = 0;
        stored::gameOverTurn.set(gameOverTurn);
        saveStore();
    } else if (btnName == "btnShare") {
        setAnimBool("GameOver(Clone)/Share", "Rateus", false);
        stored::totalCoins.set(addCoins(stored::totalCoins.get(), kShareBonus));
        saveStore();
        // Comes after the save, so the bonus is kept even if the game is closed while sharing.
        Share::shareText(Global::shareSubj, Global::shareText);
    }
}
CONTENT_LOOKUP(GamePlay, "GameSucces(Clone)/Reward", Animator);
CONTENT_LOOKUP(GamePlay, "GameSucces(Clone)/Objective", Animator);
CONTENT_LOOKUP(GamePlay, "GameSucces(Clone)/Rateus", Animator);
CONTENT_LOOKUP(GamePlay, "GameOver(Clone)/Reward", Animator);
CONTENT_LOOKUP(GamePlay, "GameOver(Clone)/Objective", Animator);
CONTENT_LOOKUP(GamePlay, "GameOver(Clone)/Share", Animator);

void GamePlay::AnimEvent(const std::string& eventName) {
    if (eventName == "level1PlayerAnim" || eventName == "level1PlayerAnim2") {
        SceneObject* rig = SceneObject::find("Player(Clone)");
        PlayerAnim = rig ? rig->getComponent<Animator>() : nullptr;
        // Stops the animator where the move ended and clears its flag, so that a later press can
        // set it afresh; MovePlayer and the move buttons enable the animator again.
        if (PlayerAnim) {
            PlayerAnim->setEnabled(false);
            PlayerAnim->setBool(eventName == "level1PlayerAnim" ? "isMoveP1" : "isMoveP2", false);
        }
    } else if (eventName == "ClosePause") {
        replaceOverlay(gameOn);
        if (currnetMenu) showMoveControls(*currnetMenu);
    } else if (eventName == "GameSuccessClose") {
        click(1);
        // The routine is started on this component, not on the overlay, so destroying the overlay
        // next does not cut the load short.
        startRoutine(Load(selectedLevel));
        if (currnetMenu) destroy(*currnetMenu);
    } else if (eventName == "GameOverClose" || eventName == "RatusClose") {
        if (eventName == "RatusClose") click(1);
        startRoutine(LoadCurrentLevel(SceneManager::activeSceneIndex()));
        if (currnetMenu) destroy(*currnetMenu);
    }
}

// Results.

void GamePlay::runSuccess() {
    isRun1stTime = true;
    // A win by kill count raises the flag here too, which shuts off the back key and the hit
    // picture. The event below is logged before selectedLevel moves on, so it names the mission
    // just won.
    Global::isSuccess = true;
    Analytics::logEvent("GameSuccess", {{"Level", selectedLevel}, {"GunId", Global::currentGun}});
    GameSucesss();

    // Level 4 leads to 5 and 9 to 10; from 10 on the next mission is drawn at random.
    const int next = selectedLevel <= 9 ? selectedLevel + 1 : Random::range(1, 10);
    selectedLevel = next;
    stored::selectedLevel.set(next);
    missionUnlock = stored::missionUnlock.get();
    // The unlocked level only rises: with 10 unlocked, a random draw of 3 leaves it at 10.
    if (missionUnlock < next) stored::missionUnlock.set(next);
    saveStore();
}

// selectedLevel stays as it is, so the stored mission is still the one just lost. gameOverTurn is
// written to the store because onCreate reads it back there, which lets the count run on across
// reloads.
void GamePlay::runFailure() {
    isRun1stTime = true;
    Analytics::logEvent("GameOver", {{"Level", selectedLevel}, {"GunId", Global::currentGun}});
    GameOver();
    Global::isGameOver = true;
    ++gameOverTurn;
    stored::gameOverTurn.set(gameOverTurn);
    saveStore();
}

void GamePlay::destroyPlayerHeli() {
    if (player) destroy(*player, 2);
}

void GamePlay::GameSucesss() {
    DestroyEnemy();
    // Missions without a helicopter have no "PlayerHeli": the steps on it are skipped.
    player = SceneObject::findWithTag("PlayerHeli");
    hidePlayerGuns();
    destroyPlayerHeli();
    // The hit counts and rewardCoin are read only when this fires, so a pickup shot during the two
    // seconds is still paid.
    invoke(&GamePlay::GameSucessManu, 2);
}

// Goes by selectedLevelTemp, the mission actually played, because runSuccess has changed
// selectedLevel by the time the result screen comes. Missions 1 and 7 use the flight camera where
// there is one; the others use the menu camera.
void GamePlay::setResultCamera() {
    if ((selectedLevelTemp == 1 || selectedLevelTemp == 7) && flightCam) {
        flightCam->setActive(true);
        if (menuCam) menuCam->setActive(false);
    } else {
        if (menuCam) menuCam->setActive(true);
        if (flightCam) flightCam->setActive(false);
    }
}

void GamePlay::GameSucessManu() {
    setResultCamera();
    if (healthBar) healthBar->setActive(false);
    // Must come before the lookups below, which find the score texts by name once the overlay is
    // in the scene.
    replaceOverlay(gameSucess);

    auto textOf = [](std::string_view name) -> ui::Text* {
        SceneObject* obj = SceneObject::find(name);
        return obj ? obj->getComponent<ui::Text>() : nullptr;
    };
    headShot = textOf("headShotScore");
    lungsShot = textOf("lungShotScore");
    bodyShot = textOf("bodyShotScore");
    total = textOf("totalShotScore");
    totalDallor = textOf("tDallor");
    headShotReward = textOf("hReward");
    lungShotReward = textOf("lReward");
    bodyShotReward = textOf("bReward");

    const int headPrice = Global::headShots * kHeadShotPrice;
    const int bodyPrice = Global::bodyshot * kBodyShotPrice;
    const int legPrice = Global::legShot * kLegShotPrice;
    auto show = [](const Ref<ui::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    show(headShot, std::to_string(Global::headShots));
    show(bodyShot, std::to_string(Global::bodyshot));
    // The leg shots are shown in the texts named for the lungs, here and in lungShotReward.
    show(lungsShot, std::to_string(Global::legShot));
    show(headShotReward, std::to_string(headPrice) + "$");
    show(bodyShotReward, std::to_string(bodyPrice) + "$");
    show(lungShotReward, std::to_string(legPrice) + "$");

    // With a mission reward of 500, two head shots, one body shot and one leg shot make 500 + 200
    // + 70 + 50 = 820. If 30 coins of pickups were collected, 850 is paid while the screen shows
    // 820.
    totalshot = Global::eachMissionReward + headPrice + bodyPrice + legPrice;
    totalmissionDallor = totalshot;
    show(total, std::to_string(totalshot));
    show(totalDallor, std::to_string(totalmissionDallor));

    // The pickup coins are paid with the mission reward; the screen does not list them.
    stored::totalCoins.set(
        addCoins(stored::totalCoins.get(), std::int64_t{totalshot} + rewardCoin));
    saveStore();
    // The one place the pickup coins show outside the game (scripted runs read them here).
    Log::info("mission paid: {} for the mission and the hits, {} for pickups", totalshot,
              rewardCoin);

    if (gamePlayManeger) gamePlayManeger->setEnabled(false);
    Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);

    const int shown = stored::totalIntertitialShown.get();
    // True at 3, 6, 9 and so on; the first test keeps out 0, which also divides by 3.
    if (shown >= 3 && shown % 3 == 0) ShowAdInstertetial();
}
CONTENT_LOOKUP(GamePlay, "headShotScore", ui::Text);
CONTENT_LOOKUP(GamePlay, "lungShotScore", ui::Text);
CONTENT_LOOKUP(GamePlay, "bodyShotScore", ui::Text);
CONTENT_LOOKUP(GamePlay, "totalShotScore", ui::Text);
CONTENT_LOOKUP(GamePlay, "tDallor", ui::Text);
CONTENT_LOOKUP(GamePlay, "hReward", ui::Text);
CONTENT_LOOKUP(GamePlay, "lReward", ui::Text);
CONTENT_LOOKUP(GamePlay, "bReward", ui::Text);

void GamePlay::GameOver() {
    // Null in a mission without a helicopter, in which case neither a body is placed nor a
    // helicopter destroyed.
    player = SceneObject::findWithTag("PlayerHeli");
    hidePlayerGuns();
    // An empty tank shows no body.
    if (Global::heliFuel > 0 && deadPlayer && player)
        dumyPlayer =
            &instantiate(*deadPlayer, player->transform().position(), Quaternion::identity());
    DestroyEnemy();
    // Unlike after a win, the HUD goes at once, and no overlay takes its place until GameOverMenu
    // runs two seconds later.
    if (currnetMenu) destroy(*currnetMenu);
    currnetMenu = nullptr;
    destroyPlayerHeli();
    invoke(&GamePlay::GameOverMenu, 2);
    ShowAdInstertetial();
}

// Pays nothing: the coins gathered in rewardCoin and the prices of the hits are credited only on
// the success screen. The body that GameOver placed is removed before the overlay appears.
void GamePlay::GameOverMenu() {
    setResultCamera();
    if (healthBar) healthBar->setActive(false);
    if (dumyPlayer) destroy(*dumyPlayer);
    replaceOverlay(gameOver);
    Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
}

REGISTER_COMPONENT(GamePlay);
