/*
 * Holds the screen's scene references, the progress values read from the store and the flag that
 * marks the exit dialog as open. Button handlers are public and take the button's name, while the
 * lifecycle hooks fill the progress values that those handlers test.
 */
#pragma once
// The region screen: three regions, each its own scene, the later ones locked until the
// missions before them are open. Also the screen's own exit dialog and its exit interstitial.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "services/GoogleMobileAdsScript.h"

#include <string>

class SceneLevelHandler : public Behaviour {
public:
    // Overwritten from the store in onCreate. Region two needs at least 2, region three more than
    // 2.
    int missionUnlock = 0;
    Ref<ui::Button> btnRegion1;
    Ref<ui::Button> btnRegion2;
    Ref<ui::Button> btnRegion3;
    Ref<SceneObject> lockm2;
    Ref<SceneObject> lockm3;
    // True from the back press until btnNo; MissionSelect ignores clicks meanwhile.
    bool Exitdailog = false;
    Ref<SceneObject> exitMenu;
    Ref<Transform> parentObject;
    Ref<SceneObject> ExitClone;
    // Shared by the locked and the completed message; btnReDailogBack hides it.
    Ref<SceneObject> RegionLockDailog;
    Ref<ui::Text> Headingtex;
    Ref<ui::Text> line2;
    Ref<ui::Text> line3;
    Ref<ui::Text> line4;
    // Read in onStart. Below 9 the first region can still be entered, below 19 the second; the
    // third has no upper limit.
    int selectedLevel = 0;
    Ref<GoogleMobileAdsScript> googleMobileAdsScript;
    // Kept for the scenes that set them; nothing reads them.
    int levelcomplete = 0;
    int misssion = 0;

    // Each field is paired with a string name, odd spellings included. Renaming a member need not
    // change its string, which is what a visitor sees.
    template <class V>
    void describe(V& v) {
        v("missionUnlock", missionUnlock);
        v("btnRegion1", btnRegion1);
        v("btnRegion2", btnRegion2);
        v("btnRegion3", btnRegion3);
        v("lockm2", lockm2);
        v("lockm3", lockm3);
        v("Exitdailog", Exitdailog);
        v("exitMenu", exitMenu);
        v("parentObject", parentObject);
        v("ExitClone", ExitClone);
        v("RegionLockDailog", RegionLockDailog);
        v("Headingtex", Headingtex);
        v("line2", line2);
        v("line3", line3);
        v("line4", line4);
        v("selectedLevel", selectedLevel);
        v("googleMobileAdsScript", googleMobileAdsScript);
        v("levelcomplete", levelcomplete);
        v("misssion", misssion);
    }

    void MissionSelect(const std::string& name);
    void ExitMenuClick(const std::string& name);
    void ShowIntertitialOnEnd();
    Routine Load();

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;

private:
    void loadRegion(const char* sceneName);
    void showRegionDialog(const char* heading, const char* second, const char* third,
                          const char* fourth);
    void regionLocked();
    void regionComplete();
};
