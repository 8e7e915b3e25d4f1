/*
 * Treats the set of active panels as the menu's state: button names, animation event names and the
 * back key each turn into show and hide calls, and the back key works out where the player is from
 * the panels' active flags. Coins, the sound switch and the bonus offer live in stored entries,
 * and the branch that changes one of them also saves the store. Steps that have to wait, such as a
 * scene load or the connectivity check, run as routines, so the button call returns at once.
 */
#include "menus/MainMenu.h"

#include "menus/MenuShared.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Browser.h"
#include "platform/sdk/WebRequest.h"
#include "services/InterstitialPolicy.h"
#include "state/Global.h"
#include "state/StoredValues.h"

using menus::hide;
using menus::show;
using menus::showing;

namespace {
// Coins that setBonus adds once the connectivity check has succeeded.
constexpr int kRateBonus = 2000;

bool musicOff() {
    return !stored::musicOn.get();
}
// A scene may leave an animator unassigned; the call then does nothing.
void setAnimBool(const Ref<Animator>& anim, std::string_view parameter, bool value) {
    if (anim) anim->setBool(parameter, value);
}
}  // namespace

// The listener volume is one global value, so the stored switch is applied as soon as the menu
// exists. The audio source is taken from the menu's own object, and click plays through it.
void MainMenu::onCreate() {
    setSound(!musicOff());
    source = getComponent<AudioSource>();
    Global::ismainMenu = true;
}

void MainMenu::onStart() {
    invoke(&MainMenu::ScreenLightSystemSettings, 5);
    if (SceneManager::activeSceneName() == "GameLoader" && bg) bg->setEnabled(true);
    // A menu cloned from a template cannot point at the scene's ad component.
    if (!googleMobileAdsScript) googleMobileAdsScript = menus::sceneAds();
    // Asked for here because ShowIntertitialOnEnd makes a request only when it still had to find
    // the component itself.
    if (googleMobileAdsScript) googleMobileAdsScript->RequestInterstitial();
    // setBonus clears this flag only after a successful check, so a failed attempt also leaves the
    // offer armed.
    const bool bonusArmed = stored::showBonus.get();
    if (bonusArmed) show(rateBonusPanel);
    SetCoins();  // the balance stays in view on every panel
}
// sceneAds finds the scene's ad component by name.
CONTENT_LOOKUP(MainMenu, "GoogleAdsObj", GoogleMobileAdsScript);

void MainMenu::ScreenLightSystemSettings() {
    Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
}

void MainMenu::update() {
    if (Input::isBackPressed()) OnBackKey();
}

// Works on the listener rather than on single sources, so one assignment mutes or restores
// everything. The label is optional; the volume changes with or without it.
void MainMenu::setSound(bool on) {
    AudioListener::volume = on ? 1.0f : 0.0f;
    if (soundOnOffText) soundOnOffText->text = on ? "ON" : "OFF";
}

void MainMenu::click(std::size_t index) {
    // The clip list can be replaced by content, so an index beyond its end is ignored. Index 0 is
    // the button click, 1 the swoosh.
    if (index < btnClickSound.size()) menus::playClick(source.get(), btnClickSound[index]);
}

// Loops over pointers so that no Ref is copied. Panels outside the list, such as errorPanel and
// rateBonusPanel, keep their state.
void MainMenu::hideAllMenu() {
    for (const Ref<SceneObject>* panel :
         {&firstMenu, &WeponMenu, &weaponPurchaseDialog, &weaponDialog, &levelSelection,
          &missionObjective, &settingsMenu, &creditMenu, &exitDailog, &helpPanel})
        hide(*panel);
}

// Reads the stored balance afresh; the label does not follow it by itself, so code that changes
// the coins has to call this again.
void MainMenu::SetCoins() {
    if (Coins) Coins->text = std::to_string(stored::totalCoins.get());
}

// Goes back one step at a time: briefing to grid, grid to shop, shop to first screen. On the first
// screen itself it offers an interstitial and opens the exit dialog.
void MainMenu::OnBackKey() {
    click(0);
    // With the settings or credit panel up, the whole chain is skipped and the bottom of the
    // method returns to the first screen.
    if (!showing(creditMenu) && !showing(settingsMenu)) {
        // Tested before the grid, so the briefing wins should both be active.
        if (showing(missionObjective)) {
            hideAllMenu();
            show(levelSelection);
            return;
        }
        if (showing(levelSelection)) {
            hideAllMenu();
            show(WeponMenu);
            return;
        }
        // None of the panels with a step back is showing. If the first screen is not up either,
        // the key only makes its click.
        if (!showing(WeponMenu) && !showing(helpPanel) && !showing(exitDailog)) {
            if (showing(firstMenu)) {
                ShowIntertitialOnEnd();
                hideAllMenu();
                show(exitDailog);
            }
            return;
        }
    }
    // Reached from the settings, credit, shop, help and exit panels, which all lead back to the
    // first screen.
    hideAllMenu();
    show(firstMenu);
}

