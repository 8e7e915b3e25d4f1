// The weapon shop: a fresh store, buying, upgrading, the stored values of each gun, the menu
// interstitial policy, and the way into the mission.
#include "MenuTestSupport.h"
#include "menus/MenuShared.h"
#include "state/StoredEntries.h"
#include "support/AdStage.h"

#include <algorithm>
#include <map>
#include <set>

using namespace menutest;
using GunItems = MenuWeaponControlar::GunItems;
using GunItemsProperty = MenuWeaponControlar::GunItemsProperty;

namespace {

// Plays through the weapon shop of the shipped menu and compares what the screen shows with what
// the settings store holds. A test usually writes coins or gun entries first, then openShop()
// loads a mission scene and clicks through to the shop, which reads them. Buying, upgrading and
// leaving for the mission write back to the same store. Two derived fixtures reuse this path, one
// to stage ads against stored counters and one to go on to the mission briefing. One test does
// without the fixture and builds a bare shop in code.
class WeaponShopTest : public MenuTest {
protected:
    // Loads the scene anew on each call, so a test can call it again to see what a reopened shop
    // reads back. References to the earlier shop or its guns must not be used afterwards.
    void openShop(const char* scene = "GamePlay1") {
        open(scene);
        toShop();
    }
    // The reference points into the shop of the current scene; fetch it again after the shop is
    // reopened.
    static const MenuWeaponControlar::GunDetail& gun(GunItems item) {
        auto* g = shop().GetItem(item);
        EXPECT_NE(g, nullptr);
        return *g;
    }
};

TEST_F(WeaponShopTest, FreshStoreOwnsTheFirstGunOnlyAndShowsIt) {
    // Starts from a value other than 0, so the check below proves that opening the shop set the
    // gun.
    Global::currentGun = 5;
    openShop();
    EXPECT_EQ(text("WeaponShop/GunView/Name"), "AK47");
    EXPECT_EQ(Global::currentGun, 0);
    // The default differs from the expected value, here 9 against 0, so a missing entry cannot
    // pass for a stored one. The other stored checks choose their defaults the same way where it
    // matters.
    EXPECT_EQ(storedInt("currentGun", "9"), 0);
    EXPECT_EQ(text("CoinBar/Coins"), "0");
    EXPECT_EQ(text("WeaponShop/Details/RowFIRE_RATE/Value"), "0.8 Sec ");
    EXPECT_FALSE(showing("WeaponShop/GunView/Lock"));
    EXPECT_FALSE(showing("WeaponShop/GunList/GunAK47/btnBuyAK47"));
    for (const char* name : {"MP5", "G3", "G36", "M134"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(showing(std::string("WeaponShop/GunList/Gun") + name + "/btnBuy" + name));
    }
    for (const auto& g : shop().guns) {
        EXPECT_EQ(g.isPurchased, g.name == GunItems::AK47);
        // The player rig holds its guns in the order of the names.
        EXPECT_EQ(g.gunIndex, static_cast<int>(g.name));
        EXPECT_NE(g.gunImage, nullptr);
    }
}

// Clicking the row of a gun that is not owned gives just the message; the gun in use, its stored
// entry and the picture stay as they were.
TEST_F(WeaponShopTest, PickingAGunNotOwnedKeepsTheGunInUse) {
    openShop();
    press("WeaponShop/GunList/GunG3");
    EXPECT_TRUE(showing("WeaponDialog"));
    EXPECT_EQ(text("WeaponDialog/Panel/Text"), "Purcahse This Gun First!");
    EXPECT_EQ(Global::currentGun, 0);
    EXPECT_EQ(storedInt("currentGun", "9"), 0);
    EXPECT_EQ(text("WeaponShop/GunView/Name"), "AK47");
    press("WeaponDialog/Panel/btnBack");
    EXPECT_FALSE(showing("WeaponDialog"));
}

// A stored choice of a gun that is not owned (a purchase begun and cancelled) or not in the list
// opens the shop on its first owned gun, without a message.
TEST_F(WeaponShopTest, AStoredChoiceThatCannotBeShownFallsBackToTheFirstGun) {
    // 1 names a listed gun that is not owned, while 7 and -3 lie beyond the two ends of the list.
    for (const char* index : {"1", "7", "-3"}) {
        SCOPED_TRACE(index);
        store("selectedGunIndex", index);
        openShop();
        EXPECT_EQ(text("WeaponShop/GunView/Name"), "AK47");
        EXPECT_EQ(shop().currentGun->name, GunItems::AK47);
        EXPECT_FALSE(showing("WeaponDialog"));
        // Zoom is shown as 100 less the stored value, so the first gun's 40 reads "60 mm ".
        EXPECT_EQ(text("WeaponShop/Details/RowZOOM/Value"), "60 mm ");
    }
}

TEST_F(WeaponShopTest, AGunOwnedAlreadyIsNotSoldAgain) {
    store("totalCoins", "5000");
    store("isGunPurchasedMP5", "True");
    openShop();
    // Called directly because the buy button of an owned gun is hidden and press() refuses hidden
    // buttons. The call shows the gun instead of offering it again.
    shop().btnGunPurchase(GunItems::MP5, nullptr);
    EXPECT_FALSE(showing("WeaponPurchaseDialog"));
    EXPECT_EQ(storedInt("totalCoins", "0"), 5000);
    EXPECT_EQ(text("WeaponShop/GunView/Name"), "MP5");
}

// Coins equal to the price are enough: 2500 - 2500 leaves 0. The purchase also puts the new gun in
// use.
TEST_F(WeaponShopTest, BuyingWithExactlyThePriceLeavesNothing) {
    store("totalCoins", "2500");
    openShop();
    press("WeaponShop/GunList/GunMP5/btnBuyMP5");
    EXPECT_TRUE(showing("WeaponPurchaseDialog"));
    EXPECT_EQ(text("WeaponPurchaseDialog/Panel/Text"), "You are going to purchase MP5 in $2500");
    press("WeaponPurchaseDialog/Panel/btnPurchase");
    EXPECT_FALSE(showing("WeaponPurchaseDialog"));
    EXPECT_EQ(storedInt("totalCoins", "-1"), 0);
    EXPECT_EQ(text("CoinBar/Coins"), "0");
    EXPECT_TRUE(gun(GunItems::MP5).isPurchased);
    EXPECT_EQ(storedText("isGunPurchasedMP5", "?"), "True");
    // The purchase is saved at once, so coins and ownership are not left waiting for a later save.
    EXPECT_FALSE(Settings::store().hasUnsavedChanges());
    EXPECT_FALSE(showing("WeaponShop/GunList/GunMP5/btnBuyMP5"));
    EXPECT_EQ(text("WeaponShop/GunView/Name"), "MP5");
    EXPECT_EQ(Global::currentGun, 4);
    EXPECT_EQ(storedInt("currentGun", "0"), 4);
}

TEST_F(WeaponShopTest, ARefusedPurchaseChangesNothing) {
    store("totalCoins", "4499");
    openShop();
    press("WeaponShop/GunList/GunG3/btnBuyG3");
    EXPECT_FALSE(showing("WeaponPurchaseDialog"));
    EXPECT_EQ(text("WeaponDialog/Panel/Text"),
              "You have not enough money to purcahse this Gun!\nHINT: Play previous missions again "
              "to get more money.");
    EXPECT_EQ(storedInt("totalCoins", "0"), 4499);
    EXPECT_FALSE(gun(GunItems::G3).isPurchased);
    // The entry must be absent, not merely "False": a refusal writes nothing for the gun.
    EXPECT_FALSE(SecurePrefs::HasKey("isGunPurchasedG3"));
    EXPECT_EQ(shop().currentGun->name, GunItems::AK47);
    EXPECT_EQ(Global::currentGun, 0);
}

TEST_F(WeaponShopTest, CancellingAPurchaseKeepsTheGunOnShow) {
    store("totalCoins", "9000");
    openShop();
    press("WeaponShop/GunList/GunG3/btnBuyG3");
    press("WeaponPurchaseDialog/Panel/btnCancel");
    EXPECT_FALSE(showing("WeaponPurchaseDialog"));
    EXPECT_EQ(storedInt("totalCoins", "0"), 9000);
    EXPECT_FALSE(gun(GunItems::G3).isPurchased);
    EXPECT_EQ(shop().currentGun->name, GunItems::AK47);
    // Leaving the shop stores the gun on show. The index 0 proves that the cancelled purchase of
    // the G3 did not slip in as the selection.
    press("WeaponShop/btnWeaponPlay");
    EXPECT_EQ(storedInt("selectedGunIndex", "9"), 0);
}

// One step costs 250 of the 1000 coins and takes the fire rate from 0.8 to 0.7; the price panel
// closes once the step is paid. The second half shows the refusal when coins run short.
TEST_F(WeaponShopTest, UpgradesChargeStoreAndStopAtTheLimit) {
    store("totalCoins", "1000");
    openShop();
    press("WeaponShop/Details/RowFIRE_RATE/btnUpFIRE_RATE");
    EXPECT_TRUE(showing("WeaponShop/PricePanel"));
    EXPECT_EQ(text("WeaponShop/Details/RowFIRE_RATE/Step"), "0.1");
    EXPECT_EQ(text("WeaponShop/PricePanel/Price"), "250");
    press("WeaponShop/PricePanel/btnUpgrade");
    EXPECT_FALSE(showing("WeaponShop/PricePanel"));
    EXPECT_EQ(storedInt("totalCoins", "0"), 750);
    EXPECT_EQ(text("WeaponShop/Details/RowFIRE_RATE/Value"), "0.7 Sec ");
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("listGunFireRateAK47", "0", Global::PASSWORD), 0.7f);
    EXPECT_FALSE(Settings::store().hasUnsavedChanges());
    world.step();
    EXPECT_TRUE(menu().GunSelection->getBool("upgarde"));  // the picture flashes
    // The flag that flashes the picture must fall back by itself within half a second, or a second
    // upgrade could not trigger it again visibly.
    world.run(0.5f);
    EXPECT_FALSE(menu().GunSelection->getBool("upgarde"));

    // Not enough for another step: refused, nothing charged.
    store("totalCoins", "100");
    // The coins were changed behind the open shop, so this also shows that the amount is read from
    // the store at the moment of upgrading.
    press("WeaponShop/Details/RowBULLET_DAMAGE_RATIO/btnUpBULLET_DAMAGE_RATIO");
    press("WeaponShop/PricePanel/btnUpgrade");
    EXPECT_EQ(text("WeaponDialog/Panel/Text"),
              "You have not enough money to\nupdate this feature!");
    EXPECT_EQ(storedInt("totalCoins", "0"), 100);
    EXPECT_EQ(gun(GunItems::AK47).bulletDamageRatio, 40);
}

// Each property's row of the first gun (0.8 s less 0.1 for 250, 2.4 s less 0.3 for 300, zoom 40
// less 5 for 300, damage 40 plus 10 for 400): one coin short is refused with the row's
// message, the price itself buys one step that moves only that row's value, bar and entry.
TEST_F(WeaponShopTest, EveryPropertyUpgradesItsOwnValue) {
    // One upgrade of one property: the texts before and after, the bar position from 0 to 1, the
    // stored entry with its new value, and the message shown when coins fall short, which differs
    // for the fire rate.
    struct Row {
        const char* property;
        const char* step;
        int price;
        const char* before;
        const char* after;
        float barAfter;
        const char* entry;
        float storedAfter;
        const char* shortMessage;
    };
    const char* kUpgradeMessage = "You have not enough money to\nupdate this feature!";
    // Bars for times and zoom fill as the value drops: 0.7 s gives 1 - 0.7 / 4 = 0.825 and zoom 35
    // gives 1 - 35 / 100 = 0.65. Damage fills as it grows, so 50 gives 0.5.
    const Row rows[] = {
        {"FIRE_RATE", "0.1", 250, "0.8 Sec ", "0.7 Sec ", 1 - 0.7f / 4, "listGunFireRateAK47", 0.7f,
         "You have not enough money to purcahse this Gun!\nHINT: Play previous missions again to "
         "get more money."},
        {"RELOAD_TIME", "0.3", 300, "2.4 Sec ", "2.1 Sec ", 1 - 2.1f / 4, "listGunReloadTimeAK47",
         2.1f, kUpgradeMessage},
        {"ZOOM", "5", 300, "60 mm ", "65 mm ", 1 - 35.0f / 100, "listGunZoomAK47", 35,
         kUpgradeMessage},
        {"BULLET_DAMAGE_RATIO", "10", 400, "40", "50", 0.5f, "listBulletDamageRatioAK47", 50,
         kUpgradeMessage},
    };
    // Looks the slider up in the current shop on each call, because every row reopens the shop. A
    // name that matches none of the first three falls through to the damage slider.
    const auto bar = [](const char* property) -> const ui::Slider* {
        const std::string p = property;
        const Ref<ui::Slider>& s = p == "FIRE_RATE"     ? shop().fireRateSlider
                                   : p == "RELOAD_TIME" ? shop().reloadSlider
                                   : p == "ZOOM"        ? shop().zoomSlider
                                                        : shop().damgeSlider;
        return s.get();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        store("totalCoins", std::to_string(row.price - 1));
        openShop();
        const std::string r = std::string("WeaponShop/Details/Row") + row.property;
        std::map<std::string, std::string> othersBefore;
        // Notes all four values before anything is bought. The row's own value is checked against
        // the table, and the others are compared again after the upgrade.
        for (const Row& other : rows)
            othersBefore[other.property] =
                text(std::string("WeaponShop/Details/Row") + other.property + "/Value");
        EXPECT_EQ(othersBefore[row.property], row.before);

        press(r + "/btnUp" + row.property);
        ASSERT_TRUE(showing("WeaponShop/PricePanel"));
        EXPECT_EQ(text(r + "/Step"), row.step);
        EXPECT_EQ(text("WeaponShop/PricePanel/Price"), std::to_string(row.price));
        press("WeaponShop/PricePanel/btnUpgrade");
        EXPECT_EQ(text("WeaponDialog/Panel/Text"), row.shortMessage);
        EXPECT_EQ(text(r + "/Value"), row.before);
        // A refused step leaves no entry behind, and opening the shop has not written one either.
        EXPECT_FALSE(SecurePrefs::HasKey(row.entry));
        // Closes just the message. The price panel stays open with the property still chosen, so
        // Upgrade can be pressed again below without picking the row a second time.
        press("WeaponDialog/Panel/btnBack");

        store("totalCoins", std::to_string(row.price));
        press("WeaponShop/PricePanel/btnUpgrade");
        EXPECT_EQ(storedInt("totalCoins", "9"), 0);
        EXPECT_EQ(text(r + "/Value"), row.after);
        EXPECT_EQ(text(r + "/Step"), "");
        ASSERT_NE(bar(row.property), nullptr);
        EXPECT_NEAR(bar(row.property)->normalizedValue(), row.barAfter, 1e-5f);
        EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(row.entry, "-1", Global::PASSWORD), row.storedAfter);
        for (const Row& other : rows) {
            if (std::string(other.property) == row.property) continue;
            EXPECT_EQ(text(std::string("WeaponShop/Details/Row") + other.property + "/Value"),
                      othersBefore[other.property]);
        }
        // Entries are kept under the MD5 of their key, so deleting one straight from the settings
        // store needs the hashed name. Without this the upgraded value would still be there when
        // the shop opens for the next row.
        for (const GunEntryPrefix& e : kGunEntryPrefixes)  // the next row starts afresh
            Settings::store().deleteKey(SecurePrefs::GenerateMD5(std::string(e.prefix) + "AK47"));
    }
}

