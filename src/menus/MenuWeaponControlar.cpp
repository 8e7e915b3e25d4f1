/*
 * Sells guns and upgrades, and leads from the shop to the grid and into a mission. onCreate lays
 * the stored numbers over the content's gun list and puts the selected gun on show; from then on
 * display, purchase and upgrade work through currentGun. Two actions take two calls in order:
 * btnGunPurchase before purchaseGun, and ShowPricePanel before Upgarde. The upgradable properties
 * are rows of member pointers, so the same functions serve falling and rising numbers. Spent coins
 * are saved together with the gun they paid for.
 */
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

// The g format drops trailing zeros and keeps six significant digits, so 4.0 reads "4" and 0.3 -
// 0.1 reads "0.2" despite the float error.
std::string shortFloat(float value) {
    return fmt::format("{:g}", value);
}

void setText(const Ref<ui::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}
void setSlider(const Ref<ui::Slider>& slider, float normalized) {
    if (slider) slider->setNormalizedValue(normalized);
}

// One row per property the shop upgrades: its widgets, its numbers, how it is shown. Seconds and
// the zoom fall by their step down to their limit; the damage ratio, a whole number, rises.
struct PropertyRow {
    // Members are named by pointer to member, so one constant table fits every shop object and
    // every gun.
    GunItemsProperty property;
    Ref<ui::Text> MenuWeaponControlar::*valueText;
    Ref<ui::Text> MenuWeaponControlar::*stepText;
    Ref<ui::Slider> MenuWeaponControlar::*slider;
    Ref<ui::Button> MenuWeaponControlar::*button;
    int GunDetail::*price;
    const char* notEnough;  // said when the coins do not reach the price
    // A falling property's numbers, or a rising one's.
    float GunDetail::*value = nullptr;
    float GunDetail::*step = nullptr;
    float GunDetail::*limit = nullptr;
    // A row fills either the value trio or the count trio, and fills it completely. The helpers
    // test only value and, when it is null, use the count members without a further test.
    int GunDetail::*count = nullptr;
    int GunDetail::*countStep = nullptr;
    int GunDetail::*countLimit = nullptr;
    // Shown as shownFrom + shownSign * value, then the unit; the bar stands at
    // barFrom + barSign * value / barScale.
    float shownFrom = 0;
    // With shownFrom 100 and shownSign -1, a zoom value of 40 is shown as 60. The defaults show
    // the number unchanged.
    float shownSign = 1;
    const char* unit = "";
    // With barFrom 1, barSign -1 and barScale 100, a value of 40 puts the bar at 0.6. A falling
    // value thus fills the bar, which is empty at barScale.
    float barFrom = 0;
    float barSign = 1;
    float barScale = 1;
};

