// Game controllers: the state's edges and hot-plugging, SDL's controller events, and a real
// (virtual) SDL controller plugged in and out.
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputTestUtil.h"
#include "platform/input/SdlInput.h"

namespace {

// Tests controller input at two levels: calls made straight on InputState, and SDL events that
// SdlInput translates into that same state. In both, events gather between frames and become
// readable only after beginFrame, so each check follows a frame. Events name a pad by its id, but
// reads take no id and combine the connected pads. Between the two levels, a scripted world checks
// which pad buttons count as the back key. The last test replaces handmade events with a virtual
// SDL device.
TEST(GamepadState, ButtonsHaveEdgesAndAPressAndReleaseInOneFrameAreBothSeen) {
    InputState s;
    s.gamepadButton(0, GamepadButton::X, true);
    // The release arrives before any frame has shown the press, so it waits a frame. The first
    // frame reads pressed and held, the second released, the third nothing; otherwise a quick tap
    // would be lost.
    s.gamepadButton(0, GamepadButton::X, false);
    s.beginFrame(0.02f);
    EXPECT_EQ(s.padCount(), 1);  // a pad's first event connects it
    EXPECT_TRUE(s.padPressed(GamepadButton::X));
    EXPECT_TRUE(s.padHeld(GamepadButton::X));
    s.beginFrame(0.02f);
    EXPECT_FALSE(s.padPressed(GamepadButton::X));
    EXPECT_FALSE(s.padHeld(GamepadButton::X));
    EXPECT_TRUE(s.padReleased(GamepadButton::X));
    s.beginFrame(0.02f);
    EXPECT_FALSE(s.padReleased(GamepadButton::X));
}

TEST(GamepadState, AxesClampAndTheFurthestPadWins) {
    InputState s;
    s.gamepadAdded(1);
    s.gamepadAdded(2);
    s.gamepadAxis(1, GamepadAxis::RightX, 0.4f);
    // The value furthest from zero wins and keeps its sign: -0.7 beats 0.4. Adding them would give
    // -0.3, and a plain maximum 0.4.
    s.gamepadAxis(2, GamepadAxis::RightX, -0.7f);
    // Out-of-range input is cut to the limit, so 3 reads as 1.
    s.gamepadAxis(1, GamepadAxis::LeftY, 3);
    s.gamepadAxis(1, GamepadAxis::LeftTrigger, -0.5f);  // triggers never read below 0
    s.gamepadButton(2, GamepadButton::A, true);
    s.beginFrame(0.02f);
    EXPECT_EQ(s.padCount(), 2);
    EXPECT_FLOAT_EQ(s.padAxis(GamepadAxis::RightX), -0.7f);
    EXPECT_FLOAT_EQ(s.padAxis(GamepadAxis::LeftY), 1);
    EXPECT_FLOAT_EQ(s.padAxis(GamepadAxis::LeftTrigger), 0);
    EXPECT_TRUE(s.padHeld(GamepadButton::A));
}

TEST(GamepadState, UnpluggingLetsGoOfEverythingThatPadHeld) {
    InputState s;
    s.gamepadAdded(3);
    s.gamepadAdded(4);
    s.gamepadButton(3, GamepadButton::RightShoulder, true);
    s.gamepadButton(4, GamepadButton::A, true);
    s.gamepadAxis(3, GamepadAxis::RightTrigger, 1);
    s.gamepadAxis(3, GamepadAxis::LeftX, -1);
    s.beginFrame(0.02f);

    // Nothing sends a button-up for a pad that is gone, so removal itself has to create the
    // release edge and bring its axes back to 0.
    s.gamepadRemoved(3);
    s.beginFrame(0.02f);
    EXPECT_EQ(s.padCount(), 1);
    EXPECT_FALSE(s.padHeld(GamepadButton::RightShoulder));
    EXPECT_TRUE(s.padReleased(GamepadButton::RightShoulder));
    EXPECT_FLOAT_EQ(s.padAxis(GamepadAxis::RightTrigger), 0);
    EXPECT_FLOAT_EQ(s.padAxis(GamepadAxis::LeftX), 0);
    EXPECT_TRUE(s.padHeld(GamepadButton::A));  // the other pad is untouched

    // Plugged back in under the same id it starts clean.
    s.gamepadAdded(3);
    s.beginFrame(0.02f);
    EXPECT_EQ(s.padCount(), 2);
    // The release edge belonged to the frame of the removal and must not show again when the pad
    // returns.
    EXPECT_FALSE(s.padReleased(GamepadButton::RightShoulder));
    EXPECT_FALSE(s.padHeld(GamepadButton::RightShoulder));

    // Losing focus lets go of buttons as unplugging does, but the pads stay connected.
    s.focusLost();
    s.beginFrame(0.02f);
    EXPECT_FALSE(s.padHeld(GamepadButton::A));
    EXPECT_TRUE(s.padReleased(GamepadButton::A));
    EXPECT_EQ(s.padCount(), 2);  // still plugged in
}

// Gives these tests their own group name while reusing the scripted world of InputTest.
class BackKey : public InputTest {};

TEST_F(BackKey, StartAndBOnAPadAreTheBackKeyToo) {
    struct Case {
        // Chooses which of the next two fields is used; the other holds a filler, Count or None.
        bool pad;
        GamepadButton button;
        KeyCode key;
        bool back;
    } cases[] = {
        {false, GamepadButton::Count, KeyCode::Escape, true},
        {true, GamepadButton::Start, KeyCode::None, true},
        {true, GamepadButton::B, KeyCode::None, true},
        {true, GamepadButton::A, KeyCode::None, false},
        {true, GamepadButton::Back, KeyCode::None, false},
        {false, GamepadButton::Count, KeyCode::Return, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pad ? c.button : GamepadButton::Count));
        // Script frames count from the next step, so the press lands in the first step below and
        // the release in the second.
        if (c.pad)
            script.padDown(c.button).padUp(c.button, 1);
        else
            script.press(c.key).release(c.key, 1);
        world.step();
        EXPECT_EQ(Input::isBackPressed(), c.back);
        world.step();
        EXPECT_FALSE(Input::isBackPressed());  // once per press
    }
}

