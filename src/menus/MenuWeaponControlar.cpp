#include "menus/MenuWeaponControlar.h"

#include "menus/MainMenuAnimController.h"
#include "menus/ManuManger.h"
#include "menus/MenuShared.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"
#include "state/StoredValues.h"

#include <fmt/format.h>

using menus::hide;
using menus::show;

namespace {
using GunDetail = MenuWeaponControlar::GunDetail;
using GunItems = MenuWeaponControlar::GunItems;
using GunItemsProperty = MenuWeaponControlar::GunItemsProperty;

constexpr const char* kNotEnoughForGun =
    "You have not enough money to purcahse this Gun!\nHINT: Play previous missions again to get "
    "more money.";
constexpr const char* kNotEnoughForUpgrade = "You have not enough money to\nupdate this feature!";

// Steps such as 0.3 - 0.1 land a hair above 0.2 in floats; a limit reached on paper is reached.
constexpr float kLimitTolerance = 1e-4f;

std::string shortFloat(float value) {
    return fmt::format("{:g}", value);
}

// Per-gun values default to the list's own numbers.
float storedFloat(const std::string& key, float defaultValue) {
    return ::storedFloat(key, storedFloatText(defaultValue));
}
int storedNumber(const std::string& key, int defaultValue) {
    return storedInt(key, storedIntText(defaultValue));
}

void setText(const Ref<ui::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}
void setSlider(const Ref<ui::Slider>& slider, float normalized) {
    if (slider) slider->setNormalizedValue(normalized);
}

bool upgradeOffered(const GunDetail& gun, GunItemsProperty property) {
    switch (property) {
        case GunItemsProperty::FIRE_RATE:
            return gun.maximumFireRate < gun.gunFireRate - kLimitTolerance;
        case GunItemsProperty::RELOAD_TIME:
            return gun.maximumGunReloadTime < gun.gunReloadTime - kLimitTolerance;
        case GunItemsProperty::ZOOM:
            return gun.maximumGunZoom < gun.gunZoom - kLimitTolerance;
        case GunItemsProperty::BULLET_DAMAGE_RATIO:
            return gun.bulletDamageRatio < gun.maximumBulletDamageRatio;
        case GunItemsProperty::NONE:
            break;
    }
    return false;
}

int upgradePrice(const GunDetail& gun, GunItemsProperty property) {
    switch (property) {
        case GunItemsProperty::FIRE_RATE:
            return gun.gunFireRatePrs;
        case GunItemsProperty::RELOAD_TIME:
            return gun.gunReloadTimePrs;
        case GunItemsProperty::ZOOM:
            return gun.gunZoomPrs;
        case GunItemsProperty::BULLET_DAMAGE_RATIO:
            return gun.bulletDamageRatioPrs;
        case GunItemsProperty::NONE:
            break;
    }
    return 0;
}
}  // namespace

const char* MenuWeaponControlar::gunName(GunItems item) {
    const auto i = static_cast<std::size_t>(item);
    return i < kGunNames.size() ? kGunNames[i].data() : "";
}

std::string MenuWeaponControlar::shownName(const GunDetail& gun) {
    return gun.title.empty() ? std::string(gunName(gun.name)) : gun.title;
}

void MenuWeaponControlar::onCreate() {
    if (!googleMobileAdsScript) googleMobileAdsScript = menus::sceneAds();
    if (googleMobileAdsScript) googleMobileAdsScript->RequestInterstitial();
    Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);

    for (std::size_t i = 0; i < guns.size(); ++i) {
        GunDetail& gun = guns[i];
        GetGunDetail(gun);
        if (i == 0) gun.isPurchased = true;
        if (gun.isPurchased) hide(gun.btnPurchased);
    }
    showCoins();
    ChangeItem(static_cast<GunItems>(stored::selectedGunIndex.get()));
}
// sceneAds finds the scene's ad component by name.
CONTENT_LOOKUP(MenuWeaponControlar, "GoogleAdsObj", GoogleMobileAdsScript);

MenuWeaponControlar::GunDetail* MenuWeaponControlar::GetItem(GunItems item) {
    for (GunDetail& gun : guns)
        if (gun.name == item) return &gun;
    return nullptr;
}

MenuWeaponControlar::GunDetail* MenuWeaponControlar::firstOwnedGun() {
    for (GunDetail& gun : guns)
        if (gun.isPurchased) return &gun;
    return nullptr;
}

void MenuWeaponControlar::showCoins() {
    setText(Coins, std::to_string(stored::totalCoins.get()));
}

