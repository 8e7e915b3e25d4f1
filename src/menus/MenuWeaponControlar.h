#pragma once
// The weapon shop: picks the gun for the next mission, buys guns with coins and upgrades four
// properties of an owned gun. Every gun's values are kept in the encrypted store under its name.
// From here the player goes on to the mission grid and, from the briefing, into the mission.
#include "menus/MainMenuAnimController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/render/Texture.h"
#include "services/GoogleMobileAdsScript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MenuWeaponControlar : public Behaviour {
public:
    // The guns of the shop; the names end the stored keys and are shown as the gun's name.
    enum class GunItems : std::int32_t {
        // The numbers index the table of gun names and are compared with the stored gun choice, so
        // existing ones must keep their value.
        AK47 = 0,
        G3 = 1,
        G36 = 2,
        M134 = 3,
        MP5 = 4,
        Dumy2 = 5,
        Dumy3 = 6,
        Dumy4 = 7
    };

    // The real properties must stay at 0 to 3 and NONE above them, because ShowPricePanel rejects
    // anything greater than 3.
    enum class GunItemsProperty : std::int32_t {
        FIRE_RATE = 0,
        RELOAD_TIME = 1,
        ZOOM = 2,
        BULLET_DAMAGE_RATIO = 3,
        NONE = 4
    };

    // One gun of the shop's list. The scene's list overrides these values per gun.
    struct GunDetail {
        int gunIndex = 0;  // in the player's weapon holder
        GunItems name = GunItems::AK47;
        float gunFireRate = 0.8f;
        float updateGunFireRate = 0.2f;
        float maximumFireRate = 0.5f;
        int gunFireRatePrs = 2;
        float gunReloadTime = 0.3f;
        float updateGunReloadTime = 0.1f;
        float maximumGunReloadTime = 0.2f;
        int gunReloadTimePrs = 5;
        float gunZoom = 0.1f;
        float updateGunZoom = 0.1f;
        float maximumGunZoom = 1.0f;
        int gunZoomPrs = 30;
        int bulletDamageRatio = 100;
        int updateBulletDamageRatio = 20;
        int maximumBulletDamageRatio = 1;
        int bulletDamageRatioPrs = 100;
        std::shared_ptr<Texture> gunImage;
        int gunPurchasingPrice = 1000;
        bool isPurchased = false;
        Ref<SceneObject> btnPurchased;
        // What the shop calls the gun; empty: its name. The name stays the key of its entries.
        std::string title;

        template <class V>
        void describe(V& v) {
            v("gunIndex", gunIndex);
            v("name", name);
            v("gunFireRate", gunFireRate);
            v("updateGunFireRate", updateGunFireRate);
            v("maximumFireRate", maximumFireRate);
            v("gunFireRatePrs", gunFireRatePrs);
            v("gunReloadTime", gunReloadTime);
            v("updateGunReloadTime", updateGunReloadTime);
            v("maximumGunReloadTime", maximumGunReloadTime);
            v("gunReloadTimePrs", gunReloadTimePrs);
            v("gunZoom", gunZoom);
            v("updateGunZoom", updateGunZoom);
            v("maximumGunZoom", maximumGunZoom);
            v("gunZoomPrs", gunZoomPrs);
            v("bulletDamageRatio", bulletDamageRatio);
            v("updateBulletDamageRatio", updateBulletDamageRatio);
            v("maximumBulletDamageRatio", maximumBulletDamageRatio);
            v("bulletDamageRatioPrs", bulletDamageRatioPrs);
            v("gunImage", gunImage);
            v("gunPurchasingPrice", gunPurchasingPrice);
            v("isPurchased", isPurchased);
            v("btnPurchased", btnPurchased);
            v("title", title);
        }
    };

    // A gun of `guns` on show. It points into this component's own list, so a copy (a clone of
    // the menu) starts without one.
    class GunPointer {
    public:
        GunPointer() = default;
        // Ignores its source: a copied address would lead into the list of the other component,
        // which may be destroyed first.
        GunPointer(const GunPointer&) {}
        // Clears the target for the same reason, even within one component. To carry a gun from
        // one GunPointer to another, assign the result of get().
        GunPointer& operator=(const GunPointer&) {
            gun_ = nullptr;
            return *this;
        }
        GunPointer& operator=(GunDetail* gun) {
            gun_ = gun;
            return *this;
        }
        GunDetail* get() const { return gun_; }
        GunDetail* operator->() const { return gun_; }
        // Does no null check, so test the pointer first.
        GunDetail& operator*() const { return *gun_; }
        explicit operator bool() const { return gun_ != nullptr; }

    private:
        GunDetail* gun_ = nullptr;
    };

    Ref<ui::Slider> fireRateSlider;
    Ref<ui::Slider> reloadSlider;
    Ref<ui::Slider> zoomSlider;
    Ref<ui::Slider> damgeSlider;
    Ref<ui::Text> currentFireRate;
    Ref<ui::Text> updateFireRate;
    Ref<ui::Text> currentReloadTime;
    Ref<ui::Text> updateReloadTime;
    Ref<ui::Text> currentzoom;
    Ref<ui::Text> updatezoom;
    Ref<ui::Text> currentBulletDamge;
    Ref<ui::Text> updateBulletDamge;
    Ref<ui::Text> updationPrice;
    Ref<ui::Text> gunPurchseText;
    Ref<ui::Text> Coins;
    Ref<ui::Text> selectedGunName;
    Ref<ui::Text> textDailog;
    Ref<ui::Text> dailogBoxPurchaseGunText;
    // The panel object that is shown and hidden; pricePannel below is the animator that plays its
    // return.
    Ref<SceneObject> pricePanel;
    Ref<SceneObject> gunPurchasePanel;
    Ref<SceneObject> lockimage;
    Ref<SceneObject> DaligBox;
    Ref<SceneObject> DaliogContinuBtn;
    Ref<SceneObject> levelSelector;
    Ref<SceneObject> dailogBoxPurchaseGun;
    Ref<SceneObject> gun1BtnBuy;
    Ref<SceneObject> MissionRewardPannel;
    Ref<SceneObject> gunMenu;
    Ref<Animator> pricePannel;
    Ref<Animator> Gunselected;
    Ref<ui::Image> gunImage;
    // These four buttons are made pressable by ChangeItem whenever the gun on show is owned.
    Ref<ui::Button> fireRate;
    Ref<ui::Button> reloadtime;
    Ref<ui::Button> zoom;
    Ref<ui::Button> damgeRatio;
    Ref<MainMenuAnimController> mainMenuAnimController;
    Ref<GoogleMobileAdsScript> googleMobileAdsScript;
    // Must not grow, shrink or be reordered once a gun is on show, since currentGun and
    // previousGun_ hold addresses of its elements.
    std::vector<GunDetail> guns;

    // Run time.
    GunPointer currentGun;  // not content: it points into guns
    // The upgrade Upgarde will pay for; NONE means that none has been picked.
    GunItemsProperty currentGunItemsProperty = GunItemsProperty::NONE;
    // Set together with tempBtnPurchased when the purchase question opens, and read when it is
    // confirmed.
    GunItems tempGunItem = GunItems::AK47;
    Ref<SceneObject> tempBtnPurchased;
    Ref<SceneObject> gameplaymanger;
    Ref<SceneObject> mainMenu;

    template <class V>
    void describe(V& v) {
        v("fireRateSlider", fireRateSlider);
        v("reloadSlider", reloadSlider);
        v("zoomSlider", zoomSlider);
        v("damgeSlider", damgeSlider);
        v("currentFireRate", currentFireRate);
        v("updateFireRate", updateFireRate);
        v("currentReloadTime", currentReloadTime);
        v("updateReloadTime", updateReloadTime);
        v("currentzoom", currentzoom);
        v("updatezoom", updatezoom);
        v("currentBulletDamge", currentBulletDamge);
        v("updateBulletDamge", updateBulletDamge);
        v("updationPrice", updationPrice);
        v("gunPurchseText", gunPurchseText);
        v("Coins", Coins);
        v("selectedGunName", selectedGunName);
        v("textDailog", textDailog);
        v("dailogBoxPurchaseGunText", dailogBoxPurchaseGunText);
        v("pricePanel", pricePanel);
        v("gunPurchasePanel", gunPurchasePanel);
        v("lockimage", lockimage);
        v("DaligBox", DaligBox);
        v("DaliogContinuBtn", DaliogContinuBtn);
        v("levelSelector", levelSelector);
        v("dailogBoxPurchaseGun", dailogBoxPurchaseGun);
        v("gun1BtnBuy", gun1BtnBuy);
        v("MissionRewardPannel", MissionRewardPannel);
        v("gunMenu", gunMenu);
        v("pricePannel", pricePannel);
        v("Gunselected", Gunselected);
        v("gunImage", gunImage);
        v("fireRate", fireRate);
        v("reloadtime", reloadtime);
        v("zoom", zoom);
        v("damgeRatio", damgeRatio);
        v("mainMenuAnimController", mainMenuAnimController);
        v("googleMobileAdsScript", googleMobileAdsScript);
        v("guns", guns);
        // Run-time state is described as well, apart from the two gun pointers.
        v("currentGunItemsProperty", currentGunItemsProperty);
        v("tempGunItem", tempGunItem);
        v("tempBtnPurchased", tempBtnPurchased);
        v("gameplaymanger", gameplaymanger);
        v("mainMenu", mainMenu);
    }

    void ChangeItem(GunItems item);
    // The button is hidden only once the purchase is confirmed.
    void btnGunPurchase(GunItems item, Ref<SceneObject> button);
    void purchaseGun();
    void cancelPurchase();
    GunDetail* GetItem(GunItems item);
    void ShowPricePanel(GunItemsProperty property);
    void Upgarde();
    void PlayBtn();
    void continu();
    void rewardScreen();
    void levelSelectorScreen();
    void ShowIntertitialOnStart();
    void GetGunDetail(GunDetail& gun);
    void SaveGunDetail(const GunDetail& gun);
    // Runs as a routine of this component, so the component has to live until the pause is over.
    Routine Load(int level);

    // The names of the stored values, and the text shown as the gun's name.
    static const char* gunName(GunItems item);
    // The gun's title where the list gives one, else its name.
    static std::string shownName(const GunDetail& gun);

protected:
    void onCreate() override;

private:
    void showMessage(const std::string& text);
    void clearStepTexts();
    void showProperty(GunItemsProperty property);
    void showCoins();
    GunDetail* firstOwnedGun();

    // Lets a refused or cancelled purchase return to the gun the player was looking at.
    GunPointer previousGun_;  // shown before a purchase was begun
};

// The names must match the enumerators above; a new gun or property has to be added here too.
TORMEVIK_ENUM_NAMES(MenuWeaponControlar::GunItems, AK47, G3, G36, M134, MP5, Dumy2, Dumy3, Dumy4)
TORMEVIK_ENUM_NAMES(MenuWeaponControlar::GunItemsProperty, FIRE_RATE, RELOAD_TIME, ZOOM,
                    BULLET_DAMAGE_RATIO, NONE)