using M = MenuWeaponControlar;
// Designated initializers must keep the order in which PropertyRow declares its members; those
// left out take the defaults. The order of the rows themselves is free, as rowOf searches by
// property.
constexpr PropertyRow kProperties[] = {
    {.property = GunItemsProperty::FIRE_RATE,
     .valueText = &M::currentFireRate,
     .stepText = &M::updateFireRate,
     .slider = &M::fireRateSlider,
     .button = &M::fireRate,
     .price = &GunDetail::gunFireRatePrs,
     .notEnough = kNotEnoughForGun,  // as the shop has always said it
     .value = &GunDetail::gunFireRate,
     .step = &GunDetail::updateGunFireRate,
     .limit = &GunDetail::maximumFireRate,
     .unit = " Sec ",
     .barFrom = 1,
     .barSign = -1,
     .barScale = 4},
    {.property = GunItemsProperty::RELOAD_TIME,
     .valueText = &M::currentReloadTime,
     .stepText = &M::updateReloadTime,
     .slider = &M::reloadSlider,
     .button = &M::reloadtime,
     .price = &GunDetail::gunReloadTimePrs,
     .notEnough = kNotEnoughForUpgrade,
     .value = &GunDetail::gunReloadTime,
     .step = &GunDetail::updateGunReloadTime,
     .limit = &GunDetail::maximumGunReloadTime,
     .unit = " Sec ",
     .barFrom = 1,
     .barSign = -1,
     .barScale = 4},
    {.property = GunItemsProperty::ZOOM,
     .valueText = &M::currentzoom,
     .stepText = &M::updatezoom,
     .slider = &M::zoomSlider,
     .button = &M::zoom,
     .price = &GunDetail::gunZoomPrs,
     .notEnough = kNotEnoughForUpgrade,
     .value = &GunDetail::gunZoom,
     .step = &GunDetail::updateGunZoom,
     .limit = &GunDetail::maximumGunZoom,
     .shownFrom = 100,  // the focal length grows as the zoom value falls
     .shownSign = -1,
     .unit = " mm ",
     .barFrom = 1,
     .barSign = -1,
     .barScale = 100},
    {.property = GunItemsProperty::BULLET_DAMAGE_RATIO,
     .valueText = &M::currentBulletDamge,
     .stepText = &M::updateBulletDamge,
     .slider = &M::damgeSlider,
     .button = &M::damgeRatio,
     .price = &GunDetail::bulletDamageRatioPrs,
     .notEnough = kNotEnoughForUpgrade,
     .count = &GunDetail::bulletDamageRatio,
     .countStep = &GunDetail::updateBulletDamageRatio,
     .countLimit = &GunDetail::maximumBulletDamageRatio,
     .barScale = 100},
};

// Null for a property without a row, which callers have to test.
const PropertyRow* rowOf(GunItemsProperty property) {
    for (const PropertyRow& row : kProperties)
        if (row.property == property) return &row;
    return nullptr;
}

// Gives both kinds of number as a float, which the bar calculation needs.
float valueOf(const GunDetail& gun, const PropertyRow& row) {
    return row.value ? gun.*row.value : static_cast<float>(gun.*row.count);
}

// A fire rate of 0.5 reads "0.5 Sec ", while a damage ratio of 40 reads "40", as its row has no
// unit.
std::string shownValue(const GunDetail& gun, const PropertyRow& row) {
    if (!row.value) return std::to_string(gun.*row.count) + row.unit;
    return shortFloat(row.shownFrom + row.shownSign * gun.*row.value) + row.unit;
}

// The step is shown without a sign, although falling values go down by it.
std::string shownStep(const GunDetail& gun, const PropertyRow& row) {
    return row.value ? shortFloat(gun.*row.step) : std::to_string(gun.*row.countStep);
}

// Take a value of 0.3, a step of 0.1 and a limit of 0.2: after one upgrade the value less the
// tolerance is about 0.1999, no longer above the limit, so no second upgrade is offered. Whole
// numbers need no tolerance.
bool upgradeOffered(const GunDetail& gun, const PropertyRow& row) {
    if (row.value) return gun.*row.limit < gun.*row.value - kLimitTolerance;
    return gun.*row.count < gun.*row.countLimit;
}

// Changes the number and nothing else. ShowPricePanel tests the limit, and Upgarde handles the
// price and the save.
void upgrade(GunDetail& gun, const PropertyRow& row) {
    if (row.value) {
        gun.*row.value -= gun.*row.step;
    } else {
        gun.*row.count += gun.*row.countStep;
    }
}