void MenuWeaponControlar::showMessage(const std::string& text) {
    setText(textDailog, text);
    show(DaligBox);
}

void MenuWeaponControlar::clearStepTexts() {
    for (const Ref<ui::Text>* text :
         {&updateFireRate, &updateReloadTime, &updatezoom, &updateBulletDamge, &updationPrice})
        setText(*text, "");
}

void MenuWeaponControlar::showProperty(GunItemsProperty property) {
    const GunDetail& gun = *currentGun;
    switch (property) {
        case GunItemsProperty::FIRE_RATE:
            setText(currentFireRate, shortFloat(gun.gunFireRate) + " Sec ");
            setSlider(fireRateSlider, 1 - gun.gunFireRate / 4);
            break;
        case GunItemsProperty::RELOAD_TIME:
            setText(currentReloadTime, shortFloat(gun.gunReloadTime) + " Sec ");
            setSlider(reloadSlider, 1 - gun.gunReloadTime / 4);
            break;
        case GunItemsProperty::ZOOM:
            setText(currentzoom, shortFloat(100 - gun.gunZoom) + " mm ");
            setSlider(zoomSlider, 1 - gun.gunZoom / 100);
            break;
        case GunItemsProperty::BULLET_DAMAGE_RATIO:
            setText(currentBulletDamge, std::to_string(gun.bulletDamageRatio));
            setSlider(damgeSlider, static_cast<float>(gun.bulletDamageRatio) / 100);
            break;
        case GunItemsProperty::NONE:
            break;
    }
}

void MenuWeaponControlar::ChangeItem(GunItems item) {
    currentGunItemsProperty = GunItemsProperty::NONE;
    clearStepTexts();
    if (Gunselected) Gunselected->setBool("SlectedGun", true);
    hide(pricePanel);

    GunDetail* gun = GetItem(item);
    if (gun && gun->isPurchased) {
        currentGun = gun;
        Global::currentGun = gun->gunIndex;
        stored::currentGun.set(gun->gunIndex);
        saveStore();
        setText(selectedGunName, shownName(*gun));
    } else if (currentGun) {
        if (gun) showMessage("Purcahse This Gun First!");
    } else {
        // Nothing on show yet (the stored choice names a gun that is not owned or not in the
        // list): the shop opens on its first owned gun.
        currentGun = firstOwnedGun();
        if (!currentGun) return;
        setText(selectedGunName, shownName(*currentGun));
    }

    for (GunItemsProperty p :
         {GunItemsProperty::FIRE_RATE, GunItemsProperty::ZOOM, GunItemsProperty::RELOAD_TIME,
          GunItemsProperty::BULLET_DAMAGE_RATIO})
        showProperty(p);

    if (currentGun->isPurchased) {
        hide(gunPurchasePanel);
        hide(lockimage);
        for (const Ref<ui::Button>* button : {&fireRate, &reloadtime, &zoom, &damgeRatio})
            if (*button) (*button)->interactable = true;
    } else {
        setText(gunPurchseText, std::to_string(currentGun->gunPurchasingPrice));
        show(gunPurchasePanel);
        if (pricePannel) pricePannel->setBool("Return", true);
        show(lockimage);
        show(gun1BtnBuy);
    }
    if (gunImage) gunImage->texture = currentGun->gunImage;
}

void MenuWeaponControlar::btnGunPurchase(GunItems item, Ref<SceneObject> button) {
    const int balance = stored::totalCoins.get();
    GunDetail* gun = GetItem(item);
    if (!gun) return;
    // Owned guns hide their buy button; should one be pressed anyway, it is not sold twice.
    if (gun->isPurchased) {
        ChangeItem(item);
        return;
    }
    previousGun_ = currentGun.get();
    currentGun = gun;

    if (balance < gun->gunPurchasingPrice) {
        if (previousGun_) currentGun = previousGun_.get();
        showMessage(kNotEnoughForGun);
        return;
    }
    tempBtnPurchased = button;
    tempGunItem = item;
    setText(dailogBoxPurchaseGunText, "You are going to purchase " + shownName(*gun) +
                                          " in $" + std::to_string(gun->gunPurchasingPrice));
    show(dailogBoxPurchaseGun);
}

void MenuWeaponControlar::purchaseGun() {
    if (!currentGun || currentGun->isPurchased) {
        hide(dailogBoxPurchaseGun);
        return;
    }
    const int balance = stored::totalCoins.get();
    hide(tempBtnPurchased);
    stored::totalCoins.set(addCoins(balance, -std::int64_t{currentGun->gunPurchasingPrice}));
    currentGun->isPurchased = true;
    SaveGunDetail(*currentGun);
    // The coins and the bought gun reach the disk together.
    saveStore();
    showCoins();
    hide(gunPurchasePanel);
    ChangeItem(tempGunItem);
    hide(dailogBoxPurchaseGun);
}

