// Keyboard and mouse send the rig the same requests the touch controls do.
#include "platform/gui/Gui.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/DesktopControls.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// Stands in for a real gun and counts requests, so tests can tell one call per press from one per
// held frame. zoomSteps is a signed sum, not a number of calls, and scoped decides what canZoom()
// answers.
struct CountingGun : Behaviour, WeaponControl {
    int shots = 0, zooms = 0, reloads = 0, zoomSteps = 0;
    bool zoomed = false, scoped = true;
    void shoot() override { ++shots; }
    void toggleZoom() override {
        ++zooms;
        zoomed = !zoomed;
    }
    void reload() override { ++reloads; }
    void zoomStep(int delta) override { zoomSteps += delta; }
    bool zooming() const override { return zoomed; }
    void setZooming(bool on) override { zoomed = on; }
    bool canZoom() const override { return scoped; }
};

class Desktop : public ::testing::Test {
protected:
    TestWorld world;
    // Needs the engine, so it must stay below world in the declaration order.
    ScriptedInput& input = installScriptedInput(world.engine());
    CountingGun* gun = nullptr;
    DesktopControls* controls = nullptr;

    void SetUp() override {
        // Input state is global and would otherwise carry keys over from an earlier test;
        // TearDown() clears it again.
        Input::state().reset();
        auto& player = world.spawn("Player");
        auto& holder = player.addComponent<WeaponHolder>();
        auto& gunObject = world.spawn("Rifle", &player.transform());
        gun = &gunObject.addComponent<CountingGun>();
        holder.guns = {&gunObject};
        // The gun has to be selected before requests can reach it through the holder.
        holder.select(0);
        player.addComponent<FirstPersonController>();
        controls = &player.addComponent<DesktopControls>();
        controls->setMissionRunning(true);
        world.step();
    }
    void TearDown() override {
        // Ending the mission also lets go of relative mouse mode, which is global too and would
        // outlast the fixture.
        controls->setMissionRunning(false);
        Input::state().reset();
    }
};
}  // namespace

TEST_F(Desktop, ButtonsAndKeysBecomeGunRequests) {
    input.mouseDown(0, {640, 360}).mouseUp(0, 3);  // held for three frames
    // Script frames count from the moment they are queued, so stepping past the last one leaves
    // nothing pending for the next block. The button is down in frames 0, 1 and 2, and a shot is
    // requested in each of them.
    world.step(5);
    EXPECT_EQ(gun->shots, 3);

    input.mouseDown(1, {640, 360}).mouseUp(1, 1).press(KeyCode::Z, 3).release(KeyCode::Z, 4);
    world.step(6);
    EXPECT_EQ(gun->zooms, 2);  // right button, then Z

    input.scroll(1).scroll(-1, 2).scroll(1, 4);
    world.step(6);
    // The steps add up: 1 - 1 + 1 = 1.
    EXPECT_EQ(gun->zoomSteps, 1);

    input.press(KeyCode::R).release(KeyCode::R, 3);
    world.step(5);
    EXPECT_EQ(gun->reloads, 1);  // once per press, not per held frame
}

TEST_F(Desktop, AGunWithoutAScopeIgnoresTheZoomAndNothingHappensOutsideAMission) {
    // The right button still arrives, but canZoom() is now false, so toggleZoom() must not be
    // called.
    gun->scoped = false;
    input.mouseDown(1, {640, 360}).mouseUp(1, 1);
    world.step(3);
    EXPECT_EQ(gun->zooms, 0);

    controls->setMissionRunning(false);
    // The mouse is captured during a mission and has to be free outside it, for instance to use a
    // menu.
    EXPECT_FALSE(Input::relativeMouseMode());
    input.mouseDown(0, {640, 360}).mouseUp(0, 2).press(KeyCode::R).release(KeyCode::R, 1);
    world.step(4);
    EXPECT_EQ(gun->shots, 0);
    EXPECT_EQ(gun->reloads, 0);
    controls->setMissionRunning(true);
    EXPECT_TRUE(Input::relativeMouseMode());
}

// Z, the right button and the wheel on a gun without a scope answer with a short line on
// screen, so the player knows the key was heard; a scoped gun shows none.
TEST_F(Desktop, AGunWithoutAScopeSaysSoWhenAskedToZoom) {
    const auto hintShown = [] {
        for (const std::string& t : gui::textsShown())
            if (t == DesktopControls::kNoScopeHint) return true;
        return false;
    };
    input.press(KeyCode::Z).release(KeyCode::Z, 1);
    world.step(3);
    EXPECT_FALSE(hintShown()) << "the scoped gun zoomed";
    EXPECT_EQ(gun->zooms, 1);

    gun->scoped = false;
    struct Ask {
        const char* what;
        std::function<void()> send;
    };
    const Ask asks[] = {
        {"Z", [&] { input.press(KeyCode::Z).release(KeyCode::Z, 1); }},
        {"right button",
         [&] {
             input.mouseDown(1, {640, 360}).mouseUp(1, 1);
         }},
        {"wheel", [&] { input.scroll(1); }},
    };
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.what);
        world.run(2);  // the last hint has gone
        ASSERT_FALSE(hintShown());
        a.send();
        world.step(3);
        EXPECT_TRUE(hintShown());
        EXPECT_TRUE(controls->noScopeHintShowing());
    }
    EXPECT_EQ(gun->zooms, 1);
    world.run(2);
    EXPECT_FALSE(hintShown()) << "the hint is short";
}

