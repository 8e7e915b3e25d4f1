// Every screen of the game laid out by the GUI itself at window shapes from 4:3 to 21:9: each
// button lies inside the window, and the full-screen ad's close button sits clear of all of
// them (a press meant for the ad never lands on the game, nor the other way round).
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Browser.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kScreens[] = {"MainMenu", "GameOn",     "GamePause",          "GameSucces",
                                "GameOver", "ExitDailog", "MissionRewardPannel"};

struct Placed {
    std::string path;
    Rect rect;
};

std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

class ScreenFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        MobileAds::reset();
        Browser::reset();
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
        library.registerScenes(world.engine());
        world.engine().registerScene("Screens", [this](Scene& s) {
            // As the game puts them up: each screen cloned under the scene's UI canvas.
            SceneObject& ui = s.createObject("UI");
            ui.addComponent<ui::Canvas>();
            ui.addComponent<ui::RectTransform>();
            for (const char* name : kScreens) {
                SceneObject* t = library.findTemplate(name);
                ASSERT_NE(t, nullptr) << name;
                s.instantiate(*t, &ui.transform());
            }
        });
    }
    void TearDown() override {
        Screen::setSize(1280, 720);
        MobileAds::reset();
        Browser::reset();
    }

    // Every button of the scene, its hidden panels and dialogs shown too, as laid out now.
    std::vector<Placed> buttons(const char* scene) {
        EXPECT_TRUE(world.engine().loadSceneNow(scene));
        world.step();
        std::vector<SceneObject*> all;
        for (const auto& o : world.scene().objects())
            all.push_back(o.get());
        for (SceneObject* o : all)
            if (o->getComponent<ui::RectTransform>() && !o->destroyPending()) o->setActive(true);
        world.run(3);  // screens slide and grow into place
        std::vector<Placed> out;
        for (const auto& o : world.scene().objects()) {
            if (o->destroyPending() || !o->activeInHierarchy()) continue;
            const auto* b = o->getComponent<ui::Button>();
            const auto* rt = o->getComponent<ui::RectTransform>();
            if (b && rt) out.push_back({pathOf(*o), rt->screenRect()});
        }
        return out;
    }

    ScopedSettingsStore settings;
    TestWorld world;
    ContentLibrary library{TORMEVIK_CONTENT_DIR};
};

TEST_F(ScreenFit, EveryButtonIsOnScreenAndClearOfTheAdsCloseButton) {
    const Vector2 sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}};
    for (const Vector2 size : sizes) {
        for (const char* scene : {"Screens", "Menu"}) {
            const std::string where = std::string(scene) + " at " +
                                      std::to_string(static_cast<int>(size.x)) + "x" +
                                      std::to_string(static_cast<int>(size.y));
            SCOPED_TRACE(where);
            Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
            const std::vector<Placed> placed = buttons(scene);
            EXPECT_GE(placed.size(), 4u);
            const Rect close = AdOverlay::closeButtonRect();
            for (const Placed& p : placed) {
                const Rect& r = p.rect;
                EXPECT_GT(r.width, 0) << p.path;
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f &&
                            r.y + r.height <= size.y + 0.5f)
                    << p.path << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
                EXPECT_FALSE(r.overlaps(close)) << p.path << " lies under the ad's close button";
            }
        }
    }
}

}  // namespace