// The shop's entries kept per gun, beside the fields that hold them.
struct StoredReal {
    // The entry is only a prefix; the gun's name is supplied at each get and set, so one row
    // covers every gun.
    stored::GunFloat entry;
    float GunDetail::*field;
};
// A second type, because a pointer to an int member cannot share a field with a pointer to a float
// member.
struct StoredWhole {
    stored::GunInt entry;
    int GunDetail::*field;
};
// These prefixes are part of the keys in players' saves: after a rename the old entry is no longer
// found and the gun falls back to the list's number. Limits are stored too, but upgrade steps are
// not and come from the list.
constexpr StoredReal kStoredReals[] = {
    {stored::GunFloat{"listGunFireRate"}, &GunDetail::gunFireRate},
    {stored::GunFloat{"listMaxGunFireRate"}, &GunDetail::maximumFireRate},
    {stored::GunFloat{"listGunReloadTime"}, &GunDetail::gunReloadTime},
    {stored::GunFloat{"listMaxGunReloadTime"}, &GunDetail::maximumGunReloadTime},
    {stored::GunFloat{"listGunZoom"}, &GunDetail::gunZoom},
    {stored::GunFloat{"listMaxGunZoom"}, &GunDetail::maximumGunZoom},
};
constexpr StoredWhole kStoredWholes[] = {
    {stored::GunInt{"listGunFireRatePrs"}, &GunDetail::gunFireRatePrs},
    {stored::GunInt{"listGunReloadTimePrs"}, &GunDetail::gunReloadTimePrs},
    {stored::GunInt{"listGunZoomPrs"}, &GunDetail::gunZoomPrs},
    {stored::GunInt{"listBulletDamageRatio"}, &GunDetail::bulletDamageRatio},
    {stored::GunInt{"listBulletDamageRatioPrs"}, &GunDetail::bulletDamageRatioPrs},
    {stored::GunInt{"listMaxBulletDamageRatio"}, &GunDetail::maximumBulletDamageRatio},
};

// Every per-gun entry once: the numbers above and the purchase flag.
consteval bool everyGunEntryOnce() {
    // Counts the listed prefixes that passed, for the comparison of totals at the end.
    std::size_t found = 0;
    for (const GunEntryPrefix& e : kGunEntryPrefixes) {
        // n adds up the matches in all three places: purchase flag, real fields and whole fields.
        // 0 means a forgotten entry, 2 a duplicate, and either stops the build.
        std::size_t n = e.prefix == stored::isGunPurchased.prefix() ? 1 : 0;
        for (const StoredReal& r : kStoredReals)
            n += r.entry.prefix() == e.prefix ? 1 : 0;
        for (const StoredWhole& w : kStoredWholes)
            n += w.entry.prefix() == e.prefix ? 1 : 0;
        if (n != 1) return false;
        ++found;
    }
    // Checks the other direction: a table row whose prefix is not in the list would make the
    // tables larger than found. Six reals, six wholes and the flag make 13.
    return found == std::size(kStoredReals) + std::size(kStoredWholes) + 1;
}
static_assert(everyGunEntryOnce(), "every per-gun entry needs exactly one field of the shop");
}  // namespace

// One comparison covers both ends, since a negative number turns into a huge one when made
// unsigned. An item outside the names gives an empty string.
const char* MenuWeaponControlar::gunName(GunItems item) {
    const auto i = static_cast<std::size_t>(item);
    return i < kGunNames.size() ? kGunNames[i].data() : "";
}

// For display only. Stored keys use gunName, so a title can be changed without losing a player's
// progress.
std::string MenuWeaponControlar::shownName(const GunDetail& gun) {
    return gun.title.empty() ? std::string(gunName(gun.name)) : gun.title;
}

void MenuWeaponControlar::onCreate() {
    if (!googleMobileAdsScript) googleMobileAdsScript = menus::sceneAds();
    if (googleMobileAdsScript) googleMobileAdsScript->RequestInterstitial();
    Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);

    // Has to finish before ChangeItem, which relies on the loaded purchase flags.
    for (std::size_t i = 0; i < guns.size(); ++i) {
        GunDetail& gun = guns[i];
        GetGunDetail(gun);
        // The first gun in the list is owned whatever the store says. The line follows
        // GetGunDetail because that call overwrites the flag.
        if (i == 0) gun.isPurchased = true;
        if (gun.isPurchased) hide(gun.btnPurchased);
    }
    showCoins();
    // PlayBtn and levelSelectorScreen store a gunIndex here, and it is read back as a GunItems
    // value, so the two numberings have to agree.
    ChangeItem(static_cast<GunItems>(stored::selectedGunIndex.get()));
}
// sceneAds finds the scene's ad component by name.
CONTENT_LOOKUP(MenuWeaponControlar, "GoogleAdsObj", GoogleMobileAdsScript);

