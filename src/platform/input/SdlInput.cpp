/*
 * Translates SDL events into InputState calls: feed picks the event apart, the lookup functions
 * map SDL's codes to the game's, and positions are scaled to screen pixels before they are passed
 * on. The state only queues what it is given, so events have to be fed before beginFrame to count
 * in that frame. Between events this class remembers the open controllers, the fingers now down
 * with their small ids, and whether the mouse is in relative mode. That mode is also requested
 * through the state, and beginFrame brings the two into line.
 */
#include "platform/input/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace {
// Maps by scancode, which is the key's position, not its character. The ranges work by offset, so
// they need the same unbroken order in both enums: SDL_SCANCODE_D is 3 past A, giving KeyCode::A +
// 3, which is D. Inserting a value inside one of these KeyCode runs would shift the keys after it.
// Unmapped keys give None.
KeyCode keyFor(SDL_Scancode s) {
    auto offset = [](KeyCode first, int n) {
        return static_cast<KeyCode>(static_cast<int>(first) + n);
    };
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return offset(KeyCode::A, s - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9, 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return offset(KeyCode::Alpha1, s - SDL_SCANCODE_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return offset(KeyCode::F1, s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return offset(KeyCode::Keypad1, s - SDL_SCANCODE_KP_1);
    // The keypad's zero follows its nine in SDL, as on the digit row, so both zeros are matched
    // here instead of by range.
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0:
            return KeyCode::Keypad0;
        case SDL_SCANCODE_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Plus;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // a phone's back button
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        // Both Enter keys share one KeyCode, so the game cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// A table rather than a subtraction, because SDL counts left, middle, right while the state counts
// left, right, middle. Extra side buttons give -1, which feed turns away.
int buttonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Count doubles as the "no such button" answer. It is not a valid button, so callers must test for
// it before passing the result to the state.
GamepadButton padButtonFor(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return GamepadButton::Count;  // paddles, touchpad, misc: not used
    }
}

GamepadAxis padAxisFor(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return GamepadAxis::Count;
    }
}

// Mouse events come in window units; the screen is measured in drawable pixels (they differ
// on high-density displays).
Vector2 pixelScale(Uint32 windowId) {
    // A window of 800x600 units with a 1600x1200 screen gives a scale of 2, so a pointer at (100,
    // 50) becomes (200, 100). An unknown window leaves both sizes at 0 and falls back to a scale
    // of 1, which also avoids dividing by zero.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(Screen::width()) / w, static_cast<float>(Screen::height()) / h};
}
}  // namespace

// Handles are closed while the controller subsystem is still up. The subsystem is shut down only
// if this object started it, since SDL counts starts and stops.
SdlInput::~SdlInput() {
    for (const Controller& c : controllers_)
        SDL_GameControllerClose(c.handle);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Safe to repeat: the flag keeps it to one start, matching the single stop in the destructor.
// After a failure the flag stays false, so a later call tries again.
bool SdlInput::enableGameControllers() {
    if (controllersStarted_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warn("game controllers are not available: {}", SDL_GetError());
        return false;
    }
    controllersStarted_ = true;
    return true;
}

// Takes a device index, which is only a position in SDL's current list and can shift as pads come
// and go. The instance id read from the opened handle stays with the connection, and it is what
// later button, axis and removal events carry, so that is the id stored and announced.
void SdlInput::openController(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::warn("cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // SDL announces pads present at start-up once more when the subsystem comes up.
    if (std::any_of(controllers_.begin(), controllers_.end(),
                    [instance](const Controller& c) { return c.instance == instance; })) {
        SDL_GameControllerClose(handle);  // SDL counts opens: keep one
        return;
    }
    controllers_.push_back({instance, handle});
    const char* name = SDL_GameControllerName(handle);
    Log::info("game controller connected: {}", name ? name : "unnamed");
    state_.gamepadAdded(instance);
}

// Takes the instance id, unlike openController. The state is told even when no handle is found
// here, because a pad can become connected there through its events alone.
void SdlInput::closeController(int instance) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [instance](const Controller& c) { return c.instance == instance; });
    if (it != controllers_.end()) {
        SDL_GameControllerClose(it->handle);
        controllers_.erase(it);
        Log::info("game controller disconnected");
    }
    state_.gamepadRemoved(instance);
}

// Gives SDL's large device and finger numbers a small id that lasts while the finger is down. Only
// a press may allocate; a move or lift of an unknown finger gets -1 and is dropped by feed. With 0
// and 2 in use the next finger gets 1; with 0 to 9 in use it gets 11, because 10 belongs to the
// mouse's touch.
int SdlInput::fingerId(std::int64_t device, std::int64_t finger, bool allocate) {
    for (const Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return f.id;
    if (!allocate) return -1;
    // The lowest free id, as a phone numbers its fingers.
    int id = 0;
    auto taken = [&](int candidate) {
        return candidate == InputState::kMouseFingerId ||
               std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.id == candidate; });
    };
    while (taken(id))
        ++id;
    fingers_.push_back({device, finger, id});
    return id;
}