// The stored keys end in the gun's name: the name list must follow the enumeration exactly
// (a gun out of place would read another gun's entries), and the shipped list may name a gun
// only once (two rows would share their entries).
TEST_F(WeaponShopTest, StoredGunNamesFollowTheEnumerationAndTheListNamesEachGunOnce) {
    const EnumInfo& names = enumInfo(GunItems{});
    // Equal sizes are needed besides the matching names: the loop runs over the enumeration and
    // would not notice a surplus name at the end of the list.
    EXPECT_EQ(names.entries.size(), kGunNames.size());
    for (const EnumInfo::Entry& e : names.entries)
        EXPECT_EQ(MenuWeaponControlar::gunName(static_cast<GunItems>(e.value)), e.name);
    // One past the last gun must give an empty string instead of reading beyond the name list.
    EXPECT_STREQ(MenuWeaponControlar::gunName(static_cast<GunItems>(kGunNames.size())), "");

    openShop();
    std::set<GunItems> listed;
    std::set<int> slots;
    for (const auto& g : shop().guns) {
        // insert() reports false in second for a value already in the set, which is how a repeated
        // gun or rig slot is caught.
        EXPECT_TRUE(listed.insert(g.name).second) << MenuWeaponControlar::gunName(g.name);
        EXPECT_TRUE(slots.insert(g.gunIndex).second) << g.gunIndex;
    }
    // No gun was listed twice, so a count equal to the number of names means that each gun is in
    // the list.
    EXPECT_EQ(listed.size(), kGunNames.size());
}