// Matches by name value and not by position, so the list may be in any order. Null when the gun is
// not in it.
MenuWeaponControlar::GunDetail* MenuWeaponControlar::GetItem(GunItems item) {
    for (GunDetail& gun : guns)
        if (gun.name == item) return &gun;
    return nullptr;
}

// Null for an empty list or when no gun is owned.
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

// Wipes the steps of all properties along with the price, so nothing of an earlier choice stays
// beside the next one.
void MenuWeaponControlar::clearStepTexts() {
    for (const PropertyRow& row : kProperties)
        setText(this->*row.stepText, "");
    setText(updationPrice, "");
}

void MenuWeaponControlar::showProperty(GunItemsProperty property) {
    const PropertyRow* row = rowOf(property);
    if (!row) return;
    // Used without a test: callers must have a gun on show, as ChangeItem and Upgarde do.
    const GunDetail& gun = *currentGun;
    setText(this->*row->valueText, shownValue(gun, *row));
    // A reload time of 1 with barScale 4 gives 1 - 1/4, a bar at 0.75.
    setSlider(this->*row->slider, row->barFrom + row->barSign * valueOf(gun, *row) / row->barScale);
}

// An owned gun becomes the current one, in the shop, the globals and the store. For a gun not yet
// owned the player gets a message, and the gun already on show is kept and drawn again.
void MenuWeaponControlar::ChangeItem(GunItems item) {
    // Forgets the chosen property, so Upgarde does nothing until one is picked again.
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
        // An item missing from the list gets no message; the gun on show is simply redrawn.
        if (gun) showMessage("Purcahse This Gun First!");
    } else {
        // Nothing on show yet (the stored choice names a gun that is not owned or not in the
        // list): the shop opens on its first owned gun.
        currentGun = firstOwnedGun();
        // Everything below reads currentGun, so with no owned gun the method has to stop here.
        if (!currentGun) return;
        setText(selectedGunName, shownName(*currentGun));
    }

    for (const PropertyRow& row : kProperties)
        showProperty(row.property);

    // Ownership is tested again because btnGunPurchase can leave an unowned gun in currentGun
    // while its dialog is open.
    if (currentGun->isPurchased) {
        hide(gunPurchasePanel);
        hide(lockimage);
        for (const PropertyRow& row : kProperties)
            if (this->*row.button) (this->*row.button)->interactable = true;
    } else {
        setText(gunPurchseText, std::to_string(currentGun->gunPurchasingPrice));
        show(gunPurchasePanel);
        if (pricePannel) pricePannel->setBool("Return", true);
        show(lockimage);
        show(gun1BtnBuy);
    }
    if (gunImage) gunImage->texture = currentGun->gunImage;
}

// First half of a purchase: checks the price and opens the dialog without charging anything.
// purchaseGun or cancelPurchase ends it.
void MenuWeaponControlar::btnGunPurchase(GunItems item, Ref<SceneObject> button) {
    const int balance = stored::totalCoins.get();
    GunDetail* gun = GetItem(item);
    if (!gun) return;
    // Owned guns hide their buy button; should one be pressed anyway, it is not sold twice.
    if (gun->isPurchased) {
        ChangeItem(item);
        return;
    }
    // Remembered before currentGun is replaced, so that a refusal or cancelPurchase can put it
    // back.
    previousGun_ = currentGun.get();
    currentGun = gun;

    // An exact balance is enough: 500 coins buy a gun priced at 500.
    if (balance < gun->gunPurchasingPrice) {
        if (previousGun_) currentGun = previousGun_.get();
        showMessage(kNotEnoughForGun);
        return;
    }
    // purchaseGun takes no arguments, so the button to hide and the gun to select wait here for
    // it.
    tempBtnPurchased = button;
    tempGunItem = item;
    setText(dailogBoxPurchaseGunText, "You are going to purchase " + shownName(*gun) +
                                          " in $" + std::to_string(gun->gunPurchasingPrice));
    show(dailogBoxPurchaseGun);
}