// ---- game controller

TEST_F(Desktop, PadTriggersShouldersAndXBecomeGunRequests) {
    input.connectPad();
    input.padAxis(GamepadAxis::RightTrigger, 1).padAxis(GamepadAxis::RightTrigger, 0.4f, 3);
    world.step(5);
    EXPECT_EQ(gun->shots, 3);  // a light touch short of the press point does not fire

    // One zoom per pull: easing off to just above the release point does not count again.
    input.padAxis(GamepadAxis::LeftTrigger, 0.8f)
        .padAxis(GamepadAxis::LeftTrigger, 0.4f, 3)
        .padAxis(GamepadAxis::LeftTrigger, 0.9f, 4)
        .padAxis(GamepadAxis::LeftTrigger, 0, 6)
        .padAxis(GamepadAxis::LeftTrigger, 0.7f, 7);
    // The pull to 0.8 counts once. Easing to 0.4 does not release it, so 0.9 is no new press; the
    // drop to 0 does, and 0.7 counts as the second. The same 0.4 was too little to fire above, so
    // the press and release points differ.
    world.step(9);
    EXPECT_EQ(gun->zooms, 2);

    input.padDown(GamepadButton::RightShoulder).padUp(GamepadButton::RightShoulder, 3);
    world.step(5);
    EXPECT_EQ(gun->zoomSteps, 1);  // once per press, not per held frame
    input.padDown(GamepadButton::LeftShoulder).padUp(GamepadButton::LeftShoulder, 1);
    input.padDown(GamepadButton::LeftShoulder, 2).padUp(GamepadButton::LeftShoulder, 3);
    world.step(5);
    // Two separate presses take the sum from 1 to -1.
    EXPECT_EQ(gun->zoomSteps, -1);

    input.padDown(GamepadButton::X).padUp(GamepadButton::X, 4);
    world.step(6);
    EXPECT_EQ(gun->reloads, 1);
    // The right trigger has rested at 0.4 all this time and must not have added a shot.
    EXPECT_EQ(gun->shots, 3);
}

TEST_F(Desktop, RightStickHasADeadZoneAndACurve) {
    // The part beyond the 0.15 dead zone is rescaled and squared: (0.575 - 0.15) / 0.85 = 0.5, and
    // 0.5 squared times 40 is 10. This works on the stick's length, not on each axis, so the
    // diagonal of length 1 gets 40 in total, or 28.28 per axis.
    struct Case {
        Vector2 stick;
        Vector2 aim;  // aim units per second
    } cases[] = {
        {{0.1f, 0}, {0, 0}},
        {{0.15f, 0}, {0, 0}},
        {{0, -0.12f}, {0, 0}},
        {{1, 0}, {40, 0}},
        {{0.575f, 0}, {10, 0}},
        {{0, -1}, {0, -40}},
        {{0.7071f, 0.7071f}, {28.28f, 28.28f}},  // a diagonal turns as fast as a straight push
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stick.x << "," << c.stick.y);
        const Vector2 aim = controls->stickAim(c.stick);
        EXPECT_NEAR(aim.x, c.aim.x, 0.02f);
        EXPECT_NEAR(aim.y, c.aim.y, 0.02f);
    }

    // Ten frames hard right, then ten half up: 40 and 10 aim units a second, three degrees per
    // unit, over 0.2 s each.
    auto* motor = controls->getComponent<FirstPersonController>();
    const float yaw = motor->yaw(), pitch = motor->pitch();
    input.connectPad()
        .padAxis(GamepadAxis::RightX, 1)
        .padAxis(GamepadAxis::RightX, 0, 10)
        .padAxis(GamepadAxis::RightY, 0.575f, 10)
        .padAxis(GamepadAxis::RightY, 0, 20);
    // Twenty frames cover both pushes and two more show that the turning has stopped. The yaw is
    // 40 * 0.2 * 3 = 24 degrees and the pitch 10 * 0.2 * 3 = 6.
    world.step(22);
    EXPECT_NEAR(motor->yaw() - yaw, 24, 0.1f);
    EXPECT_NEAR(motor->pitch() - pitch, 6, 0.1f);
}

