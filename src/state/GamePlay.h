#pragma once
// The controller of a running mission: one overlay on screen at a time, the win and loss tests
// every frame, hit feedback, pickups, the overlays' buttons and animation events, the in-mission
// interstitial policy and the short delayed loads that leave a mission.
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/gui/UiGraphics.h"
#include "platform/kits/BarDisplay.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/MissonObjective.h"
#include "state/levelHandler.h"
#include "vehicles/PickupSoundHolder.h"

#include <memory>
#include <string>
#include <vector>

class GamePlay : public PickupSoundHolder {
public:
    // Set in the scene.
    Ref<SceneObject> gamepause;
    // A slot the scene leaves unfilled stays an empty Ref, so test it before use.
    Ref<SceneObject> gameOver;
    Ref<SceneObject> gameSucess;
    Ref<SceneObject> gameOn;
    Ref<Transform> parentObject;
    // A shared_ptr keeps the texture alive for as long as this controller holds it.
    std::shared_ptr<Texture> texHited;
    Ref<BarDisplay> energyBar;
    Ref<SceneObject> player;
    Ref<SceneObject> menuCam;
    Ref<SceneObject> flightCam;
    Ref<SceneObject> healthBar;
    // Starts as two null clips, so indices 0 and 1 exist before the scene fills them, but either
    // may still be null.
    std::vector<std::shared_ptr<AudioClip>> btnClickSound =
        std::vector<std::shared_ptr<AudioClip>>(2);
    Ref<GoogleMobileAdsScript> googleMobileAdsScript;
    Ref<SceneObject> rewCoin;
    Ref<SceneObject> rewFuel;
    Ref<SceneObject> rewHealth;
    Ref<AudioSource> asReward;
    std::shared_ptr<AudioClip> acCoin;
    std::shared_ptr<AudioClip> acFuel;
    std::shared_ptr<AudioClip> acHealth;
    Ref<SceneObject> deadPlayer;
    Ref<levelHandler> gamePlayManeger;

    // Run time.
    Ref<SceneObject> currnetMenu;
    bool isRun1stTime = false;
    // Starts at 1, which Global::GetSceneName maps to "GamePlay1"; level 3, for example, would map
    // to "GamePlay2".
    int selectedLevel = 1;
    int selectedLevelTemp = 1;
    int gameOverTurn = 0;
    Rect rectFullScreen;
    Ref<AudioSource> source;
    Color alphaColor{1, 1, 1, 1};
    float hitVoiceTime = 0;
    int rewardCoin = 0;
    bool isRun = false;
    bool isPostion1 = false;
    bool isPostion2 = false;
    Ref<WeaponHolder> gunhandler;
    Ref<Animator> PlayerAnim;
    Ref<Animator> pauseClose;
    Ref<AudioSource> hitSound;
    Ref<MissonObjective> missonObjective;
    Ref<SceneObject> dumyPlayer;
    int totalshot = 0;
    int totalmissionDallor = 0;
    int missionUnlock = 1;
    Ref<ui::Text> headShot;
    Ref<ui::Text> lungsShot;
    Ref<ui::Text> bodyShot;
    Ref<ui::Text> total;
    Ref<ui::Text> totalDallor;
    Ref<ui::Text> headShotReward;
    Ref<ui::Text> bodyShotReward;
    Ref<ui::Text> lungShotReward;
    Ref<Animator> rewardAnim;
    Ref<Animator> objectiveAnim;
    Ref<Animator> rateus;

    // Kept for the scenes that still set them; nothing reads them.
    Ref<SceneObject> bloodPanel;
    Ref<SceneObject> MainMenu;
    Ref<SceneObject> enemy;
    std::shared_ptr<AudioClip> deathsound;
    Ref<ui::Text> coins;
    Ref<SceneObject> rateusPanel;
    Ref<SceneObject> rew2X;
    Ref<Behaviour> walkHandle;
    std::shared_ptr<AudioClip> ac2X;

    // Shared by every instance.
    static inline bool isPause = false;
    // playerHited is static and can reach no instance field without an object, so the values it
    // works on must be static too. Global has its own isPause and hitedTime; these are separate
    // variables, and writing one pair does not change the other.
    static inline float alphaHited = 0.5f;
    static inline float hitedTime = -5.0f;

