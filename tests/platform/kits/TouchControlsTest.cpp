/*
 * Feeds scripted touches to touch pads and checks the axis values they report, both on the pad and
 * by pad name through TouchControls. A touch event takes effect at the next world step, so each
 * test queues input, steps, then reads. Names and sensitivities live in TouchControls beyond a
 * single pad, which is why the fixture resets it around each test.
 */
#include "platform/kits/TouchControls.h"

#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class Pads : public ::testing::Test {
protected:
    TestWorld world;
    ScriptedInput* input = nullptr;

    void SetUp() override {
        TouchControls::reset();
        // Pixel distances below depend on this size: 1 % of the height is 7.2 px, and the right
        // half starts at x = 640.
        Screen::setSize(1280, 720);
        input = &installScriptedInput(world.engine());
    }
    void TearDown() override { TouchControls::reset(); }

    TouchPad& pad(const char* name, Rect area) {
        auto& p = world.spawn(name).addComponent<TouchPad>();
        p.padName = name;
        p.area = area;
        return p;
    }
};

TEST_F(Pads, ADragThatStartsInsideDrivesTheAxesEvenWhenItLeaves) {
    auto& look = pad("Touchpad", {0.5f, 0, 0.5f, 1});  // right half
    look.sensitivity = 2;
    // Fed in window pixels (y down), read as screen points (y up); 7.2 px is 1 % of 720.
    input->touchDown(1, {1000, 360});
    world.step();
    EXPECT_TRUE(look.isTouched());
    // The first frame of a touch has no earlier position to measure from, so it reads as zero
    // movement.
    EXPECT_EQ(TouchControls::getAxis("Touchpad", "Horizontal"), 0.0f);

    input->touchMove(1, {1000 + 7.2f, 360 - 14.4f});
    world.step();
    EXPECT_NEAR(TouchControls::getAxis("Touchpad", "Horizontal"), 2.0f, 1e-3f);
    EXPECT_NEAR(TouchControls::getAxis("Touchpad", "Vertical"), 4.0f, 1e-3f);  // upwards
    EXPECT_EQ(TouchControls::getAxis("Touchpad", "Jump"), 0.0f);

    // From 1007.2 to 100 is -907.2 px, or -126 %, which sensitivity 2 doubles to -252.
    input->touchMove(1, {100, 346});  // far outside the pad, still the pad's finger
    world.step();
    EXPECT_LT(look.axis("Horizontal"), -100.0f);

    world.step();  // no movement this frame
    EXPECT_EQ(look.axes(), Vector2(0, 0));

    input->touchUp(1, {100, 346});
    world.step();
    EXPECT_FALSE(look.isTouched());
}

TEST_F(Pads, ATouchThatStartsOutsideIsNotThePads) {
    auto& look = pad("Touchpad", {0.5f, 0, 0.5f, 1});
    input->touchDown(4, {100, 360});  // left half
    world.step();
    // This lands inside the pad, but ownership was settled where the finger went down.
    input->touchMove(4, {1100, 360});
    world.step();
    EXPECT_FALSE(look.isTouched());
    EXPECT_EQ(look.axis("Horizontal"), 0.0f);
}

TEST_F(Pads, SensitivityIsSetByNameAndReachesPadsThatStartLater) {
    auto& other = pad("Other", {0, 0, 0.5f, 1});
    TouchControls::setSensitivity("Touchpad", 1.66f);
    EXPECT_EQ(other.sensitivity, 1.0f);
    auto& late = pad("Touchpad", {0.5f, 0, 0.5f, 1});
    // No frame runs in between: the stored value must already apply to a new pad.
    EXPECT_FLOAT_EQ(late.sensitivity, 1.66f);
    TouchControls::setSensitivity("Touchpad", 3);
    EXPECT_FLOAT_EQ(late.sensitivity, 3.0f);
    EXPECT_EQ(TouchControls::find("Touchpad"), &late);

    late.setEnabled(false);
    EXPECT_EQ(TouchControls::find("Touchpad"), nullptr);
    EXPECT_EQ(TouchControls::getAxis("Touchpad", "Horizontal"), 0.0f);
}

}  // namespace
