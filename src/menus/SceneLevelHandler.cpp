/*
 * Turns the stored progress into a choice of region: it loads the gameplay scene of a region the
 * player may enter and otherwise fills one shared dialog with the reason. Progress is read from
 * the store in onCreate and onStart, and MissionSelect decides by those two copies. The back
 * button raises the exit dialog, and while its flag is set, region choices and further back
 * presses are ignored. Raising it also schedules an attempt to show an ad.
 */
#include "menus/SceneLevelHandler.h"

#include "menus/MenuShared.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/input/Input.h"
#include "platform/sdk/Browser.h"
#include "services/InterstitialPolicy.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/StoredValues.h"

namespace {
// Levels of the first region stop below this one, those of the second below the next.
constexpr int kRegion2FirstLevel = 9;
constexpr int kRegion3FirstLevel = 19;

void setText(const Ref<ui::Text>& text, const char* value) {
    if (text) text->text = value;
}
}  // namespace

void SceneLevelHandler::onCreate() {
    // These tests agree with those in MissionSelect: with 2 stored, the second region's lock goes
    // and the third's stays; with 3 both go.
    missionUnlock = stored::missionUnlock.get();
    if (missionUnlock >= 2 && lockm2) lockm2->setActive(false);
    if (missionUnlock > 2 && lockm3) lockm3->setActive(false);
}

void SceneLevelHandler::onStart() {
    selectedLevel = stored::selectedLevel.get();
    if (GoogleMobileAdsScript* ads = googleMobileAdsScript.get()) {
        ads->RequestInterstitial();
        ads->RequestBanner();
        ads->showBanner();
    }
}

void SceneLevelHandler::update() {
    if (!Input::isBackPressed() || Exitdailog) return;
    Exitdailog = true;
    if (exitMenu) ExitClone = &instantiate(*exitMenu, parentObject.get(), false);
    invoke(&SceneLevelHandler::ShowIntertitialOnEnd, Random::range(0.5f, 1.5f));
}

void SceneLevelHandler::MissionSelect(const std::string& name) {
    if (Exitdailog || name.empty()) return;
    if (name == "Mission1btn") {
        if (selectedLevel < kRegion2FirstLevel)
            loadRegion("gameplay1");
        else
            regionComplete();
    } else if (name == "Mission2btn") {
        // The unlock is tested before the level, so a locked region is not reported as complete.
        // With missionUnlock at 2, level 18 still loads the scene, while level 19 counts as
        // complete.
        if (missionUnlock <= 1)
            regionLocked();
        else if (selectedLevel < kRegion3FirstLevel)
            loadRegion("gameplay2");
        else
            regionComplete();
    } else if (name == "Mission3btn") {
        // The last region has no upper level, so it is either locked or loaded.
        if (missionUnlock > 2)
            loadRegion("gameplay3");
        else
            regionLocked();
    }
}

void SceneLevelHandler::loadRegion(const char* sceneName) {
    startRoutine(Load());
    Screen::setSleepTimeout(Screen::SleepTimeout::NeverSleep);
    SceneManager::loadScene(sceneName);
}

Routine SceneLevelHandler::Load() {
    BusyIndicator::show(BusySize::Large);
    co_await WaitForSeconds{0};
}

// All four texts are set on each call, so nothing from the previous reason stays on show; an empty
// string blanks its line.
void SceneLevelHandler::showRegionDialog(const char* heading, const char* second, const char* third,
                                         const char* fourth) {
    menus::show(RegionLockDailog);
    setText(Headingtex, heading);
    setText(line2, second);
    setText(line3, third);
    setText(line4, fourth);
}

void SceneLevelHandler::regionLocked() {
    showRegionDialog(" REGIN LOCKED", "Complete Previous Region First", "OR",
                     "Unlock Now Price  $20000");
}

void SceneLevelHandler::regionComplete() {
    showRegionDialog("REGION COMPLETE", "", "Move to Next Region", "");
}

void SceneLevelHandler::ExitMenuClick(const std::string& name) {
    if (name == "btnYes") {
        Application::quit();
    } else if (name == "btnNo") {
        SceneObject* dialog = SceneObject::find("ExitDailog(Clone)");
        // Cleared even if no dialog is found, since MissionSelect and the back button stay blocked
        // while it is set.
        Exitdailog = false;
        if (dialog) destroy(*dialog);
        ExitClone = nullptr;
    } else if (name == "btnMoreGames") {
        Browser::openUrl(Global::MoreappsLink);
    } else if (name == "btnReDailogBack") {
        menus::hide(RegionLockDailog);
    }
}
CONTENT_LOOKUP(SceneLevelHandler, "ExitDailog(Clone)");

// The stored turn decides which kind of ad is tried first. At 4 the video goes first and the
// interstitial is tried only if that fails; once either shows, 5 is stored and the next call
// starts with the interstitial. If neither shows, the turn stays at 4.
void SceneLevelHandler::ShowIntertitialOnEnd() {
    int turn = stored::menuIntertitialOnEndShown.get();
    GoogleMobileAdsScript* ads = googleMobileAdsScript.get();
    // Either network showing passes the turn on.
    const bool shown =
        turn % 2 != 0 ? tryInterstitial(ads) || tryVideo() : tryVideo() || tryInterstitial(ads);
    if (shown) ++turn;
    stored::menuIntertitialOnEndShown.set(turn);
    saveStore();
}

REGISTER_COMPONENT(SceneLevelHandler);
