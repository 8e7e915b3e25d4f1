#pragma once
// The input state machine under Input, shared by every source (the window, the scripted
// driver, tools). Sources feed events at any time; they take effect together at the next
// beginFrame, so what the game reads never changes inside a frame.
//
// Pointer coordinates fed in are window pixels from the top-left (what a window delivers);
// everything read back is from the bottom-left, as screen points are.
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class InputState {
public:
    static constexpr int kMouseButtons = 3;
    // The touch a left-button drag makes: past the ten fingers a phone reports, so no real
    // finger ever shares it.
    static constexpr int kMouseFingerId = 10;
    // Two touches this close in time and place make a double tap.
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapInches = 0.25f;

    // --- Feeding (queued until the next beginFrame) ---
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    // Absolute pointer position in window pixels, top-left origin. The first position only
    // places the pointer: a pointer entering the window is not a flick of the aim.
    void mouseMove(float x, float y);
    // Relative motion (pointer grabbed for aiming): window axes, y down. The position stays.
    void mouseMoveBy(float dx, float dy);
    // 0 left, 1 right, 2 middle.
    void mouseButton(int button, bool down);
    // Wheel steps; y positive away from the user.
    void wheel(float dx, float dy);
    void touchDown(int fingerId, float x, float y);
    void touchMove(int fingerId, float x, float y);
    void touchUp(int fingerId, float x, float y);
    void touchCancel(int fingerId);
    void setAcceleration(Vector3 acceleration);
    // The window lost the keyboard: nothing stays held that the player has let go of elsewhere.
    void focusLost();
    // Game controllers, by the id the back end gives each connection. Events of a pad that was
    // never announced connect it; a removed pad lets go of everything it held.
    void gamepadAdded(int pad);
    void gamepadRemoved(int pad);
    void gamepadButton(int pad, GamepadButton button, bool down);
    // Sticks -1..1 (x right, y up), triggers 0..1; values outside are clamped.
    void gamepadAxis(int pad, GamepadAxis axis, float value);

    // Starts a frame of the given unscaled length: last frame's presses, releases, deltas and
    // ended touches expire, then the queued events apply. A press and release of one control
    // fed for the same frame are split over two frames, so both are seen.
    void beginFrame(float unscaledDeltaTime);
    // Back to nothing held, nothing queued, default settings.
    void reset();

    // While muted every control reads as untouched (nothing held, pressed or moved, no
    // touches): something covers the game, such as a full-screen ad. Feeding goes on as usual,
    // so nothing is left held when it lifts; the pointer's position still reads.
    void setMuted(bool on) { muted_ = on; }
    bool muted() const { return muted_; }

    // --- Settings (take effect at once) ---
    // A left-button drag is also a touch, so every touch control works with a mouse.
    void setMouseTouchEmulation(bool on) { mouseTouch_ = on; }
    bool mouseTouchEmulation() const { return mouseTouch_; }
    // What the game asks for; the window's back end applies it.
    void setRelativeMouseMode(bool on) { relativeMouse_ = on; }
    bool relativeMouseMode() const { return relativeMouse_; }

    // --- Reading ---
    bool held(KeyCode key) const { return !muted_ && held_.test(index(key)); }
    bool pressed(KeyCode key) const { return !muted_ && pressed_.test(index(key)); }
    bool released(KeyCode key) const { return !muted_ && released_.test(index(key)); }
    // Any key or mouse button pressed this frame.
    bool anyPressed() const { return !muted_ && (pressed_.any() || buttonsPressed_.any()); }
    bool buttonHeld(int button) const;
    bool buttonPressed(int button) const;
    bool buttonReleased(int button) const;
    Vector2 mousePosition() const { return mouse_; }
    // Pointer movement this frame, bottom-left axes (y up).
    Vector2 mouseDelta() const { return muted_ ? Vector2{} : mouseDelta_; }
    Vector2 scrollDelta() const { return muted_ ? Vector2{} : scroll_; }
    std::span<const Touch> touches() const {
        return muted_ ? std::span<const Touch>{} : std::span<const Touch>(view_);
    }
    Vector3 acceleration() const { return muted_ ? Vector3{} : acceleration_; }
    // Every connected pad counts: a button is held while any pad holds it, and an axis reads
    // the pad pushed furthest.
    int padCount() const;
    bool padHeld(GamepadButton button) const;
    bool padPressed(GamepadButton button) const;
    bool padReleased(GamepadButton button) const;
    float padAxis(GamepadAxis axis) const;
    // Named axes; an unknown name logs one error (per name) and reads 0.
    float axis(std::string_view name);
    float axisRaw(std::string_view name);

private:
    enum class EventType : std::uint8_t {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseMoveBy,
        ButtonDown,
        ButtonUp,
        Wheel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Acceleration,
        FocusLost,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxis
    };
    struct Event {
        EventType type;
        int code = 0;   // key, button or finger id; the pad for pad events
        Vector3 value;  // pad events: x the button or axis, y the axis value
    };
    using PadButtons = std::bitset<kGamepadButtonCount>;
    struct Pad {
        int id = 0;
        bool removed = false;  // kept to the end of the frame so its releases are seen
        PadButtons held, pressed, released;
        std::array<float, kGamepadAxisCount> axes{};
    };
    struct TouchRecord {
        Touch touch;
        Vector2 start;
        double lastChange = 0;
        bool changed = false;  // moved, ended or cancelled this frame
    };
    struct SmoothAxis {
        KeyCode positive[2];
        KeyCode negative[2];
        float value = 0;
    };

    static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }
    void push(Event e) { queue_.push_back(e); }
    void expireFrame();
    // False when the event has to wait for the next frame.
    bool apply(const Event& e);
    bool blocked(const Event& e) const;
    void block(const Event& e);
    void moveTouch(TouchRecord& r, Vector2 to);
    bool endTouch(int fingerId, TouchPhase phase, const Vector2* at);
    void beginTouch(int fingerId, Vector2 at);
    TouchRecord* findTouch(int fingerId);
    void updateAxes(float dt);
    float rawOf(const SmoothAxis& a) const;
    Pad& pad(int id);
    // One button of one pad, for the queue's ordering.
    static int padControl(const Event& e) { return (e.code << 5) | static_cast<int>(e.value.x); }
    // Whether any pad has the button in that set (held, pressed or released).
    bool anyPad(GamepadButton button, PadButtons Pad::*set) const;
    void releasePad(Pad& p);
    const float* mouseAxis(std::string_view name) const;
    SmoothAxis* smoothAxis(std::string_view name);
    void unknownAxis(std::string_view name);

    std::deque<Event> queue_;
    // Controls with an event waiting for the next frame; their later events wait too, in order.
    std::vector<std::int64_t> blocked_;

    std::bitset<kKeyCodeCount> held_, pressed_, released_;
    std::bitset<kMouseButtons> buttonsHeld_, buttonsPressed_, buttonsReleased_;
    Vector2 mouse_;
    bool mousePlaced_ = false;
    Vector2 mouseDelta_;
    Vector2 scroll_;
    float mouseAxisX_ = 0, mouseAxisY_ = 0, scrollAxis_ = 0;
    Vector3 acceleration_;

    std::vector<Pad> pads_;

    std::vector<TouchRecord> records_;
    std::vector<Touch> view_;
    double now_ = 0;
    double lastTapTime_ = -1e9;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;

    SmoothAxis horizontal_{{KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}};
    SmoothAxis vertical_{{KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}};
    std::set<std::string, std::less<>> reportedAxes_;

    bool mouseTouch_ = true;
    bool relativeMouse_ = false;
    bool muted_ = false;
};
