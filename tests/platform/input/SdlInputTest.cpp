// The window back end's mapping, fed hand-made SDL events (no video subsystem needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputTestUtil.h"
#include "platform/input/SdlInput.h"

namespace {
// The helpers zero-fill an SDL_Event, set the fields the mapping reads and hand it to feed().
// Nothing is read back until frame() has run, because feed() collects events and beginFrame()
// turns them into the state for that frame.
class SdlInputTest : public ::testing::Test {
protected:
    // The screen size is global, so the destructor puts 1280 by 720 back for whichever test runs
    // next. Pixel results below depend on 800 by 600.
    SdlInputTest() { Screen::setSize(800, 600); }
    ~SdlInputTest() override { Screen::setSize(1280, 720); }

    void key(SDL_Scancode code, bool down, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        sdl.feed(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y running down from the
    // top. The result tells whether feed() used the event.
    bool finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return sdl.feed(e);
    }
    // Here which is the button and mouse is the device id, the reverse of SDL's field names.
    // Positions are window pixels from the top.
    bool button(bool down, Uint8 which, Sint32 x, Sint32 y, Uint32 mouse = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = mouse;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return sdl.feed(e);
    }
    void frame() { sdl.beginFrame(0.02f); }

    InputState state;
    // Declared after state because it is built from a reference to it, and members are initialised
    // in declaration order.
    SdlInput sdl{state};
};
}  // namespace

TEST_F(SdlInputTest, ScancodesMapToKeys) {
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
        {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
        {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
        {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_EQUALS, KeyCode::Plus},
        {SDL_SCANCODE_MINUS, KeyCode::Minus},
        {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    };
    for (auto [code, expected] : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(code));
        // Two scancodes share Escape, so a state left over from the case before could hide a
        // missing mapping.
        state.reset();
        key(code, true);
        frame();
        EXPECT_TRUE(state.pressed(expected));
        key(code, false);
        // Down and up go into separate frames so that both edges can be seen.
        frame();
        EXPECT_TRUE(state.released(expected));
    }
}

TEST_F(SdlInputTest, KeyRepeatsAreNotNewPresses) {
    key(SDL_SCANCODE_W, true);
    frame();
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_W, true, 1);  // a late repeat must not undo the release
    frame();
    // The extra frame would expose a press that was held back and surfaced one frame late.
    frame();
    EXPECT_FALSE(state.held(KeyCode::W));
}

TEST_F(SdlInputTest, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 901, 0.25f, 0.25f));
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(state.touches().size(), 2u);
    EXPECT_EQ(state.touches()[0].fingerId, 0);
    // 0.25 of 800 is 200. 0.25 of 600 is 150 from the top, which is 600 - 150 = 450 from the
    // bottom.
    EXPECT_EQ(state.touches()[0].position, Vector2(200, 450));
    EXPECT_EQ(state.touches()[1].fingerId, 1);

    finger(SDL_FINGERUP, 901, 0.25f, 0.25f);
    finger(SDL_FINGERMOTION, 902, 0.5f, 0.25f);
    frame();
    EXPECT_EQ(state.touches()[0].phase, TouchPhase::Ended);
    // The finger rose from 300 to 450 above the bottom edge, so the delta is positive although
    // SDL's y fell from 0.5 to 0.25.
    EXPECT_EQ(state.touches()[1].deltaPosition, Vector2(0, 150));

    // A new finger takes the freed id; the one still down keeps its own.
    finger(SDL_FINGERDOWN, 903, 0.1f, 0.1f);
    frame();
    ASSERT_EQ(state.touches().size(), 2u);
    // The list follows arrival order, not id: the surviving finger moves up to index 0 and keeps
    // id 1, while the newcomer comes second with the reused id 0.
    EXPECT_EQ(state.touches()[0].fingerId, 1);
    EXPECT_EQ(state.touches()[1].fingerId, 0);
    EXPECT_EQ(state.touches()[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, MouseButtonsWheelAndSynthesisedEvents) {
    EXPECT_TRUE(button(true, SDL_BUTTON_RIGHT, 100, 50));
    // SDL can mirror touches as mouse events and mouse clicks as touches, marked by these device
    // ids. Taking both would count one action twice.
    EXPECT_FALSE(button(true, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));  // from a finger
    EXPECT_FALSE(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // from the mouse
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    // A flipped wheel reports the opposite sign, so +1 has to arrive as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl.feed(wheel);
    frame();
    EXPECT_TRUE(state.buttonPressed(1));
    EXPECT_FALSE(state.buttonHeld(0));
    EXPECT_TRUE(state.touches().empty());
    // The window position (100, 50) becomes 600 - 50 = 550 from the bottom. The ignored left click
    // at (10, 10) must not move the pointer either.
    EXPECT_EQ(state.mousePosition(), Vector2(100, 550));
    EXPECT_EQ(state.scrollDelta(), Vector2(0, -1));
}

TEST_F(SdlInputTest, FocusLossReleasesKeysAndFingers) {
    key(SDL_SCANCODE_LSHIFT, true);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    frame();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key up or finger up is fed here, so the focus event alone has to end both.
    EXPECT_TRUE(sdl.feed(lost));
    frame();
    EXPECT_TRUE(state.released(KeyCode::LeftShift));
    ASSERT_EQ(state.touches().size(), 1u);
    EXPECT_EQ(state.touches()[0].phase, TouchPhase::Canceled);

    // The lost finger's up may never come; its id is free again all the same.
    finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(state.touches().size(), 1u);
    EXPECT_EQ(state.touches()[0].fingerId, 0);
    EXPECT_EQ(state.touches()[0].phase, TouchPhase::Began);
}
