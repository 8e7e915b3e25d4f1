#pragma once
// Prepares the selected level when the mission starts: places the player, shows the level's
// object groups, writes the level's target, drain rates and countdown into Global, fixes the
// gun on the aircraft levels and puts up the in-game HUD.
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/MissonObjective.h"
#include "state/Timer.h"

#include <memory>
#include <string>
#include <vector>

class levelHandler : public Behaviour {
public:
    std::string playerTag = "Player";
    Ref<SceneObject> Player;  // template of the player rig
    Ref<SceneObject> menuCam;
    Ref<Transform> PlyerGenPos;
    Ref<Transform> PlyerGenPosAircraft;
    Ref<SceneObject> scene1Ship;
    std::vector<Ref<SceneObject>> ObjectsShowInLevel1;
    std::vector<Ref<SceneObject>> ObjectsShowInLevel2;
    std::vector<Ref<SceneObject>> ObjectsShowInLevel3;
    std::vector<Ref<SceneObject>> ObjectsShowInLevel4;
    std::vector<Ref<SceneObject>> ObjectsShowInLevel5;
    std::vector<std::shared_ptr<AnimatorController>> AnimControllerList;
    int selectedLevel = 1;
    Ref<Timer> timer;
    Ref<SceneObject> GameOn;  // template of the in-game HUD
    Ref<SceneObject> currnetMenus;
    Ref<Transform> parentObject;
    Ref<SceneObject> healtbar;
    Ref<MissonObjective> missonObjective;
    Ref<Animator> animator;
    std::vector<int> levelInPlayerNotMove = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    Ref<SceneObject> actionCam;
    Ref<GoogleMobileAdsScript> googleMobileAdsScript;

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
        v("Player", Player);
        v("menuCam", menuCam);
        v("PlyerGenPos", PlyerGenPos);
        v("PlyerGenPosAircraft", PlyerGenPosAircraft);
        v("scene1Ship", scene1Ship);
        v("ObjectsShowInLevel1", ObjectsShowInLevel1);
        v("ObjectsShowInLevel2", ObjectsShowInLevel2);
        v("ObjectsShowInLevel3", ObjectsShowInLevel3);
        v("ObjectsShowInLevel4", ObjectsShowInLevel4);
        v("ObjectsShowInLevel5", ObjectsShowInLevel5);
        v("AnimControllerList", AnimControllerList);
        v("selectedLevel", selectedLevel);
        v("timer", timer);
        v("GameOn", GameOn);
        v("currnetMenus", currnetMenus);
        v("parentObject", parentObject);
        v("healtbar", healtbar);
        v("missonObjective", missonObjective);
        v("animator", animator);
        v("levelInPlayerNotMove", levelInPlayerNotMove);
        v("actionCam", actionCam);
        v("googleMobileAdsScript", googleMobileAdsScript);
    }

    // False when selectedLevel is one of the levels in which the player does not walk.
    bool AllowToMovePlayer();
    void BannerAd();
    // Whether the level set up last stands the player at a firing position he can step about
    // on (the ground and ship levels); the aircraft-borne gun rides its orbit instead.
    bool PlayerStandsAtAPost() const;

protected:
    void onEnable() override;
    void onDestroy() override;
};
