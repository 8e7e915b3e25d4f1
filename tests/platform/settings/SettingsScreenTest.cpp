// The settings screen's behaviour, on a bare screen with the value labels it fills in.
#include "platform/gui/UiGraphics.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/settings/SettingsScreen.h"
#include "platform/store/TemporaryStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
// Runs the screen against a temporary store and scripted input. The order of the members matters:
// input is taken from world's engine, so world comes first, and store, declared before both,
// outlives them when the fixture is destroyed.
class Screen_ : public ::testing::Test {
protected:
    ScopedSettingsStore store;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    // Owned by its scene object, so the pointer is dead once the screen has closed itself.
    SettingsScreen* screen = nullptr;

    void SetUp() override {
        // Input and settings are process-wide, so both are reset before and after each test.
        Input::state().reset();
        PlayerSettingsService::apply(PlayerSettings{});
        SceneObject& root = world.spawn("SettingsScreen(Clone)");
        // Labels are matched by name: the setting plus "Value", with "Value2" for an action's
        // second slot. They are in place before the component is added, and the step below lets it
        // fill them in.
        for (const char* name : {"MasterVolumeValue", "InvertYValue", "KeyFireValue",
                                 "KeyScopeValue2", "WindowSizeValue", "GraphicsQualityValue"})
            world.spawn(name, &root.transform()).addComponent<ui::Text>();
        screen = &root.addComponent<SettingsScreen>();
        world.step();
    }
    void TearDown() override {
        PlayerSettingsService::apply(PlayerSettings{});
        Input::state().reset();
    }
    // Does not check what it finds: the name must be one of the labels made in SetUp() and the
    // screen must still be open.
    std::string shown(const char* name) {
        return SceneObject::find(std::string("SettingsScreen(Clone)/") + name)
            ->getComponent<ui::Text>()
            ->text;
    }
};
}  // namespace

TEST_F(Screen_, StepsAndSwitchesApplyAtOnceAndAreSaved) {
    EXPECT_EQ(shown("MasterVolumeValue"), "100%");
    // Goes 90, 80, 90, 100, 100, 90. Without the stop at the top, three steps down and three up
    // would cancel out and end at 100%.
    screen->Adjust("MasterVolume-");
    screen->Adjust("MasterVolume-");
    screen->Adjust("MasterVolume+");
    screen->Adjust("MasterVolume+");
    screen->Adjust("MasterVolume+");  // stays at the top
    screen->Adjust("MasterVolume-");
    EXPECT_EQ(shown("MasterVolumeValue"), "90%");
    EXPECT_FLOAT_EQ(PlayerSettingsService::current().masterVolume, 0.9f);
    EXPECT_FLOAT_EQ(store.store().getFloat("MasterVolume"), 0.9f);

    screen->Toggle("InvertY");
    EXPECT_EQ(shown("InvertYValue"), "ON");
    EXPECT_TRUE(Bindings::look().invertY);
    EXPECT_EQ(store.store().getInt("InvertY"), 1);

    // One step up from the starting size gives 1366x768; two steps down pass the starting size and
    // reach 960x540.
    screen->Adjust("WindowSize+");
    EXPECT_EQ(shown("WindowSizeValue"), "1366x768");
    screen->Adjust("WindowSize-");
    screen->Adjust("WindowSize-");
    EXPECT_EQ(shown("WindowSizeValue"), "960x540");

    // No window here: auto stands for the full quality. Auto, low, high, and no further.
    EXPECT_EQ(shown("GraphicsQualityValue"), "AUTO (HIGH)");
    screen->Adjust("GraphicsQuality+");
    EXPECT_EQ(shown("GraphicsQualityValue"), "LOW");
    EXPECT_EQ(RenderQuality::current(), RenderQuality::low());
    EXPECT_EQ(store.store().getInt("GraphicsQuality"), 1);
    screen->Adjust("GraphicsQuality+");
    screen->Adjust("GraphicsQuality+");
    EXPECT_EQ(shown("GraphicsQualityValue"), "HIGH");
    EXPECT_EQ(store.store().getInt("GraphicsQuality"), 2);

    // Saves as well as applies: the stored master volume goes from 0.9 back to 1.
    screen->ResetDefaults();
    EXPECT_EQ(shown("GraphicsQualityValue"), "AUTO (HIGH)");
    EXPECT_EQ(PlayerSettingsService::current(), PlayerSettings{});
    EXPECT_EQ(shown("InvertYValue"), "OFF");
    EXPECT_FLOAT_EQ(store.store().getFloat("MasterVolume"), 1);
}

TEST_F(Screen_, ARebindTakesTheNextKeyAndTheKeyLeavesItsOldAction) {
    screen->Rebind("Fire");
    EXPECT_EQ(shown("KeyFireValue"), "PRESS A KEY");
    input.press(KeyCode::R).release(KeyCode::R, 1);
    world.step(3);
    EXPECT_FALSE(screen->rebinding());
    EXPECT_EQ(Bindings::listText(Bindings::get(Action::Fire)), "R");
    // Taking a control removes it from the action that had it, so one key never triggers both.
    // Reload is now unbound, which the cancelled rebind below relies on.
    EXPECT_EQ(Bindings::listText(Bindings::get(Action::Reload)), "");  // R left reload
    EXPECT_EQ(store.store().getString("KeyFire"), "R");
    EXPECT_EQ(shown("KeyFireValue"), "R");

    // The second slot, from the wheel.
    screen->Rebind("Scope+");
    input.scroll(-1);
    world.step(2);
    EXPECT_EQ(Bindings::listText(Bindings::get(Action::Scope)), "Mouse Right, Wheel Down");
    EXPECT_EQ(Bindings::listText(Bindings::get(Action::ZoomOut)), "");

    // Escape cancels a rebind, except the pause action's, which it may take back.
    screen->Rebind("Reload");
    input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
    world.step(3);
    // Still empty from before: had Escape been taken as the new key, it would be listed here.
    EXPECT_EQ(Bindings::listText(Bindings::get(Action::Reload)), "");
    EXPECT_TRUE(screen->gameObject().activeInHierarchy());  // and does not close the screen
    screen->Rebind("Pause");
    input.press(KeyCode::P).release(KeyCode::P, 1);
    world.step(3);
    EXPECT_EQ(Bindings::listText(Bindings::get(Action::Pause)), "P");
}

TEST_F(Screen_, WhileOpenTheGameSeesNoBackKeyAndEscapeClosesOnlyTheScreen) {
    bool backSeen = false;
    input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
    for (int i = 0; i < 3; ++i) {
        world.step();
        // Collected over all three steps, so that a back key let through in any one of them is
        // caught, including the step in which the screen closes.
        backSeen = backSeen || Input::isBackPressed();
    }
    EXPECT_FALSE(backSeen);
    EXPECT_TRUE(world.liveNamed("SettingsScreen(Clone)").empty());
    // Closing has to lift the suspension of the bindings, or the game's actions would stay off.
    EXPECT_FALSE(Bindings::suspended());
    // Closed, the back key is the game's again.
    input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
    world.step();
    EXPECT_TRUE(Input::isBackPressed());
}
