#pragma once
// Small pieces the main menu, the weapon shop and the mission grid share: the encrypted
// counters and balance, panel switching, the click sound, the wait before a scene load, and
// the one interstitial policy both menu screens run.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "state/GameEntries.h"

#include <memory>

class GoogleMobileAdsScript;
class MenuWeaponControlar;

namespace menus {

bool showing(const Ref<SceneObject>& panel);
void show(const Ref<SceneObject>& panel);
void hide(const Ref<SceneObject>& panel);

void playClick(AudioSource* source, const std::shared_ptr<AudioClip>& clip);
// The audio source of "MainMenu(Clone)", which every menu button plays its click on.
AudioSource* menuAudioSource();

// The weapon shop of "MainMenu(Clone)", shown or not: the briefing's buttons reach it while the
// shop's panel is hidden.
MenuWeaponControlar* menuShop();

// The scene's ad component on "GoogleAdsObj", for screens cloned from a template that cannot
// point at scene objects.
GoogleMobileAdsScript* sceneAds();

// Shows the small busy indicator and waits half a second: the pause before every scene load
// that leaves the menu.
Routine busyPause();

// The menu's interstitial chance on the way to the missions. Every call is counted; the first
// three and every third after are opportunities, which alternate between the two ad networks.
void ShowIntertitialOnStart(GoogleMobileAdsScript* ads);

}  // namespace menus