// A shop with one gun of the constructor's values and only its message box around it.
TEST(WeaponShopAlone, FireRateUpgradesFromTheConstructorValues) {
    // Declared first and so destroyed last, which puts the engine settings back after the world is
    // gone.
    ProcessGuard guard;
    ScopedSettingsStore settings;
    TestWorld world;
    world.engine().registerScene("Shop", [](Scene& s) {
        SceneObject& box = s.createObject("MessageBox");
        box.setActive(false);
        auto& message = box.addComponent<ui::Text>();
        auto& shopComponent = s.createObject("Shop").addComponent<MenuWeaponControlar>();
        // The box and its text are the only parts wired up. The shop's other screen references
        // stay unset, and opening, upgrading and reporting must work without them.
        shopComponent.DaligBox = &box;
        shopComponent.textDailog = &message;
        // Adds one gun with the values its constructor gives it; these are what the upgrades below
        // start from.
        shopComponent.guns.resize(1);
    });
    ASSERT_TRUE(world.engine().loadSceneNow("Shop"));
    auto& shop = *findObjectOfType<MenuWeaponControlar>();
    ASSERT_TRUE(shop.currentGun);
    menutest::store("totalCoins", "10");

    std::vector<float> rates;
    for (int i = 0; i < 2; ++i) {
        // The first call picks the property and the second pays for one step of it, so they must
        // come in this order.
        shop.ShowPricePanel(GunItemsProperty::FIRE_RATE);
        shop.Upgarde();
        rates.push_back(shop.currentGun->gunFireRate);
    }
    // The constructor's step is 0.2, so the rate goes from 0.8 to 0.6 and then 0.4.
    EXPECT_FLOAT_EQ(rates[0], 0.6f);
    EXPECT_FLOAT_EQ(rates[1], 0.4f);
    EXPECT_EQ(storedInt("totalCoins", "0"), 6);  // two coins a step
    EXPECT_FALSE(shop.DaligBox->activeSelf());

    // At 0.4 the limit is reported on asking for the price, before anything can be paid, so the 6
    // coins stay.
    shop.ShowPricePanel(GunItemsProperty::FIRE_RATE);
    EXPECT_TRUE(shop.DaligBox->activeSelf());
    EXPECT_EQ(shop.textDailog->text, "Updation Limit excced");
    EXPECT_EQ(storedInt("totalCoins", "0"), 6);
}

