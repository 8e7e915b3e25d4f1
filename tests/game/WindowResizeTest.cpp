// The window can change size at any moment: mid-mission, with the pause screen and the settings
// screen over it, every button the player can press stays inside the new screen.
#include "game/ShippedContent.h"
#include "menus/ManuManger.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/LevelTestSupport.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// Resizes the window under a running mission and looks for buttons that end up outside it.
// checkEverySize() sets each size, lets two frames run and reports what buttonsOffScreen() finds.
// The single test calls it over the HUD, then over the pause screen, then over the settings screen
// opened from there. Screen size and input outlive a test's world, so both are put back before and
// after.
class WindowResize : public ShippedContentSuite<> {
protected:

    void SetUp() override {
        registerShippedScenes(*library, world.engine());
        Input::state().reset();
        Screen::setSize(1280, 720);
        PlayerSettingsService::apply(PlayerSettings{});
    }
    void TearDown() override {
        Screen::setSize(1280, 720);
        Input::state().reset();
    }

    // Every active, interactable button of the scene whose rect lies outside the screen.
    std::vector<std::string> buttonsOffScreen(int& seen) {
        std::vector<std::string> off;
        // The count goes back to the caller because an empty list alone proves nothing: it is also
        // what a scene with no laid-out buttons would give.
        seen = 0;
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        for (const auto& o : world.scene().objects()) {
            if (o->destroyPending() || !o->activeInHierarchy()) continue;
            const auto* b = o->getComponent<ui::Button>();
            const auto* rt = o->getComponent<ui::RectTransform>();
            if (!b || !rt || !b->enabled() || !b->interactable) continue;
            const Rect& r = rt->screenRect();
            if (r.width <= 0 || r.height <= 0) continue;  // not laid out: hidden by its panel
            ++seen;
            constexpr float kSlack = 1;  // rounding of the layout
            // At 640 wide, a right edge of 641 still passes and 641.5 is reported.
            if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > w + kSlack ||
                r.y + r.height > h + kSlack)
                off.push_back(o->name() + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                              " size " + std::to_string(r.width) + "x" + std::to_string(r.height));
        }
        return off;
    }

    void checkEverySize(const std::string& what) {
        // The shapes run from 5:4 (1280x1024) to about 2.39:1 (3440x1440). Large and small sizes
        // alternate, so a layout that keeps something from the previous size can show up.
        const int sizes[][2] = {{1280, 720},  {800, 600}, {1024, 768},  {2560, 1080},
                                {1920, 1080}, {640, 360}, {1280, 1024}, {3440, 1440}};
        for (const auto& s : sizes) {
            Screen::setSize(s[0], s[1]);
            // Frames must run between the size change and the measurement, since the rectangles
            // are read as the last layout left them.
            world.step(2);
            int seen = 0;
            const auto off = buttonsOffScreen(seen);
            EXPECT_GT(seen, 0) << what << " at " << s[0] << "x" << s[1] << ": no button laid out";
            for (const std::string& b : off)
                ADD_FAILURE() << what << " at " << s[0] << "x" << s[1] << ": " << b;
        }
    }

    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
    // Declared after the world, because its initializer needs the world's engine to exist already.
    ScriptedInput& input = installScriptedInput(world.engine());
};
}  // namespace

TEST_F(WindowResize, EveryButtonStaysOnScreenMidMissionPausedAndInTheSettings) {
    SecurePrefs::SetString("selectedLevel", "2", Global::PASSWORD);
    ASSERT_TRUE(library->loadScene(world.engine(), "GamePlay1"));
    world.step();
    SceneObject* holder = SceneObject::find("MenuManger");
    auto* manager = holder ? holder->getComponent<ManuManger>() : nullptr;
    ASSERT_NE(manager, nullptr);
    manager->gamePlayActive();
    world.step(30);
    ASSERT_NE(SceneObject::find("GameOn(Clone)"), nullptr);
    checkEverySize("the HUD");

    // The previous check ended at 3440x1440; the pause screen is opened from the starting size
    // instead.
    Screen::setSize(1280, 720);
    // The release follows one frame after the press, so Escape is a single tap.
    input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
    world.step(60);
    ASSERT_NE(SceneObject::find("GamePause(Clone)"), nullptr);
    checkEverySize("the pause screen");

    SceneObject* opener = SceneObject::find("GamePause(Clone)/Pause/btnSettings");
    ASSERT_NE(opener, nullptr);
    // The click is called on the button itself, so it doesn't depend on where the last resize left
    // the button.
    opener->getComponent<ui::Button>()->click();
    world.step(2);
    ASSERT_NE(SceneObject::find("SettingsScreen(Clone)"), nullptr);
    checkEverySize("the settings screen");
}