void MenuWeaponControlar::cancelPurchase() {
    // Back to the gun that was on show, so upgrades and the mission use what the player sees.
    if (currentGun && !currentGun->isPurchased && previousGun_) currentGun = previousGun_.get();
    hide(dailogBoxPurchaseGun);
}

void MenuWeaponControlar::ShowPricePanel(GunItemsProperty property) {
    currentGunItemsProperty = property;
    clearStepTexts();
    if (static_cast<int>(property) > 3 || !currentGun) return;

    const GunDetail& gun = *currentGun;
    if (!gun.isPurchased) {
        showMessage("Purchase this Gun First");
        hide(pricePanel);
        return;
    }
    if (!upgradeOffered(gun, property)) {
        showMessage("Updation Limit excced");
        hide(pricePanel);
        return;
    }
    show(pricePanel);
    if (pricePannel) pricePannel->setBool("Return", true);
    switch (property) {
        case GunItemsProperty::FIRE_RATE:
            setText(updateFireRate, shortFloat(gun.updateGunFireRate));
            break;
        case GunItemsProperty::RELOAD_TIME:
            setText(updateReloadTime, shortFloat(gun.updateGunReloadTime));
            break;
        case GunItemsProperty::ZOOM:
            setText(updatezoom, shortFloat(gun.updateGunZoom));
            break;
        case GunItemsProperty::BULLET_DAMAGE_RATIO:
            setText(updateBulletDamge, std::to_string(gun.updateBulletDamageRatio));
            break;
        case GunItemsProperty::NONE:
            break;
    }
    setText(updationPrice, std::to_string(upgradePrice(gun, property)));
}

void MenuWeaponControlar::Upgarde() {
    const int balance = stored::totalCoins.get();
    if (currentGunItemsProperty == GunItemsProperty::NONE || !currentGun) return;

    GunDetail& gun = *currentGun;
    const GunItemsProperty property = currentGunItemsProperty;
    const int price = upgradePrice(gun, property);
    if (balance < price) {
        showMessage(property == GunItemsProperty::FIRE_RATE ? kNotEnoughForGun
                                                            : kNotEnoughForUpgrade);
        return;
    }

    switch (property) {
        case GunItemsProperty::FIRE_RATE:
            setText(updateFireRate, "");
            break;
        case GunItemsProperty::RELOAD_TIME:
            setText(updateReloadTime, "");
            break;
        case GunItemsProperty::ZOOM:
            setText(updatezoom, "");
            break;
        case GunItemsProperty::BULLET_DAMAGE_RATIO:
            setText(updateBulletDamge, "");
            break;
        case GunItemsProperty::NONE:
            break;
    }
    if (mainMenuAnimController) mainMenuAnimController->AnimEvent("Upgardebtn");

    switch (property) {
        case GunItemsProperty::FIRE_RATE:
            gun.gunFireRate -= gun.updateGunFireRate;
            break;
        case GunItemsProperty::RELOAD_TIME:
            gun.gunReloadTime -= gun.updateGunReloadTime;
            break;
        case GunItemsProperty::ZOOM:
            gun.gunZoom -= gun.updateGunZoom;
            break;
        case GunItemsProperty::BULLET_DAMAGE_RATIO:
            gun.bulletDamageRatio += gun.updateBulletDamageRatio;
            break;
        case GunItemsProperty::NONE:
            break;
    }

    SaveGunDetail(gun);
    stored::totalCoins.set(addCoins(balance, -std::int64_t{price}));
    saveStore();
    showCoins();
    hide(pricePanel);
    showProperty(property);
}

void MenuWeaponControlar::PlayBtn() {
    const int level = stored::selectedLevel.get();
    const std::string& scene = SceneManager::activeSceneName();
    if (scene != "GameLoader" && scene == Global::GetSceneName(level)) {
        if (currentGun) stored::selectedGunIndex.set(currentGun->gunIndex);
        saveStore();
        gameplaymanger = SceneObject::find("MenuManger");
        if (gameplaymanger)
            if (auto* manager = gameplaymanger->getComponent<ManuManger>())
                manager->gamePlayActive();
        mainMenu = SceneObject::find("MainMenu(Clone)");
        if (mainMenu) destroy(*mainMenu);
        return;
    }
    Global::restartLevel = true;
    startRoutine(Load(level));
}
CONTENT_LOOKUP(MenuWeaponControlar, "MenuManger", ManuManger);
CONTENT_LOOKUP(MenuWeaponControlar, "MainMenu(Clone)");