namespace {
// The air-combat module opens on its own title scene.
Routine loadAirCombat() {
    co_await menus::busyPause();
    SceneManager::loadScene("Mainmenu");
}
}  // namespace

// Names are matched exactly. The event is logged before any test, so a name without a branch, or
// an empty one, still reaches analytics and then changes nothing.
void MainMenu::ButtonClicked(const std::string& btnName) {
    Analytics::logEvent("MainMenuBtnClick",
                        std::vector<std::pair<std::string, std::string>>{{"btnName", btnName}});
    if (btnName.empty()) return;

    if (btnName == "btnPlay") {
        isGunMenu = true;
        click(0);
        show(WeponMenu);
        hide(settingsMenu);
        hide(firstMenu);
    } else if (btnName == "btnSettings") {
        isSettingMenu = true;
        click(0);
        show(settingsMenu);
        setAnimBool(settingsAnim, "Setting", true);
        hide(WeponMenu);
        hide(firstMenu);
    } else if (btnName == "btnGoToMainMenu") {
        isGunMenu = false;
        click(0);
        show(firstMenu);
        hide(WeponMenu);
    } else if (btnName == "btnCloseSetting") {
        click(0);
        // The closing clip raises "animDeactivSettingMenu", which brings the first screen back.
        setAnimBool(settingsAnim, "Setting", false);
        hide(WeponMenu);
    } else if (btnName == "Cridet") {
        click(0);
        hide(settingsMenu);
        show(cridetMenu);
    } else if (btnName == "BackSetting") {
        click(0);
        show(settingsMenu);
        setAnimBool(settingsAnim, "Setting", true);
        hide(cridetMenu);
    } else if (btnName == "btnleaderBoard" || btnName == "rateUs") {
        click(0);
        Browser::openUrl(Global::MarkeetLink);
    } else if (btnName == "btnBackToMenu") {
        click(0);
        startRoutine(Load());
    } else if (btnName == "btnSoundOnOff") {
        // The value flipMusicSwitch returns drives both the volume and the label; the save then
        // keeps the choice for the next run.
        setSound(stored::flipMusicSwitch());
        saveStore();
    } else if (btnName == "BtnHelp") {
        click(0);
        hide(firstMenu);
        show(helpPanel);
        isHelpMenu = true;
    } else if (btnName == "BtnHelpBack") {
        click(0);
        show(firstMenu);
        hide(helpPanel);
        isHelpMenu = false;
    } else if (btnName == "btnNo") {
        click(0);
        isExit = false;
        // btnPlay raises this flag and btnGoToMainMenu lowers it, so declining to quit can lead
        // back to the shop.
        if (isGunMenu) {
            hide(firstMenu);
            show(WeponMenu);
        } else {
            show(firstMenu);
        }
        hide(exitDailog);
    } else if (btnName == "btnYes") {
        click(0);
        Application::quit();
    } else if (btnName == "btnAirCombat") {
        click(0);
        startRoutine(loadAirCombat());
    } else if (btnName == "btnMoreGame") {
        click(0);
        Browser::openUrl(Global::MoreappsLink);
    } else if (btnName == "btnQuite") {
        click(0);
        ShowIntertitialOnEnd();
        isExit = true;
        show(exitDailog);
        hide(firstMenu);
    } else if (btnName == "rate5StarsClicked") {
        // The offer closes before the check starts, because setBonus reports its progress on
        // errorPanel.
        hide(rateBonusPanel);
        startRoutine(setBonus());
    } else if (btnName == "rate5StarsNotNowClicked") {
        // The offer stays armed and comes back with the next menu.
        hide(rateBonusPanel);
    } else if (btnName == "errorPanelOkBtn") {
        hide(errorPanel);
    }
}