TEST_F(Desktop, LeftStickStrafesPastItsDeadZone) {
    auto* motor = controls->getComponent<FirstPersonController>();
    // The values fit a dead zone of 0.25 with a straight line after it: (0.625 - 0.25) / 0.75 =
    // 0.5. Key and stick are added and limited to 1, so half stick plus D gives 1, and full left
    // plus D cancels to 0.
    struct Case {
        float stick;
        bool keyD;
        float x;
    } cases[] = {{1, false, 1},   {0.2f, false, 0}, {-0.625f, false, -0.5f},
                 {-1, false, -1}, {0.5f, true, 1},  {-1, true, 0},
                 {0, false, 0}};
    input.connectPad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        input.padAxis(GamepadAxis::LeftX, c.stick);
        if (c.keyD) input.press(KeyCode::D);
        world.step();
        EXPECT_NEAR(motor->moveDirection().x, c.x, 1e-4);
        EXPECT_EQ(motor->moveDirection().z, 0);
        // Let go before the next case, or D would add to its stick value.
        if (c.keyD) input.release(KeyCode::D);
        world.step();
    }
}

TEST_F(Desktop, UnpluggingThePadMidFireStopsItAndNothingFiresOutsideAMission) {
    // The trigger is not scripted back to 0, so the disconnect itself has to release it.
    input.connectPad().padAxis(GamepadAxis::RightTrigger, 1).disconnectPad(0, 3);
    world.step(6);
    EXPECT_EQ(gun->shots, 3);

    input.connectPad().padAxis(GamepadAxis::RightTrigger, 1);
    world.step(2);
    EXPECT_EQ(gun->shots, 5);  // plugged back in, it works again
    // The trigger is still fully pulled here, so the unchanged count also shows that a held
    // trigger stops firing when the mission ends.
    controls->setMissionRunning(false);
    input.padDown(GamepadButton::X).padUp(GamepadButton::X, 1);
    world.step(3);
    EXPECT_EQ(gun->shots, 5);
    EXPECT_EQ(gun->reloads, 0);
}

// The player's bindings and look settings, as the settings screen leaves them.
class DesktopSettings : public Desktop {
protected:
    void TearDown() override {
        Bindings::resetDefaults();
        Desktop::TearDown();
    }
    // Yaw and pitch turned by one frame of mouse motion.
    Vector2 turnFor(Vector2 motion) {
        auto* motor = controls->getComponent<FirstPersonController>();
        const float yaw = motor->yaw(), pitch = motor->pitch();
        input.moveMouseBy(motion);
        world.step(2);
        return {motor->yaw() - yaw, motor->pitch() - pitch};
    }
};

TEST_F(DesktopSettings, AReboundFireKeyFiresAndTheOldButtonNoLongerDoes) {
    Bindings::set(Action::Fire, {InputBinding::key(KeyCode::F), {}});
    input.mouseDown(0, {640, 360}).mouseUp(0, 3);
    world.step(5);
    EXPECT_EQ(gun->shots, 0);

    input.press(KeyCode::F).release(KeyCode::F, 2);
    world.step(4);
    EXPECT_EQ(gun->shots, 2);

    // Every other action follows its binding too: reload moved from R to the middle button.
    Bindings::set(Action::Reload, {InputBinding::mouse(2), {}});
    input.press(KeyCode::R).release(KeyCode::R, 1).mouseDown(2, {640, 360}, 3).mouseUp(2, 4);
    world.step(6);
    EXPECT_EQ(gun->reloads, 1);
}

TEST_F(DesktopSettings, SuspendedBindingsDoNothing) {
    Bindings::setSuspended(true);
    input.mouseDown(0, {640, 360}).mouseUp(0, 2).press(KeyCode::R).release(KeyCode::R, 1);
    world.step(4);
    Bindings::setSuspended(false);
    EXPECT_EQ(gun->shots, 0);
    EXPECT_EQ(gun->reloads, 0);
}

TEST_F(DesktopSettings, SensitivityScalesTheTurnAndInvertFlipsItsPitch) {
    const Vector2 base = turnFor({10, 10});
    ASSERT_GT(std::abs(base.x), 0.01f);
    ASSERT_GT(std::abs(base.y), 0.01f);

    Bindings::look().mouseSensitivity = 2;
    const Vector2 doubled = turnFor({10, 10});
    EXPECT_NEAR(doubled.x, 2 * base.x, 1e-3f);
    EXPECT_NEAR(doubled.y, 2 * base.y, 1e-3f);

    Bindings::look() = {};
    Bindings::look().invertY = true;
    const Vector2 inverted = turnFor({10, 10});
    EXPECT_NEAR(inverted.x, base.x, 1e-3f);  // left and right stay
    EXPECT_NEAR(inverted.y, -base.y, 1e-3f);

    // The stick: its own speed, the same invert.
    Bindings::look() = {};
    Bindings::look().gamepadLookSpeed = 0.5f;
    Bindings::look().invertY = true;
    const Vector2 stick = controls->stickAim({1, 1});
    Bindings::look() = {};
    const Vector2 plain = controls->stickAim({1, 1});
    EXPECT_NEAR(stick.x, plain.x * 0.5f, 1e-4f);
    EXPECT_NEAR(stick.y, -plain.y * 0.5f, 1e-4f);
}