// The limit is compared with the value before the step. After three upgrades 0.5 is still above
// 0.45, so a fourth is sold and lands on 0.4, below the limit. The next request is the one
// refused, which leaves 5000 - 4 * 250 = 4000 coins.
TEST_F(WeaponShopTest, FireRateLimitIsReportedWhenThePanelOpens) {
    store("totalCoins", "5000");
    openShop();
    // 0.8 in steps of 0.1 down to the limit 0.45: three upgrades, then the limit.
    for (int i = 0; i < 3; ++i) {
        press("WeaponShop/Details/RowFIRE_RATE/btnUpFIRE_RATE");
        press("WeaponShop/PricePanel/btnUpgrade");
    }
    EXPECT_EQ(text("WeaponShop/Details/RowFIRE_RATE/Value"), "0.5 Sec ");
    press("WeaponShop/Details/RowFIRE_RATE/btnUpFIRE_RATE");
    press("WeaponShop/PricePanel/btnUpgrade");
    EXPECT_EQ(text("WeaponShop/Details/RowFIRE_RATE/Value"), "0.4 Sec ");
    press("WeaponShop/Details/RowFIRE_RATE/btnUpFIRE_RATE");
    EXPECT_FALSE(showing("WeaponShop/PricePanel"));
    EXPECT_TRUE(showing("WeaponDialog"));
    EXPECT_EQ(text("WeaponDialog/Panel/Text"), "Updation Limit excced");
    EXPECT_EQ(storedInt("totalCoins", "0"), 5000 - 4 * 250);
}