void MenuWeaponControlar::purchaseGun() {
    // Guards against a repeated confirmation: once the gun is owned the dialog just closes, with
    // no second charge.
    if (!currentGun || currentGun->isPurchased) {
        hide(dailogBoxPurchaseGun);
        return;
    }
    const int balance = stored::totalCoins.get();
    hide(tempBtnPurchased);
    // The price is widened to 64 bits before the minus sign, so negating it cannot overflow. A
    // balance of 5000 and a price of 3000 leave 2000.
    stored::totalCoins.set(addCoins(balance, -std::int64_t{currentGun->gunPurchasingPrice}));
    // Set before SaveGunDetail, which writes this flag, and before ChangeItem, which would
    // otherwise refuse the gun as not owned.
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

// Prepares an upgrade of the gun on show: remembers the property for Upgarde, then shows its step
// and price, or a message if the gun is not owned or the property has reached its limit.
void MenuWeaponControlar::ShowPricePanel(GunItemsProperty property) {
    currentGunItemsProperty = property;
    clearStepTexts();
    // The step texts are already cleared at this point, so values above 3 leave them empty and
    // open no panel.
    if (static_cast<int>(property) > 3 || !currentGun) return;

    const GunDetail& gun = *currentGun;
    if (!gun.isPurchased) {
        showMessage("Purchase this Gun First");
        hide(pricePanel);
        return;
    }
    const PropertyRow* row = rowOf(property);
    if (!row || !upgradeOffered(gun, *row)) {
        showMessage("Updation Limit excced");
        hide(pricePanel);
        return;
    }
    show(pricePanel);
    if (pricePannel) pricePannel->setBool("Return", true);
    // Fills the one text belonging to this property; clearStepTexts has emptied the others.
    setText(this->*row->stepText, shownStep(gun, *row));
    setText(updationPrice, std::to_string(gun.*row->price));
}

// Carries out the upgrade prepared by ShowPricePanel: checks the coins, changes the gun, saves gun
// and balance, then redraws.
void MenuWeaponControlar::Upgarde() {
    const int balance = stored::totalCoins.get();
    // NONE is what ChangeItem leaves behind, so a press right after changing guns has no effect.
    if (currentGunItemsProperty == GunItemsProperty::NONE || !currentGun) return;

    const PropertyRow* row = rowOf(currentGunItemsProperty);
    if (!row) return;
    GunDetail& gun = *currentGun;
    const int price = gun.*row->price;
    // Tested before anything changes, so a refusal leaves both gun and coins as they were. The
    // wording comes from the property's row.
    if (balance < price) {
        showMessage(row->notEnough);
        return;
    }

    setText(this->*row->stepText, "");
    // Goes through the controller to MainMenu::AnimEvent, which raises "upgarde" on its
    // GunSelection animator.
    if (mainMenuAnimController) mainMenuAnimController->AnimEvent("Upgardebtn");
    upgrade(gun, *row);

    SaveGunDetail(gun);
    stored::totalCoins.set(addCoins(balance, -std::int64_t{price}));
    // One save after both changes, so the upgrade and its payment are written together.
    saveStore();
    showCoins();
    hide(pricePanel);
    // Only this property's number has changed, so the other bars need no redraw.
    showProperty(row->property);
}

// Starts the selected mission: in place if its scene is already open, otherwise by loading that
// scene.
void MenuWeaponControlar::PlayBtn() {
    const int level = stored::selectedLevel.get();
    const std::string& scene = SceneManager::activeSceneName();
    // "GameLoader" is excluded by name, so a start from there goes through a scene load in every
    // case.
    if (scene != "GameLoader" && scene == Global::GetSceneName(level)) {
        // Stored before the menu goes, so the next shop opens on this gun.
        if (currentGun) stored::selectedGunIndex.set(currentGun->gunIndex);
        saveStore();
        gameplaymanger = SceneObject::find("MenuManger");
        if (gameplaymanger)
            if (auto* manager = gameplaymanger->getComponent<ManuManger>())
                manager->gamePlayActive();
        mainMenu = SceneObject::find("MainMenu(Clone)");
        // The shop is part of this menu, so its removal comes last and the method returns straight
        // after.
        if (mainMenu) destroy(*mainMenu);
        return;
    }
    // Has to be raised before the load: ManuManger reads it in the new scene and starts the
    // mission instead of opening the menu.
    Global::restartLevel = true;
    startRoutine(Load(level));
}
CONTENT_LOOKUP(MenuWeaponControlar, "MenuManger", ManuManger);
CONTENT_LOOKUP(MenuWeaponControlar, "MainMenu(Clone)");

// The level is passed by value, so the routine keeps its own copy across the wait.
Routine MenuWeaponControlar::Load(int level) {
    co_await menus::busyPause();
    Global::LoadScene(level);
}

void MenuWeaponControlar::continu() {
    hide(pricePanel);
    rewardScreen();
}

// Hides the shop's panel but not the shop itself: the briefing's buttons still reach it through
// menuShop.
void MenuWeaponControlar::rewardScreen() {
    hide(DaliogContinuBtn);
    hide(gunMenu);
    show(MissionRewardPannel);
}

// Stores the chosen gun before the interstitial is offered, then leaves the grid as the only one
// of these panels on show.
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
    // Qualified, because the bare name would find this member and not the shared policy.
    menus::ShowIntertitialOnStart(googleMobileAdsScript.get());
}