void SdlInput::releaseFinger(int id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

// Returns true when the event was input handled here, and false when it is left over for the
// caller, such as an unmapped key or a mouse event made from a finger.
bool SdlInput::feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed so a key held down does not count as pressed again.
            if (e.key.repeat) return true;
            const KeyCode key = keyFor(e.key.keysym.scancode);
            if (key == KeyCode::None) return false;
            if (e.type == SDL_KEYDOWN)
                state_.keyDown(key);
            else
                state_.keyUp(key);
            return true;
        }
        case SDL_MOUSEMOTION: {
            // SDL also reports fingers as a mouse; the finger events below cover them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vector2 k = pixelScale(e.motion.windowID);
            // In relative mode only the motion is meaningful, so the position is left alone.
            if (relative_)
                state_.mouseMoveBy(e.motion.xrel * k.x, e.motion.yrel * k.y);
            else
                state_.mouseMove(e.motion.x * k.x, e.motion.y * k.y);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = buttonFor(e.button.button);
            if (button < 0) return false;
            // Placing the pointer first makes the press or release happen where the click was,
            // even if no motion event came before it.
            if (!relative_) {
                const Vector2 k = pixelScale(e.button.windowID);
                state_.mouseMove(e.button.x * k.x, e.button.y * k.y);
            }
            state_.mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With "natural" scrolling SDL reports reversed values; the sign change restores y as
            // positive away from the user.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            state_.wheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers SDL makes up from the mouse: the state does its own mouse touch.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const int id =
                fingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            // SDL gives finger positions as fractions of the window, so 0.5 on a 1080 pixel wide
            // screen is 540. No pixelScale is needed.
            const float x = e.tfinger.x * static_cast<float>(Screen::width());
            const float y = e.tfinger.y * static_cast<float>(Screen::height());
            if (e.type == SDL_FINGERDOWN) {
                state_.touchDown(id, x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                state_.touchMove(id, x, y);
            } else {
                state_.touchUp(id, x, y);
                // Freed only after the lift is queued under this id. A new finger may then reuse
                // it within the same frame, its press queued behind the lift.
                releaseFinger(id);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event the number is a device index; for removal, buttons and axes it is the
            // instance id.
            openController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const GamepadButton b = padButtonFor(e.cbutton.button);
            if (b == GamepadButton::Count) return false;
            state_.gamepadButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const GamepadAxis a = padAxisFor(e.caxis.axis);
            if (a == GamepadAxis::Count) return false;
            // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and
            // is clamped.
            float v = std::max(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f);
            // SDL's sticks point y down, like its windows.
            if (a == GamepadAxis::LeftY || a == GamepadAxis::RightY) v = -v;
            state_.gamepadAxis(e.caxis.which, a, v);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // The lifts may never arrive once the window has lost focus. Forgetting the fingers
            // frees their ids, and late moves from them are ignored until a new press.
            fingers_.clear();
            state_.focusLost();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            fingers_.clear();
            state_.focusLost();
            return true;
        default:
            return false;
    }
}

void SdlInput::setRelativeMouseMode(bool on) {
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 && on)
        Log::warn("relative mouse mode is not available: {}", SDL_GetError());
    // Recorded even if SDL refused; otherwise beginFrame would find a mismatch and retry, with a
    // warning, every frame. Telling the state as well keeps a direct call here from being undone
    // by the next beginFrame.
    relative_ = on;
    state_.setRelativeMouseMode(on);
}

// The game asks for relative mode through the state, and the request reaches SDL here, at the next
// frame start. Events already fed for this frame were read in the old mode.
void SdlInput::beginFrame(float unscaledDeltaTime) {
    if (state_.relativeMouseMode() != relative_) setRelativeMouseMode(state_.relativeMouseMode());
    state_.beginFrame(unscaledDeltaTime);
}
