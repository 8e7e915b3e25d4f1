#pragma once
// The main menu inside a mission scene: switches between its panels, toggles the sound, opens
// the store pages, pays the rate-for-bonus after a connectivity check, shows an interstitial on
// the way out, and reports every button to analytics. Its buttons and animation events arrive
// by name through MainMenuBtnClick and MainMenuAnimController.
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/gui/UiGraphics.h"
#include "services/GoogleMobileAdsScript.h"

#include <memory>
#include <string>
#include <vector>

class MainMenu : public Behaviour {
public:
    // Panels.
    Ref<SceneObject> firstMenu;
    Ref<SceneObject> WeponMenu;
    Ref<SceneObject> weaponPurchaseDialog;
    Ref<SceneObject> weaponDialog;
    Ref<SceneObject> levelSelection;
    Ref<SceneObject> missionObjective;
    Ref<SceneObject> settingsMenu;
    Ref<SceneObject> creditMenu;
    Ref<SceneObject> cridetMenu;
    Ref<SceneObject> helpPanel;
    Ref<SceneObject> exitDailog;
    Ref<SceneObject> errorPanel;
    Ref<ui::Text> erroPanelText;
    Ref<SceneObject> errorPanelOkBtn;
    // Animators.
    Ref<Animator> settingsAnim;
    Ref<Animator> weaponDetailAnim;
    Ref<Animator> weaponPriceAnim;
    Ref<Animator> SettingAnim;
    Ref<Animator> PricePanel;
    Ref<Animator> gunPurchasePanel;
    Ref<Animator> GunSelection;
    Ref<ui::Text> Coins;
    Ref<ui::Text> soundOnOffText;
    Ref<ui::Image> bg;
    std::vector<std::shared_ptr<AudioClip>> btnClickSound =
        std::vector<std::shared_ptr<AudioClip>>(2);  // click, then the panels' swoosh
    Ref<GoogleMobileAdsScript> googleMobileAdsScript;

    // Run time.
    Ref<AudioSource> source;
    bool isSettingMenu = false;
    bool isGunMenu = false;  // the weapon shop was opened from the first screen
    bool isHelpMenu = false;
    bool isExit = false;

    // Kept for the scenes that still set them; nothing reads them.
    Ref<SceneObject> soundController;
    Ref<SceneObject> gameplaymanger;
    Ref<SceneObject> leaderboard;
    Ref<SceneObject> missionRewardPannel;

    // The rate-for-bonus offer, shown over the first screen while the bonus is armed.
    Ref<SceneObject> rateBonusPanel;

    template <class V>
    void describe(V& v) {
        v("firstMenu", firstMenu);
        v("WeponMenu", WeponMenu);
        v("weaponPurchaseDialog", weaponPurchaseDialog);
        v("weaponDialog", weaponDialog);
        v("levelSelection", levelSelection);
        v("missionObjective", missionObjective);
        v("settingsMenu", settingsMenu);
        v("creditMenu", creditMenu);
        v("cridetMenu", cridetMenu);
        v("helpPanel", helpPanel);
        v("exitDailog", exitDailog);
        v("errorPanel", errorPanel);
        v("erroPanelText", erroPanelText);
        v("errorPanelOkBtn", errorPanelOkBtn);
        v("settingsAnim", settingsAnim);
        v("weaponDetailAnim", weaponDetailAnim);
        v("weaponPriceAnim", weaponPriceAnim);
        v("SettingAnim", SettingAnim);
        v("PricePanel", PricePanel);
        v("gunPurchasePanel", gunPurchasePanel);
        v("GunSelection", GunSelection);
        v("Coins", Coins);
        v("soundOnOffText", soundOnOffText);
        v("bg", bg);
        v("btnClickSound", btnClickSound);
        v("googleMobileAdsScript", googleMobileAdsScript);
        v("source", source);
        v("isSettingMenu", isSettingMenu);
        v("isGunMenu", isGunMenu);
        v("isHelpMenu", isHelpMenu);
        v("isExit", isExit);
        v("soundController", soundController);
        v("gameplaymanger", gameplaymanger);
        v("leaderboard", leaderboard);
        v("missionRewardPannel", missionRewardPannel);
        v("rateBonusPanel", rateBonusPanel);
    }

    void ButtonClicked(const std::string& btnName);
    void AnimEvent(const std::string& eventName);
    // What the back key does; the on-screen back buttons of the grid and briefing do the same.
    void OnBackKey();

    void SetCoins();
    void hideAllMenu();
    void ShowIntertitialOnEnd();
    void ShowIntertitialOnStart();
    void ScreenLightSystemSettings();
    Routine setBonus();
    Routine Load();

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;

private:
    void click(std::size_t index);
    void setSound(bool on);
};
