#include "platform/input/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace {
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

// Mouse events come in window units; the screen is measured in drawable pixels (they differ
// on high-density displays).
Vector2 pixelScale(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(Screen::width()) / w, static_cast<float>(Screen::height()) / h};
}
}  // namespace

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

bool SdlInput::feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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
            if (!relative_) {
                const Vector2 k = pixelScale(e.button.windowID);
                state_.mouseMove(e.button.x * k.x, e.button.y * k.y);
            }
            state_.mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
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
            const float x = e.tfinger.x * static_cast<float>(Screen::width());
            const float y = e.tfinger.y * static_cast<float>(Screen::height());
            if (e.type == SDL_FINGERDOWN) {
                state_.touchDown(id, x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                state_.touchMove(id, x, y);
            } else {
                state_.touchUp(id, x, y);
                releaseFinger(id);
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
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
    relative_ = on;
    state_.setRelativeMouseMode(on);
}

void SdlInput::beginFrame(float unscaledDeltaTime) {
    if (state_.relativeMouseMode() != relative_) setRelativeMouseMode(state_.relativeMouseMode());
    state_.beginFrame(unscaledDeltaTime);
}
