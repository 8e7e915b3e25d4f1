#include "state/levelHandler.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/ContentFields.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/kits/TouchControls.h"
#include "platform/sdk/Analytics.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/MissonObjective.h"
#include "state/StoredValues.h"
#include "state/Timer.h"

#include <algorithm>
#include <optional>

namespace {
// One level's settings. A row is found by level number minus one, so inserting or reordering rows
// renumbers the levels.
struct LevelRow {
    bool keepShip;
    bool aircraftSpawn;  // PlyerGenPosAircraft instead of PlyerGenPos
    float spawnYaw;
    int group;  // ObjectsShowInLevel1..5
    float healthDecRatio;
    float fuelDecRatio;
    int targetKill;
    float timer;
    // The orbiting aim camera of the aircraft levels; 0 leaves it as it is.
    float aimRotationSpeed;
    int bonusFrom;  // arms the rate-for-bonus offer when the stored count is this; 0: never
};

// Levels 1..10.
constexpr LevelRow kLevels[] = {
    {false, true, 30, 1, 8.0f, 15.0f, 2, 120, 11, 0},
    {false, false, 30, 2, 0.53f, 7.0f, 7, 120, 0, 0},
    {true, false, 0, 1, 0.48f, 7.0f, 8, 100, 0, 1},
    {true, false, -40, 2, 0.8f, 7.0f, 6, 120, 0, 0},
    {false, false, 30, 3, 0.65f, 4.5f, 9, 120, 0, 0},
    // The helicopter level drains at the tank's own default of 10: at 5 a full tank lasts
    // 100 s, so inside the level's 70 s it could never run dry.
    {true, false, 30, 4, 0.7f, 10.0f, 8, 70, 0, 2},
    {false, true, 30, 1, 16.5f, 11.4f, 5, 120, 10, 0},
    {true, false, 30, 4, 0.4f, 5.2f, 12, 120, 0, 0},
    {false, false, 30, 5, 0.5f, 5.8f, 11, 120, 0, 0},
    {true, false, 30, 5, 0.48f, 5.6f, 16, 120, 0, 0},
};

void activateAll(const std::vector<Ref<SceneObject>>& group) {
    for (const auto& object : group)
        if (object) object->setActive(true);
}

// The aim camera comes with the player rig; it is reached by its type name so the set-up does
// not depend on the camera's code.
void tuneAimCamera(SceneObject& player, float rotationSpeed) {
    const std::string values =
        fmt::format(R"({{"rotationSpeed": {}, "distance": 700, "height": 6}})", rotationSpeed);
    for (Component* c : player.getComponentsInChildren<Component>(true)) {
        if (c->type().name != "CameraRotation") continue;
        for (const auto& error : readFields(*c, values))
            Log::warn("aim camera: {}", error.message);
    }
}
// The orbit carries the gun round its circle aboard the rig's gunship: the gunship shows, and
// the strafe buttons have nothing to move.
void rideTheOrbit(SceneObject& player) {
    if (Transform* ship = player.transform().find("IntaintPlayer(Clone)/Gunship"))
        ship->gameObject().setActive(true);
    for (Component* c : player.getComponentsInChildren<Component>(true))
        if (c->type().name == "movePlayer")
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->setEnabled(false);
}
}  // namespace

bool levelHandler::AllowToMovePlayer() {
    // The default list covers levels 1 to 22, so every level in the table answers false unless the
    // scene supplies a shorter list.
    if (std::find(levelInPlayerNotMove.begin(), levelInPlayerNotMove.end(), selectedLevel) !=
        levelInPlayerNotMove.end())
        return false;
    Log::info("{}", selectedLevel);
    return true;
}

void levelHandler::BannerAd() {}

void levelHandler::onDestroy() {
    // The countdown belongs to the mission this set-up started: a menu loaded after it (pause,
    // then main menu) must not count down, nor lose a mission at zero.
    Global::useTimer = false;
}

bool levelHandler::PlayerStandsAtAPost() const {
    if (selectedLevel < 1 || selectedLevel > static_cast<int>(std::size(kLevels))) return false;
    return !kLevels[selectedLevel - 1].aircraftSpawn;
}

void levelHandler::onEnable() {
    if (googleMobileAdsScript) googleMobileAdsScript->RequestBanner();
    TouchControls::setSensitivity("Touchpad", 1.66f);
    if (actionCam) actionCam->setActive(true);
    if (SceneObject* hud = SceneObject::find("GameOn(Clone)"))
        Messages::send(*hud, "UpdateMissionObjectives");

    Global::ismainMenu = false;
    Global::currentGun = stored::currentGun.get();
    selectedLevel = stored::selectedLevel.get();
    Log::info("selectedLevel{}", selectedLevel);

    Global::playerHealth = 100;
    if (healtbar) healtbar->setActive(true);

    for (int level : levelInPlayerNotMove) {
        if (level != selectedLevel || !GameOn) continue;
        currnetMenus = &instantiate(*GameOn, parentObject.get(), false);
    }

    Analytics::logEvent("LevelHandler", {{"startLevel", selectedLevel}});
    Global::useTimer = false;

    if (selectedLevel >= 1 && selectedLevel <= static_cast<int>(std::size(kLevels))) {
        const LevelRow& row = kLevels[selectedLevel - 1];
        if (!row.keepShip && scene1Ship) destroy(*scene1Ship);

        const std::vector<Ref<SceneObject>>* groups[] = {&ObjectsShowInLevel1, &ObjectsShowInLevel2,
                                                         &ObjectsShowInLevel3, &ObjectsShowInLevel4,
                                                         &ObjectsShowInLevel5};
        const auto& group = *groups[row.group - 1];
        // Level 4 places its player only where its group exists in the scene.
        const bool place = selectedLevel != 4 || !ObjectsShowInLevel2.empty();
        const Ref<Transform>& spawn = row.aircraftSpawn ? PlyerGenPosAircraft : PlyerGenPos;
        if (place && Player && spawn) {
            SceneObject& player =
                instantiate(*Player, spawn->position(), Quaternion::euler(0, row.spawnYaw, 0));
            if (row.aimRotationSpeed > 0) {
                tuneAimCamera(player, row.aimRotationSpeed);
                rideTheOrbit(player);
            }
        }
        if (row.aimRotationSpeed > 0 && actionCam) actionCam->setActive(false);
        if (selectedLevel == 1 || selectedLevel == 2) Global::currentGun = 3;
        if (row.bonusFrom > 0 && stored::showBonusCount.get() == row.bonusFrom) {
            stored::showBonusCount.set(row.bonusFrom + 1);
            stored::showBonus.set(true);
            saveStore();
        }
        if (place) activateAll(group);

        Global::playerHealthDecRatio = row.healthDecRatio;
        Global::heliFuelDecRatio = row.fuelDecRatio;
        Global::targetKill = row.targetKill;
        if (timer) {
            Global::useTimer = true;
            timer->StartMission(row.timer);
        }
    }

    if (menuCam) menuCam->setActive(false);
    Screen::setSleepTimeout(Screen::SleepTimeout::NeverSleep);
    AudioListener::volume = stored::musicVolume();
}
CONTENT_LOOKUP(levelHandler, "GameOn(Clone)", MissonObjective);

REGISTER_COMPONENT(levelHandler);
REGISTER_MESSAGE(levelHandler, BannerAd);