    // Passes each field to the visitor by reference under its name, so the visitor can read or
    // write it. A new field that scenes must be able to set needs a line here. The three static
    // values and the two event tokens are left out.
    template <class V>
    void describe(V& v) {
        v("gamepause", gamepause);
        v("gameOver", gameOver);
        // The key repeats the member's spelling exactly, as do "currnetMenu" and "isPostion1".
        // Scene data is matched by these strings, so a renamed member must keep its old key or the
        // scenes must change with it.
        v("gameSucess", gameSucess);
        v("gameOn", gameOn);
        v("parentObject", parentObject);
        v("texHited", texHited);
        v("energyBar", energyBar);
        v("player", player);
        v("menuCam", menuCam);
        v("flightCam", flightCam);
        v("healthBar", healthBar);
        v("btnClickSound", btnClickSound);
        v("googleMobileAdsScript", googleMobileAdsScript);
        v("rewCoin", rewCoin);
        v("rewFuel", rewFuel);
        v("rewHealth", rewHealth);
        v("asReward", asReward);
        v("acCoin", acCoin);
        v("acFuel", acFuel);
        v("acHealth", acHealth);
        v("deadPlayer", deadPlayer);
        v("gamePlayManeger", gamePlayManeger);
        v("currnetMenu", currnetMenu);
        v("isRun1stTime", isRun1stTime);
        v("selectedLevel", selectedLevel);
        v("selectedLevelTemp", selectedLevelTemp);
        v("gameOverTurn", gameOverTurn);
        v("rectFullScreen", rectFullScreen);
        v("source", source);
        v("alphaColor", alphaColor);
        v("hitVoiceTime", hitVoiceTime);
        v("rewardCoin", rewardCoin);
        v("isRun", isRun);
        v("isPostion1", isPostion1);
        v("isPostion2", isPostion2);
        v("gunhandler", gunhandler);
        v("PlayerAnim", PlayerAnim);
        v("pauseClose", pauseClose);
        v("hitSound", hitSound);
        v("missonObjective", missonObjective);
        v("dumyPlayer", dumyPlayer);
        v("totalshot", totalshot);
        v("totalmissionDallor", totalmissionDallor);
        v("missionUnlock", missionUnlock);
        v("headShot", headShot);
        v("lungsShot", lungsShot);
        v("bodyShot", bodyShot);
        v("total", total);
        v("totalDallor", totalDallor);
        v("headShotReward", headShotReward);
        v("bodyShotReward", bodyShotReward);
        // The spelling differs from "lungsShot" above; the two keys are not formed by one pattern.
        v("lungShotReward", lungShotReward);
        v("rewardAnim", rewardAnim);
        v("objectiveAnim", objectiveAnim);
        v("rateus", rateus);
        // The unread fields are still visited, so scenes that carry these keys find a member for
        // them.
        v("bloodPanel", bloodPanel);
        v("MainMenu", MainMenu);
        v("enemy", enemy);
        v("deathsound", deathsound);
        v("coins", coins);
        v("rateusPanel", rateusPanel);
        v("rew2X", rew2X);
        v("walkHandle", walkHandle);
        v("ac2X", ac2X);
    }

    // Every source of player damage calls this: the blood overlay comes back at full opacity.
    static void playerHited();

    // asReward, for the player's helicopter.
    AudioSource* pickupSound() const override { return asReward.get(); }
    void setPickupSound(AudioSource* kit) override { asReward = kit; }

    // position and tag are copies, so they stay valid even if the enemy is destroyed during the
    // call. root is a bare pointer that keeps nothing alive and must not be stored.
    void OnEnemyDead(Vector3 position, std::string tag, SceneObject* root);
    void BulletHited(SceneObject* obj, std::string tag);
    // GamePlayMenuBtnClick passes its BtnClicked here and its AnEvent to AnimEvent. The name
    // belongs to the caller, so copy it if it is needed after the call returns.
    void ButtonClicked(const std::string& btnName);
    void AnimEvent(const std::string& eventName);

    void PauseMenu();
    void ResumeMenu();
    void MovePlayer();
    void ShowAdInstertetial();
    void DestroyEnemy();
    // Both loads hand back a Routine, so code after the call must not assume that the scene has
    // already changed.
    Routine Load(int level);
    Routine LoadCurrentLevel(int level);

    // Results.
    void GameOver();
    void GameSucesss();
    void GameOverMenu();
    void GameSucessManu();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void update() override;
    void onGui() override;

private:
    void runSuccess();
    void runFailure();
    void click(int index);
    void replaceOverlay(const Ref<SceneObject>& overlayTemplate);
    void setResultCamera();
    void destroyPlayerHeli();
    void hidePlayerGuns();  // the weapon holder on the "Player" object
    // Shows the HUD's move and step buttons where the player stands at a post.
    void showMoveControls(SceneObject& hud);

    EventToken deadToken_;
    EventToken hitedToken_;
};
