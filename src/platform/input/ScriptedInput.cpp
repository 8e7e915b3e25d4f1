/*
 * Keeps a timeline of closures, keyed by absolute frame number, that replay input calls on an
 * InputState. The builder methods only store work through at; nothing reaches the state until pump
 * runs the current frame's closures, starts the state's frame and advances the counter. Offsets
 * match game frames only if pump runs once in each.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <memory>

// Turns the offset into an absolute key: with pumped_ at 10, offset 3 lands in slot 13. A negative
// offset becomes 0, because pump looks up only the current number and a slot behind it would never
// run. Actions sharing a slot keep the order they were added.
ScriptedInput& ScriptedInput::at(int frame, Action action) {
    queue_[pumped_ + std::max(frame, 0)].push_back(std::move(action));
    return *this;
}

ScriptedInput& ScriptedInput::press(KeyCode key, int frame) {
    return at(frame, [key](InputState& s) { s.keyDown(key); });
}

ScriptedInput& ScriptedInput::release(KeyCode key, int frame) {
    return at(frame, [key](InputState& s) { s.keyUp(key); });
}

ScriptedInput& ScriptedInput::moveMouse(Vector2 to, int frame) {
    return at(frame, [to](InputState& s) { s.mouseMove(to.x, to.y); });
}

ScriptedInput& ScriptedInput::moveMouseBy(Vector2 delta, int frame) {
    return at(frame, [delta](InputState& s) { s.mouseMoveBy(delta.x, delta.y); });
}

// The move goes first so that the button goes down at pos, not wherever the pointer was.
ScriptedInput& ScriptedInput::mouseDown(int button, Vector2 pos, int frame) {
    return at(frame, [button, pos](InputState& s) {
        s.mouseMove(pos.x, pos.y);
        s.mouseButton(button, true);
    });
}

ScriptedInput& ScriptedInput::mouseUp(int button, int frame) {
    return at(frame, [button](InputState& s) { s.mouseButton(button, false); });
}

ScriptedInput& ScriptedInput::click(Vector2 pos, int frame, int button) {
    mouseDown(button, pos, frame);
    return mouseUp(button, frame);
}

// From (0,0) to (100,0) with frames 4 and frame 0: press in frame 0, x at 25, 50, 75 and 100 in
// frames 1 to 4, release in frame 5.
ScriptedInput& ScriptedInput::drag(Vector2 from, Vector2 to, int frames, int frame) {
    // With no step at all the pointer would never reach the end point.
    frames = std::max(frames, 1);
    mouseDown(0, from, frame);
    for (int i = 1; i <= frames; ++i)
        moveMouse(Vector2::lerp(from, to, static_cast<float>(i) / frames), frame + i);
    return mouseUp(0, frame + frames + 1);
}

ScriptedInput& ScriptedInput::scroll(float steps, int frame) {
    return at(frame, [steps](InputState& s) { s.wheel(0, steps); });
}

ScriptedInput& ScriptedInput::touchDown(int fingerId, Vector2 pos, int frame) {
    return at(frame, [fingerId, pos](InputState& s) { s.touchDown(fingerId, pos.x, pos.y); });
}

ScriptedInput& ScriptedInput::touchMove(int fingerId, Vector2 to, int frame) {
    return at(frame, [fingerId, to](InputState& s) { s.touchMove(fingerId, to.x, to.y); });
}

ScriptedInput& ScriptedInput::touchUp(int fingerId, Vector2 pos, int frame) {
    return at(frame, [fingerId, pos](InputState& s) { s.touchUp(fingerId, pos.x, pos.y); });
}

ScriptedInput& ScriptedInput::touchDrag(int fingerId, Vector2 from, Vector2 to, int frames,
                                        int frame) {
    frames = std::max(frames, 1);
    touchDown(fingerId, from, frame);
    for (int i = 1; i <= frames; ++i)
        touchMove(fingerId, Vector2::lerp(from, to, static_cast<float>(i) / frames), frame + i);
    return touchUp(fingerId, to, frame + frames + 1);
}

ScriptedInput& ScriptedInput::tilt(Vector3 acceleration, int frame) {
    return at(frame, [acceleration](InputState& s) { s.setAcceleration(acceleration); });
}

ScriptedInput& ScriptedInput::loseFocus(int frame) {
    return at(frame, [](InputState& s) { s.focusLost(); });
}

ScriptedInput& ScriptedInput::connectPad(int pad, int frame) {
    return at(frame, [pad](InputState& s) { s.gamepadAdded(pad); });
}

ScriptedInput& ScriptedInput::disconnectPad(int pad, int frame) {
    return at(frame, [pad](InputState& s) { s.gamepadRemoved(pad); });
}

ScriptedInput& ScriptedInput::padDown(GamepadButton button, int frame, int pad) {
    return at(frame, [pad, button](InputState& s) { s.gamepadButton(pad, button, true); });
}

ScriptedInput& ScriptedInput::padUp(GamepadButton button, int frame, int pad) {
    return at(frame, [pad, button](InputState& s) { s.gamepadButton(pad, button, false); });
}

ScriptedInput& ScriptedInput::padAxis(GamepadAxis axis, float value, int frame, int pad) {
    return at(frame, [pad, axis, value](InputState& s) { s.gamepadAxis(pad, axis, value); });
}

void ScriptedInput::pump(float unscaledDeltaTime) {
    if (auto it = queue_.find(pumped_); it != queue_.end()) {
        for (const Action& a : it->second)
            a(state_);
        // Dropping the slot lets done turn true after the last one.
        queue_.erase(it);
    }
    state_.beginFrame(unscaledDeltaTime);
    ++pumped_;
}

ScriptedInput& installScriptedInput(Engine& engine, InputState& target) {
    // The hook's copy of this pointer is the only owner once the function returns. The source
    // refers to target without owning it, so target must outlive the hook.
    auto source = std::make_shared<ScriptedInput>(target);
    engine.beforeFrame = [source] { source->pump(Time::unscaledDeltaTime()); };
    return *source;
}