// Feeds handmade SDL events to SdlInput, so no device is needed, and reads the outcome from state.
class SdlGamepad : public ::testing::Test {
protected:
    // The value is SDL's raw one, from -32768 to 32767. feed reports whether it used the event,
    // and axis motion must be used.
    void axis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        EXPECT_TRUE(sdl.feed(e));
    }
    // Returns feed's answer instead of checking it, because one test expects a button to be
    // refused.
    bool button(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(b);
        return sdl.feed(e);
    }
    void removed(SDL_JoystickID pad) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = pad;
        EXPECT_TRUE(sdl.feed(e));
    }
    void frame() { sdl.beginFrame(0.02f); }

    // Declared before sdl, which is built from it: members are constructed in this order and
    // destroyed in reverse, so state outlives sdl.
    InputState state;
    SdlInput sdl{state};
};

TEST_F(SdlGamepad, ButtonsMapByPosition) {
    const std::pair<SDL_GameControllerButton, GamepadButton> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    };
    for (auto [sdlButton, button] : cases) {
        SCOPED_TRACE(static_cast<int>(sdlButton));
        // Needs this-> because the loop variable named button hides the fixture's method. Pad 5 is
        // never announced; its first event is enough to connect it.
        EXPECT_TRUE(this->button(5, sdlButton, true));
        frame();
        EXPECT_TRUE(state.padPressed(button));
        // Let go before the next row, so each row starts with nothing held.
        EXPECT_TRUE(this->button(5, sdlButton, false));
        frame();
        EXPECT_TRUE(state.padReleased(button));
    }
    EXPECT_FALSE(button(5, SDL_CONTROLLER_BUTTON_PADDLE1, true));  // not used by the game
}

TEST_F(SdlGamepad, AxesReadUpPositiveAndFullRange) {
    struct Case {
        SDL_GameControllerAxis sdlAxis;
        // SDL counts stick Y downwards while the game reads up as positive, so the sign flips on Y
        // axes: 16384 on LEFTY is half way down and reads -0.5.
        Sint16 value;
        GamepadAxis axis;
        float expected;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, GamepadAxis::RightX, 1},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, GamepadAxis::RightX, -1},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, GamepadAxis::RightY, 1},  // pushed away: up
        {SDL_CONTROLLER_AXIS_LEFTY, 16384, GamepadAxis::LeftY, -0.5f},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, GamepadAxis::LeftX, 0},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::RightTrigger, 1},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8192, GamepadAxis::LeftTrigger, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sdlAxis));
        axis(2, c.sdlAxis, c.value);
        frame();
        // The tolerance covers the uneven integer range: 16384 / 32767 is about 0.500015, not
        // exactly a half.
        EXPECT_NEAR(state.padAxis(c.axis), c.expected, 1e-4);
    }
}

TEST_F(SdlGamepad, RemovedEventLetsGoOfThePad) {
    button(9, SDL_CONTROLLER_BUTTON_X, true);
    axis(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame();
    EXPECT_EQ(state.padCount(), 1);
    removed(9);
    frame();
    EXPECT_EQ(state.padCount(), 0);
    // The release edge must still be readable in this frame although no pad is left to report it.
    EXPECT_TRUE(state.padReleased(GamepadButton::X));
    EXPECT_FLOAT_EQ(state.padAxis(GamepadAxis::RightTrigger), 0);
}

// A controller through SDL's own device path: plugged in, moved, unplugged and plugged in
// again, every event taken from SDL's queue as the window loop takes them.
TEST_F(SdlGamepad, VirtualControllerHotPlugs) {
    if (!sdl.enableGameControllers()) GTEST_SKIP() << "no game-controller support";
    // Empties SDL's queue completely before starting the frame, so everything waiting lands in
    // that one frame.
    auto pump = [this] {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e))
            sdl.feed(e);
        frame();
    };
    pump();  // whatever the machine has plugged in
    // Real controllers may be attached, so later counts are compared with this one rather than
    // with 0.
    const int before = state.padCount();

    // The second round shows that unplugging left nothing behind that stops a new device from
    // connecting.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pump();
        ASSERT_EQ(state.padCount(), before + 1);

        // Attaching returns a device index, but SDL looks up open joysticks by instance id, so
        // convert first. The lookup finds only opened devices, so a non-null result also shows
        // that the device was opened when its event was fed.
        SDL_Joystick* joystick =
            SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
        pump();
        pump();  // virtual devices report on the update after the change
        EXPECT_GT(state.padAxis(GamepadAxis::RightTrigger), 0.9f);
        EXPECT_TRUE(state.padHeld(GamepadButton::X));

        // Detached with the button down and the trigger pulled, so the checks below can pass only
        // if removal clears both.
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        pump();
        EXPECT_EQ(state.padCount(), before);
        EXPECT_FALSE(state.padHeld(GamepadButton::X));
        EXPECT_FLOAT_EQ(state.padAxis(GamepadAxis::RightTrigger), 0);
    }
}

}  // namespace