Routine MenuWeaponControlar::Load(int level) {
    co_await menus::busyPause();
    Global::LoadScene(level);
}

void MenuWeaponControlar::continu() {
    hide(pricePanel);
    rewardScreen();
}

void MenuWeaponControlar::rewardScreen() {
    hide(DaliogContinuBtn);
    hide(gunMenu);
    show(MissionRewardPannel);
}

void MenuWeaponControlar::levelSelectorScreen() {
    if (currentGun) stored::selectedGunIndex.set(currentGun->gunIndex);
    saveStore();
    ShowIntertitialOnStart();
    hide(DaliogContinuBtn);
    hide(MissionRewardPannel);
    hide(gunMenu);
    show(levelSelector);
}

void MenuWeaponControlar::ShowIntertitialOnStart() {
    menus::ShowIntertitialOnStart(googleMobileAdsScript.get());
}

void MenuWeaponControlar::GetGunDetail(GunDetail& gun) {
    const std::string n = gunName(gun.name);
    gun.gunFireRate = storedFloat("listGunFireRate" + n, gun.gunFireRate);
    gun.gunFireRatePrs = storedNumber("listGunFireRatePrs" + n, gun.gunFireRatePrs);
    gun.maximumFireRate = storedFloat("listMaxGunFireRate" + n, gun.maximumFireRate);
    gun.gunReloadTime = storedFloat("listGunReloadTime" + n, gun.gunReloadTime);
    gun.gunReloadTimePrs = storedNumber("listGunReloadTimePrs" + n, gun.gunReloadTimePrs);
    gun.maximumGunReloadTime = storedFloat("listMaxGunReloadTime" + n, gun.maximumGunReloadTime);
    gun.gunZoom = storedFloat("listGunZoom" + n, gun.gunZoom);
    gun.gunZoomPrs = storedNumber("listGunZoomPrs" + n, gun.gunZoomPrs);
    gun.maximumGunZoom = storedFloat("listMaxGunZoom" + n, gun.maximumGunZoom);
    gun.bulletDamageRatio = storedNumber("listBulletDamageRatio" + n, gun.bulletDamageRatio);
    gun.bulletDamageRatioPrs =
        storedNumber("listBulletDamageRatioPrs" + n, gun.bulletDamageRatioPrs);
    gun.maximumBulletDamageRatio =
        storedNumber("listMaxBulletDamageRatio" + n, gun.maximumBulletDamageRatio);
    gun.isPurchased =
        SecurePrefs::GetString("isGunPurchased" + n, "false", Global::PASSWORD) != "false";
}

void MenuWeaponControlar::SaveGunDetail(const GunDetail& gun) {
    const std::string n = gunName(gun.name);
    storeFloat("listGunFireRate" + n, gun.gunFireRate);
    storeInt("listGunFireRatePrs" + n, gun.gunFireRatePrs);
    storeFloat("listMaxGunFireRate" + n, gun.maximumFireRate);
    storeFloat("listGunReloadTime" + n, gun.gunReloadTime);
    storeInt("listGunReloadTimePrs" + n, gun.gunReloadTimePrs);
    storeFloat("listMaxGunReloadTime" + n, gun.maximumGunReloadTime);
    storeFloat("listGunZoom" + n, gun.gunZoom);
    storeInt("listGunZoomPrs" + n, gun.gunZoomPrs);
    storeFloat("listMaxGunZoom" + n, gun.maximumGunZoom);
    storeInt("listBulletDamageRatio" + n, gun.bulletDamageRatio);
    storeInt("listBulletDamageRatioPrs" + n, gun.bulletDamageRatioPrs);
    storeInt("listMaxBulletDamageRatio" + n, gun.maximumBulletDamageRatio);
    SecurePrefs::SetString("isGunPurchased" + n, gun.isPurchased ? "True" : "False",
                           Global::PASSWORD);
}

REGISTER_COMPONENT(MenuWeaponControlar);
REGISTER_MESSAGE(MenuWeaponControlar, purchaseGun);
REGISTER_MESSAGE(MenuWeaponControlar, cancelPurchase);
REGISTER_MESSAGE(MenuWeaponControlar, Upgarde);
REGISTER_MESSAGE(MenuWeaponControlar, PlayBtn);
REGISTER_MESSAGE(MenuWeaponControlar, continu);
REGISTER_MESSAGE(MenuWeaponControlar, levelSelectorScreen);
