#pragma once
// Drives input from a script, for tests and automated sessions: events are queued for frames
// to come and fed to the state at the start of each one, exactly as a window would feed them.
//
// Frame offsets count from now: 0 is the next frame this source starts. Pointer coordinates are
// window pixels from the top-left, as the window delivers them (and as GUI rectangles are laid
// out); the game reads them back from the bottom-left.
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class Engine;

class ScriptedInput {
public:
    explicit ScriptedInput(InputState& target = Input::state()) : state_(target) {}

    ScriptedInput& press(KeyCode key, int frame = 0);
    ScriptedInput& release(KeyCode key, int frame = 0);
    ScriptedInput& moveMouse(Vector2 to, int frame = 0);
    // Relative pointer motion, as while the pointer is grabbed for aiming (window axes, y down).
    ScriptedInput& moveMouseBy(Vector2 delta, int frame = 0);
    ScriptedInput& mouseDown(int button, Vector2 at, int frame = 0);
    ScriptedInput& mouseUp(int button, int frame = 0);
    // Press and release in one frame: read as pressed in that frame and released in the next.
    ScriptedInput& click(Vector2 at, int frame = 0, int button = 0);
    // Left button down at `from`, even steps reaching `to` over the next `frames` frames, then
    // released in the frame after: a touch that begins, moves `frames` times and ends.
    ScriptedInput& drag(Vector2 from, Vector2 to, int frames, int frame = 0);
    ScriptedInput& scroll(float steps, int frame = 0);
    ScriptedInput& touchDown(int fingerId, Vector2 at, int frame = 0);
    ScriptedInput& touchMove(int fingerId, Vector2 to, int frame = 0);
    ScriptedInput& touchUp(int fingerId, Vector2 at, int frame = 0);
    // The same shape as drag, with a finger of its own.
    ScriptedInput& touchDrag(int fingerId, Vector2 from, Vector2 to, int frames, int frame = 0);
    ScriptedInput& tilt(Vector3 acceleration, int frame = 0);
    ScriptedInput& loseFocus(int frame = 0);
    // A game controller: plugged in, unplugged, its buttons and its axes (see Gamepad.h).
    ScriptedInput& connectPad(int pad = 0, int frame = 0);
    ScriptedInput& disconnectPad(int pad = 0, int frame = 0);
    ScriptedInput& padDown(GamepadButton button, int frame = 0, int pad = 0);
    ScriptedInput& padUp(GamepadButton button, int frame = 0, int pad = 0);
    ScriptedInput& padAxis(GamepadAxis axis, float value, int frame = 0, int pad = 0);

    // Feeds the events due this frame and starts the input frame.
    void pump(float unscaledDeltaTime);
    // Nothing left to feed.
    bool done() const { return queue_.empty(); }
    std::int64_t framesPumped() const { return pumped_; }

private:
    using Action = std::function<void(InputState&)>;
    ScriptedInput& at(int frame, Action action);

    InputState& state_;
    std::int64_t pumped_ = 0;
    std::map<std::int64_t, std::vector<Action>> queue_;
};

// Makes a scripted source the engine's input: it pumps at the start of every frame. The source
// lives as long as the engine's hook keeps it (until beforeFrame is replaced).
ScriptedInput& installScriptedInput(Engine& engine, InputState& target = Input::state());