TEST_F(WeaponShopTest, AllThirteenEntriesOfAGunSurviveAReopenedStore) {
    TemporaryFolder folder;
    {
        // Replaces the fixture's store with one on disk until the block ends, so the second store
        // below has to read the values back from the folder.
        ScopedSettingsStore onDisk(SettingsStore::openFolder(folder.path()).store);
        MenuWeaponControlar::GunDetail g;
        // Every number differs from the others, so two entries swapped between writing and reading
        // would show up as a wrong value.
        g.name = GunItems::G36;
        g.gunFireRate = 0.55f;
        g.gunFireRatePrs = 11;
        g.maximumFireRate = 0.25f;
        g.gunReloadTime = 1.75f;
        g.gunReloadTimePrs = 12;
        g.maximumGunReloadTime = 0.9f;
        g.gunZoom = 33.5f;
        g.gunZoomPrs = 13;
        g.maximumGunZoom = 12.5f;
        g.bulletDamageRatio = 64;
        g.bulletDamageRatioPrs = 14;
        g.maximumBulletDamageRatio = 96;
        g.isPurchased = true;
        // Writing and reading a gun's entries needs the settings store but no scene, so a bare
        // shop object is enough.
        MenuWeaponControlar writer;
        writer.SaveGunDetail(g);
        for (const GunEntryPrefix& p : kGunEntryPrefixes)
            EXPECT_TRUE(SecurePrefs::HasKey(std::string(p.prefix) + "G36")) << p.prefix;
        // Writes the store to the folder before it closes; the reopened one can read just what is
        // on disk.
        ASSERT_TRUE(Settings::store().save());
    }
    ScopedSettingsStore reopened(SettingsStore::openFolder(folder.path()).store);
    MenuWeaponControlar::GunDetail back;  // constructor values as the defaults
    // The name must be set before reading, since it forms the end of each stored key.
    back.name = GunItems::G36;
    MenuWeaponControlar reader;
    reader.GetGunDetail(back);
    EXPECT_FLOAT_EQ(back.gunFireRate, 0.55f);
    EXPECT_EQ(back.gunFireRatePrs, 11);
    EXPECT_FLOAT_EQ(back.maximumFireRate, 0.25f);
    EXPECT_FLOAT_EQ(back.gunReloadTime, 1.75f);
    EXPECT_EQ(back.gunReloadTimePrs, 12);
    EXPECT_FLOAT_EQ(back.maximumGunReloadTime, 0.9f);
    EXPECT_FLOAT_EQ(back.gunZoom, 33.5f);
    EXPECT_EQ(back.gunZoomPrs, 13);
    EXPECT_FLOAT_EQ(back.maximumGunZoom, 12.5f);
    EXPECT_EQ(back.bulletDamageRatio, 64);
    EXPECT_EQ(back.bulletDamageRatioPrs, 14);
    EXPECT_EQ(back.maximumBulletDamageRatio, 96);
    EXPECT_TRUE(back.isPurchased);
    // The steps are never stored: they stay the list's.
    EXPECT_FLOAT_EQ(back.updateGunFireRate, 0.2f);
    EXPECT_EQ(SecurePrefs::GetString("isGunPurchasedG36", "false", Global::PASSWORD), "True");
}