// Several events lower a flag that another call raised. "Upgardebtn" raises "upgarde" and
// "StopUpgardeanim" lowers it; left raised, it would not change at the next upgrade.
void MainMenu::AnimEvent(const std::string& eventName) {
    if (eventName == "animStopGunDetail") {
        click(1);
        setAnimBool(weaponDetailAnim, "playAnimation", false);
        setAnimBool(weaponPriceAnim, "playAnimation", false);
    } else if (eventName == "animCloseSetting") {
        click(1);
        setAnimBool(SettingAnim, "Setting", false);
    } else if (eventName == "animDeactivSettingMenu") {
        // btnCloseSetting only lowers the animator flag, so the settings panel stays active until
        // its clip ends here.
        show(firstMenu);
        hide(settingsMenu);
    } else if (eventName == "Pricepannel") {
        setAnimBool(PricePanel, "Return", false);
        setAnimBool(gunPurchasePanel, "Return", false);
    } else if (eventName == "StopSelectedGunAnim") {
        setAnimBool(GunSelection, "SlectedGun", false);
    } else if (eventName == "StopUpgardeanim") {
        setAnimBool(GunSelection, "upgarde", false);
    } else if (eventName == "Upgardebtn") {
        // Sent by the shop's Upgarde through MainMenuAnimController.
        setAnimBool(GunSelection, "upgarde", true);
    }
}

Routine MainMenu::setBonus() {
    if (erroPanelText) erroPanelText->text = "Processing...";
    // No OK button while the check runs; it comes back only with the failure text.
    hide(errorPanelOkBtn);
    show(errorPanel);

    // The wait's condition holds its own copy of this pointer, so the probe stays alive for as
    // long as it is polled.
    std::shared_ptr<WebRequest> probe = ConnectivityProbe::start();
    // Awaited from a named local: g++ 12 destroys a temporary awaitable holding a heap-stored
    // condition twice.
    WaitUntil probeDone{[probe] { return probe->isDone(); }};
    co_await std::move(probeDone);

    // Leaves before coins or flag are touched, so the player can try again later.
    if (!probe->succeeded()) {
        if (erroPanelText)
            erroPanelText->text = "No Internet available.\nPlease! check your network.";
        show(errorPanelOkBtn);
        co_return;
    }
    hide(errorPanel);
    // Coins and flag change under a single save, so the bonus is not stored as paid while still
    // armed. A balance of 500 becomes 2500.
    stored::totalCoins.set(addCoins(stored::totalCoins.get(), kRateBonus));
    stored::showBonus.set(false);
    saveStore();
    invoke(&MainMenu::SetCoins, 5);
    Browser::openUrl(Global::MarkeetLink);
}

Routine MainMenu::Load() {
    co_await menus::busyPause();
    SceneManager::loadScene("Menu");
}

// The parity of the stored turn picks the network tried first: odd for the interstitial, even for
// the video. If the first has nothing, the other is tried but the turn stays. At turn 3 a shown
// interstitial gives 4; a failed one tries the video, and the next exit starts with the
// interstitial again.
void MainMenu::ShowIntertitialOnEnd() {
    if (!googleMobileAdsScript) {
        googleMobileAdsScript = menus::sceneAds();
        if (googleMobileAdsScript) googleMobileAdsScript->RequestInterstitial();
    }
    GoogleMobileAdsScript* ads = googleMobileAdsScript.get();
    // Kept in the clear, unlike the other ad counters.
    int turn = stored::plainMenuIntertitialOnEndShown.get();
    // Only the network whose turn it was passes the turn on.
    const bool interstitialFirst = turn % 2 != 0;
    if (interstitialFirst ? tryInterstitial(ads) : tryVideo())
        ++turn;
    else if (interstitialFirst)
        tryVideo();
    else
        tryInterstitial(ads);
    stored::plainMenuIntertitialOnEndShown.set(turn);
    saveStore();
}

void MainMenu::ShowIntertitialOnStart() {
    // The qualifier is needed: the bare name would find this member instead of the shared
    // function.
    menus::ShowIntertitialOnStart(googleMobileAdsScript.get());
}

REGISTER_COMPONENT(MainMenu);
// These are reached by name, so renaming a method means changing the content that calls it.
REGISTER_MESSAGE(MainMenu, ButtonClicked);
REGISTER_MESSAGE(MainMenu, AnimEvent);
REGISTER_MESSAGE(MainMenu, OnBackKey);
REGISTER_MESSAGE(MainMenu, SetCoins);
REGISTER_MESSAGE(MainMenu, ShowIntertitialOnEnd);
