#pragma once
// A mission scene as the menus expect it, built in code around the shipped menu screen: the
// menu manager on "MenuManger", the level set-up object and the mission controller (both
// inactive until the mission starts), and the ad component on "GoogleAdsObj". "GamePlay1",
// "GamePlay2" and "GameLoader" are all built this way; "Menu" is empty.
#include "menus/MainMenu.h"
#include "menus/ManuManger.h"
#include "menus/MenuWeaponControlar.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Browser.h"
#include "platform/sdk/Social.h"
#include "platform/sdk/WebRequest.h"
#include "platform/store/TemporaryStore.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/GameEntries.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/levelHandler.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace menutest {

inline const std::string kContentDir = TORMEVIK_CONTENT_DIR;

// Reads with the same password that store() writes with, as both sides must agree for a value to
// come back. The default is returned when the key is not stored.
inline std::string storedText(const std::string& key, const char* def) {
    return SecurePrefs::GetString(key, def, Global::PASSWORD);
}
inline void store(const char* key, const std::string& value) {
    SecurePrefs::SetString(key, value, Global::PASSWORD);
}

// What the menus change in the engine, put back afterwards (the test world puts back Global).
struct ProcessGuard {
    float volume = AudioListener::volume;
    std::string probe = ConnectivityProbe::address();
    bool headless = Application::isHeadless();
    ProcessGuard() {
        resetServices();
        Application::setHeadless(true);  // the browser records instead of opening
        Browser::allow(Global::MarkeetLink);
        Browser::allow(Global::MoreappsLink);
    }
    ~ProcessGuard() {
        AudioListener::volume = volume;
        ConnectivityProbe::setAddress(probe);
        Application::setHeadless(headless);
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
        resetServices();
    }
    static void resetServices() {
        Analytics::clearRecorded();
        Browser::reset();
        Social::reset();
        MobileAds::reset();
        VideoAds::reset();
        VideoAds::setReady(false);
    }
};

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        // Load errors are reported without stopping, so all of them are listed before the template
        // check below ends the test.
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
        ASSERT_NE(library.findTemplate("MainMenu"), nullptr);
        auto& e = world.engine();
        e.registerScene("Menu", [](Scene&) {});
        e.registerScene("GameLoader", [this](Scene& s) { build(s); });
        e.registerScene("GamePlay1", [this](Scene& s) { build(s); });
        e.registerScene("GamePlay2", [this](Scene& s) { build(s); });
    }

    void build(Scene& s) {
        SceneObject& adsObj = s.createObject("GoogleAdsObj");
        adsObj.addComponent<GoogleMobileAdsScript>();
        SceneObject& levelObj = s.createObject("levelHandler");
        // Overwritten on every build, so after a reload these refer to the objects of the newest
        // scene.
        levelObject = &levelObj;
        // Switched off before the component is added, so that it does not start running while the
        // menu is open. The manager activates the object when a mission begins.
        levelObj.setActive(false);
        auto& level = levelObj.addComponent<levelHandler>();
        level.setEnabled(false);
        SceneObject& gpObj = s.createObject("GamePlay");
        gamePlayObject = &gpObj;
        gpObj.setActive(false);
        gpObj.addComponent<GamePlay>();
        SceneObject& managerObj = s.createObject("MenuManger");
        auto& m = managerObj.addComponent<ManuManger>();
        m.MainMenu = library.findTemplate("MainMenu");
        m.levelHandler = &levelObj;
        m.levelhandlerScript = &level;
        m.gamePlay = &gpObj;
    }

    // Loads a mission scene and runs its first frame.
    void open(const char* scene = "GamePlay1") {
        ASSERT_TRUE(world.engine().loadSceneNow(scene));
        world.step();
    }

    // An object of the menu, shown or not.
    static SceneObject* find(const std::string& path) {
        // Only the root is looked up by name; the rest of the path is followed through its
        // transforms, which also reaches panels that are switched off. Without a menu the result
        // is null.
        SceneObject* root = SceneObject::find("MainMenu(Clone)");
        Transform* t = root ? root->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // A missing object counts as not showing, so a misspelled path also passes an EXPECT_FALSE;
    // check such a path once where it should be visible.
    static bool showing(const std::string& path) {
        SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    // Refuses a button that a player could not use: it must exist, be active with all its parents,
    // and be interactable. The click then goes straight to the button, with no pointer input. A
    // failed check leaves only this helper, and the calling test goes on.
    static void press(const std::string& path) {
        SceneObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        auto* b = o->getComponent<ui::Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->interactable) << path;
        b->click();
    }
    static std::string text(const std::string& path) {
        SceneObject* o = find(path);
        // The placeholder makes a missing object or text component show up as a readable mismatch
        // instead of a crash.
        return o && o->getComponent<ui::Text>() ? o->getComponent<ui::Text>()->text : "<none>";
    }
    static MainMenu& menu() {
        SceneObject* o = SceneObject::find("MainMenu(Clone)");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<MainMenu>();
    }
    static MenuWeaponControlar& shop() {
        auto* s = findObjectOfType<MenuWeaponControlar>(true);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Opens the shop from the first screen.
    void toShop() {
        press("FirstMenu/btnPlay");
        world.step();
    }

    // The mission's objects of the scene built last (inactive ones cannot be found by name).
    Ref<SceneObject> levelObject;
    Ref<SceneObject> gamePlayObject;

    // Declared first, so it is built before the other members and destroyed after them: process
    // state is put back only once the world and its scene are gone.
    ProcessGuard guard;
    ScopedSettingsStore settings;
    TestWorld world;
    ContentLibrary library{kContentDir};
};

}  // namespace menutest