TEST_F(WeaponShopTest, AStoredGunComesBackWhenTheShopReopens) {
    // The coins cover the gun at 2500 and one zoom step at 250, which leaves 250.
    store("totalCoins", "3000");
    openShop();
    press("WeaponShop/GunList/GunMP5/btnBuyMP5");
    press("WeaponPurchaseDialog/Panel/btnPurchase");
    press("WeaponShop/Details/RowZOOM/btnUpZOOM");
    press("WeaponShop/PricePanel/btnUpgrade");
    press("WeaponShop/btnWeaponPlay");
    // Leaving for the missions stores the choice that the reopened shop starts with.
    EXPECT_EQ(storedInt("selectedGunIndex", "0"), 4);

    openShop();
    EXPECT_EQ(text("WeaponShop/GunView/Name"), "MP5");
    EXPECT_TRUE(gun(GunItems::MP5).isPurchased);
    // The reopened shop builds its gun list again, so the bought state and the upgraded zoom must
    // come from the stored entries. Zoom 50 reads "50 mm ", being 100 - 50.
    EXPECT_FLOAT_EQ(gun(GunItems::MP5).gunZoom, 50);
    EXPECT_EQ(text("WeaponShop/Details/RowZOOM/Value"), "50 mm ");
    EXPECT_FALSE(showing("WeaponShop/GunList/GunMP5/btnBuyMP5"));
    EXPECT_EQ(storedInt("totalCoins", "0"), 3000 - 2500 - 250);
}

