/*
 * Gives the menu screens helpers that accept missing parts: an unassigned panel, source or clip
 * makes the call do nothing, and an object that is not in the scene gives a null result. The
 * lookups search by name on each call, so callers keep what they get.
 */
#include "menus/MenuShared.h"

#include "menus/MenuWeaponControlar.h"
#include "platform/core/Engine.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/sdk/Ads.h"
#include "services/GoogleMobileAdsScript.h"
#include "services/InterstitialPolicy.h"
#include "state/StoredValues.h"

namespace menus {

// A panel that was never assigned counts as not showing.
bool showing(const Ref<SceneObject>& panel) {
    return panel && panel->activeSelf();
}

void show(const Ref<SceneObject>& panel) {
    if (panel) panel->setActive(true);
}

void hide(const Ref<SceneObject>& panel) {
    if (panel) panel->setActive(false);
}

void playClick(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
    if (source && clip) source->playOneShot(clip);
}

AudioSource* menuAudioSource() {
    SceneObject* menu = SceneObject::find("MainMenu(Clone)");
    return menu ? menu->getComponent<AudioSource>() : nullptr;
}

MenuWeaponControlar* menuShop() {
    SceneObject* menu = SceneObject::find("MainMenu(Clone)");
    // The argument includes inactive children in the search, which a hidden shop needs.
    return menu ? menu->getComponentInChildren<MenuWeaponControlar>(true) : nullptr;
}

GoogleMobileAdsScript* sceneAds() {
    SceneObject* obj = SceneObject::find("GoogleAdsObj");
    return obj ? obj->getComponent<GoogleMobileAdsScript>() : nullptr;
}

// Leaves the indicator on, since callers go on to load another scene.
Routine busyPause() {
    BusyIndicator::show(BusySize::Small);
    co_await WaitForSeconds{0.5f};
}

void ShowIntertitialOnStart(GoogleMobileAdsScript* ads) {
    // The video network sits out the very first chance.
    offerInterstitial({stored::menuIntertitialShow, stored::menuIntertitialOnStartShown, 4, 2},
                      ads);
}

}  // namespace menus