// Loads one gun over the numbers it already holds, so the list must be filled before this runs.
void MenuWeaponControlar::GetGunDetail(GunDetail& gun) {
    const std::string n = gunName(gun.name);
    // Absent entries keep the list's own numbers.
    for (const StoredReal& r : kStoredReals)
        gun.*r.field = r.entry.get(n, gun.*r.field);
    for (const StoredWhole& w : kStoredWholes)
        gun.*w.field = w.entry.get(n, gun.*w.field);
    // No fallback from the list is passed here, so a purchase flag set in the content does not
    // count.
    gun.isPurchased = stored::isGunPurchased.get(n);
}

// Writes through the same tables GetGunDetail reads, so a field added there is both saved and
// loaded. It only sets the entries; the caller follows with saveStore once the coins are set too.
void MenuWeaponControlar::SaveGunDetail(const GunDetail& gun) {
    const std::string n = gunName(gun.name);
    for (const StoredReal& r : kStoredReals)
        r.entry.set(n, gun.*r.field);
    for (const StoredWhole& w : kStoredWholes)
        w.entry.set(n, gun.*w.field);
    stored::isGunPurchased.set(n, gun.isPurchased);
}

REGISTER_COMPONENT(MenuWeaponControlar);
// Called by name from the shop's dialogs and buttons, so these names have to match the bindings.
REGISTER_MESSAGE(MenuWeaponControlar, purchaseGun);
REGISTER_MESSAGE(MenuWeaponControlar, cancelPurchase);
REGISTER_MESSAGE(MenuWeaponControlar, Upgarde);
REGISTER_MESSAGE(MenuWeaponControlar, PlayBtn);
REGISTER_MESSAGE(MenuWeaponControlar, continu);
REGISTER_MESSAGE(MenuWeaponControlar, levelSelectorScreen);