// The menu interstitial policy over its stored counters.
class MenuAdsTest : public WeaponShopTest {
protected:
    // Looks up the ad component of the scene that is open now, so call it after open() and again
    // before each attempt, with the readiness that attempt needs.
    void prepare(bool videoReady, bool interstitialReady) {
        ads = menus::sceneAds();
        ASSERT_NE(ads, nullptr);
        stage.prepare(world, *ads, videoReady, interstitialReady);
    }
    // Gives 'V' for a video, 'I' for an interstitial and '-' for nothing. The caller reads the
    // video count before the attempt, because a video is recognised by the count having grown.
    char shownBy(int videosBefore) const { return stage.shownBy(videosBefore); }
    AdStage stage;
    GoogleMobileAdsScript* ads = nullptr;
};

// Runs each counter value from 1 to 10 against an odd and an even turn and the four combinations
// of ready networks. Both counters are overwritten before each attempt, so no case depends on the
// one before.
TEST_F(MenuAdsTest, CountersOverStoredValuesOneToTen) {
    open();
    struct Row {
        bool video, interstitial;
        char odd, even;  // what shows on an odd and on an even turn ('-' for nothing)
    };
    // An odd turn prefers the video and an even turn the interstitial. If the preferred one is not
    // ready the other takes its place, as in the second row, where an even turn still shows a
    // video.
    const Row rows[] = {{true, true, 'V', 'I'},
                        {true, false, 'V', 'V'},
                        {false, true, 'I', 'I'},
                        {false, false, '-', '-'}};
    // The first three counts are chances, and after them each multiple of three.
    const std::vector<int> opportunities = {1, 2, 3, 6, 9};
    for (int shown = 1; shown <= 10; ++shown) {
        const bool opportunity =
            std::find(opportunities.begin(), opportunities.end(), shown) != opportunities.end();
        for (int turn : {1, 2}) {
            for (const Row& row : rows) {
                SCOPED_TRACE("shown " + std::to_string(shown) + " turn " + std::to_string(turn) +
                             " video " + std::to_string(row.video) + " interstitial " +
                             std::to_string(row.interstitial));
                prepare(row.video, row.interstitial);
                store("menuIntertitialShow", std::to_string(shown));
                store("menuIntertitialOnStartShown", std::to_string(turn));
                const int videos = VideoAds::shownCount();
                menu().ShowIntertitialOnStart();

                char expected = !opportunity ? '-' : turn % 2 ? row.odd : row.even;
                // The very first chance never goes to the video network.
                if (shown == 1 && expected == 'V') expected = row.interstitial ? 'I' : '-';
                EXPECT_EQ(shownBy(videos), expected);
                // A chance without an ad is kept: count 3 with nothing ready stays 3. Count 4 is
                // no chance and moves to 5 regardless.
                EXPECT_EQ(storedInt("menuIntertitialShow", "1"),
                          expected != '-' || !opportunity ? shown + 1 : shown);
                // The turn moves on only when the network whose turn it was showed.
                const char turnNetwork = turn % 2 ? 'V' : 'I';
                // On turn 1 with just an interstitial ready, that ad shows but the turn stays 1,
                // so the video network still has its turn to come.
                EXPECT_EQ(storedInt("menuIntertitialOnStartShown", "1"),
                          expected == turnNetwork ? turn + 1 : turn);
                EXPECT_FALSE(Settings::store().hasUnsavedChanges());
            }
        }
    }
}

// The calls go to menu and shop in alternation, and both must advance the same stored counters.
// The first chance shows 'I' and leaves turn 1 in place, so call 2 shows 'V', call 3 'I' and call
// 6, on turn 3, 'V' again.
TEST_F(MenuAdsTest, ShopAndMenuShareOnePolicy) {
    openShop();
    std::string seen;
    for (int call = 0; call < 6; ++call) {
        prepare(true, true);
        const int videos = VideoAds::shownCount();
        if (call % 2)
            shop().ShowIntertitialOnStart();
        else
            menu().ShowIntertitialOnStart();
        seen += shownBy(videos);
    }
    // Calls 1-3 and 6 are chances; the first goes to the interstitial, then they alternate.
    EXPECT_EQ(seen, "IVI--V");
    EXPECT_EQ(storedInt("menuIntertitialShow", "1"), 7);
}

