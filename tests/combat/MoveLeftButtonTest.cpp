// The move-left button as a player uses it: held down on screen, dragged off, let go, or taken
// away while held.
#include "combat/Left_Click.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/FirstPerson.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MoveLeftButton : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        Input::state().reset();
        SceneObject& player = world.spawn("IntaintPlayer(Clone)");
        motor = &player.addComponent<FirstPersonController>();
        SceneObject& hud = world.spawn("HUD");
        hud.addComponent<ui::Canvas>();
        hud.addComponent<ui::RectTransform>().stretchToParent();
        button = &world.spawn("btnLeft", &hud.transform());
        auto& rect = button->addComponent<ui::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {140, 160};  // the centre: window pixels (140, 560)
        rect.sizeDelta = {160, 120};
        button->addComponent<ui::Image>();
        button->addComponent<ui::Button>();
        click = &button->addComponent<Left_Click>();
        world.step();
    }
    void TearDown() override { Input::state().reset(); }

    static int leftPressLines() {
        int n = 0;
        for (const auto& line : Log::lines())
            n += line.find("left press") != std::string::npos;
        return n;
    }
    float walk() const { return motor->moveDirection().x; }

    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    FirstPersonController* motor = nullptr;
    SceneObject* button = nullptr;
    Left_Click* click = nullptr;
    static constexpr Vector2 kOn{140, 560};
    static constexpr Vector2 kOff{700, 300};
};

TEST_F(MoveLeftButton, WalksLeftWhileHeldAndStopsOnRelease) {
    input.mouseDown(0, kOn).mouseUp(0, 6);
    world.step(2);  // the press shows in the frame's GUI pass, the watcher acts on the next
    EXPECT_EQ(walk(), -1);
    world.step(4);
    EXPECT_EQ(walk(), -1);
    EXPECT_EQ(leftPressLines(), 1);  // one step request for the whole hold
    world.step(2);
    EXPECT_EQ(walk(), 0);

    input.mouseDown(0, kOn).mouseUp(0, 2);
    world.step(4);
    EXPECT_EQ(walk(), 0);
    EXPECT_EQ(leftPressLines(), 2);
}

TEST_F(MoveLeftButton, DraggingOffTheButtonStopsAndBackOnWalksAgain) {
    input.mouseDown(0, kOn).moveMouse(kOff, 3).moveMouse(kOn, 6).mouseUp(0, 9);
    world.step(2);
    EXPECT_EQ(walk(), -1);
    world.step(3);
    EXPECT_EQ(walk(), 0);
    world.step(3);
    EXPECT_EQ(walk(), -1);
    world.step(3);
    EXPECT_EQ(walk(), 0);
}

TEST_F(MoveLeftButton, ButtonTakenAwayWhileHeldStopsThePlayer) {
    input.mouseDown(0, kOn);
    world.step(3);
    ASSERT_EQ(walk(), -1);
    button->setActive(false);  // the HUD goes, e.g. for the pause menu
    world.step();
    EXPECT_EQ(walk(), 0);

    input.mouseUp(0);
    world.step(2);
    button->setActive(true);
    for (int frame = 0; frame < 3; ++frame) {
        world.step();
        // What the button showed before it went away is not a new press.
        EXPECT_EQ(walk(), 0) << frame;
    }
    input.mouseDown(0, kOn).mouseUp(0, 3);
    world.step(2);
    EXPECT_EQ(walk(), -1);
}

TEST_F(MoveLeftButton, WithoutAPlayerOrAButtonNothingHappens) {
    SceneObject& bare = world.spawn("btnBare");
    auto& noButton = bare.addComponent<Left_Click>();
    destroy(motor->gameObject());
    world.step();
    input.mouseDown(0, kOn).mouseUp(0, 3);
    world.step(5);
    EXPECT_FALSE(click->Move_Left);
    EXPECT_EQ(leftPressLines(), 1);  // the press is still logged
    EXPECT_FALSE(noButton.Press);
}

}  // namespace