// Starts at turn 1 with the interstitial and moves on with each ad, so four calls end at 5. The
// region screen keeps a counter of the same name through SecurePrefs; this one is a plain settings
// entry, and the last check makes sure that the two stay apart.
TEST_F(MenuAdsTest, ExitInterstitialAlternatesInThePlainCounter) {
    open();
    std::string seen;
    for (int call = 0; call < 4; ++call) {
        prepare(true, true);
        const int videos = VideoAds::shownCount();
        menu().ShowIntertitialOnEnd();
        seen += shownBy(videos);
    }
    EXPECT_EQ(seen, "IVIV");
    EXPECT_EQ(Settings::store().getInt("menuIntertitialOnEndShown", 0), 5);
    EXPECT_FALSE(SecurePrefs::HasKey("menuIntertitialOnEndShown"));
}

// Into the mission from the briefing.
class MissionStartTest : public WeaponShopTest {
protected:
    // Goes from the shop over the mission board to the briefing. The unlocked missions are stored
    // before the shop opens so that the level's button can be pressed, and a frame runs after each
    // click so that the next screen is up before its button is looked for.
    void toBriefing(int level) {
        store("MissionUnlock", "10");
        openShop();
        press("WeaponShop/btnWeaponPlay");
        world.step();
        press("LevelSelection/Board/btnMission" + std::to_string(level));
        world.step();
        ASSERT_TRUE(showing("MissionObjective"));
    }
};

TEST_F(MissionStartTest, ALevelOfThisSceneStartsInPlace) {
    toBriefing(2);  // level 2 lives in "GamePlay1"
    press("MissionObjective/Panel/btnStartGame");
    // No restart is requested, because the mission's objects are already in this scene; the click
    // merely switches them on, and the menu is gone one frame later.
    EXPECT_FALSE(Global::restartLevel);
    EXPECT_FALSE(Global::ismainMenu);
    EXPECT_TRUE(levelObject->activeSelf());
    EXPECT_TRUE(gamePlayObject->activeSelf());
    EXPECT_EQ(storedInt("selectedGunIndex", "9"), 0);
    world.step();
    EXPECT_EQ(SceneObject::find("MainMenu(Clone)"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay1");
}

TEST_F(MissionStartTest, ALevelOfTheOtherSceneLoadsItAndStartsThere) {
    toBriefing(3);  // level 3 lives in "GamePlay2"
    press("MissionObjective/Panel/btnStartGame");
    EXPECT_TRUE(showing("MissionObjective/Loading"));
    // The flag is how the choice crosses the scene change: the next scene's menu finds it set and
    // starts the mission instead of showing itself.
    EXPECT_TRUE(Global::restartLevel);
    EXPECT_TRUE(BusyIndicator::isShowing());
    // The load comes a little after the click, which gives the loading picture time to show; 0.6 s
    // is long enough for it to have happened.
    world.run(0.6f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay2");
    // The new scene went straight into the mission.
    EXPECT_FALSE(Global::restartLevel);
    EXPECT_EQ(SceneObject::find("MainMenu(Clone)"), nullptr);
    // Building the second scene has pointed levelObject at that scene's own object, so this checks
    // the new mission and not the old one.
    EXPECT_TRUE(levelObject->activeSelf());
}

TEST_F(MissionStartTest, FromTheLoaderSceneTheMissionSceneIsAlwaysLoaded) {
    // Level 1 belongs to "GamePlay1", which is the scene expected at the end.
    store("selectedLevel", "1");
    open("GameLoader");
    EXPECT_TRUE(menu().bg->enabled());  // no mission scenery behind the menu here
    toShop();
    // Called straight from the shop, without a visit to the mission board, so the stored level
    // decides which scene is loaded.
    shop().PlayBtn();
    EXPECT_TRUE(Global::restartLevel);
    world.run(0.6f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay1");
}

}  // namespace
