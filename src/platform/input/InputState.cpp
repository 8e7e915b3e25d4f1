/*
 * Turns raw input events into a state that stays fixed for a whole frame. The source methods check
 * and convert their arguments and push events; beginFrame, called once per frame, clears the last
 * frame's edges, applies the queued events in order, then works out touch timing and the named
 * axes. An event that would hide another from the game, such as a release in the same frame as its
 * press, goes back to the queue for the next frame. Later events of the same control wait behind
 * it, so their order holds.
 */
#include "platform/input/InputState.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"

#include <algorithm>

namespace {
// The easing of the key axes: how fast they rise while held and fall back once let go.
constexpr float kAxisSensitivity = 3;
// Units per second: at 3, a full axis falls from 1 to 0 in a third of a second.
constexpr float kAxisGravity = 3;
// Pointer movement and wheel steps read through the named axes at this scale.
constexpr float kMouseAxisScale = 0.1f;

enum ControlKind : std::int64_t { kKey = 1, kButton, kTouch, kPointer, kPadButton };
// Packs the kind above 32 bits of code, so key 5 and button 5 get different ids. The cast through
// uint32_t stops a negative code from spreading its sign into the kind bits.
constexpr std::int64_t control(ControlKind kind, int code) {
    return (static_cast<std::int64_t>(kind) << 32) | static_cast<std::uint32_t>(code);
}

bool ended(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Screen points run up from the bottom edge; windows count down from the top.
Vector2 fromWindow(float x, float y) {
    // In a window 1080 high, y 100 from the top becomes 980 from the bottom.
    return {x, static_cast<float>(Screen::height()) - y};
}

enum class Edge { Repeat, Later, Taken };

// A press or release of one key or button. A repeat of the state it is in changes nothing; an
// edge that would undo one taken this frame waits for the next, so both frames show it.
template <std::size_t N>
Edge takeEdge(std::bitset<N>& held, std::bitset<N>& pressed, std::bitset<N>& released,
              std::size_t bit, bool down) {
    // Trace of a quick tap inside one frame: the press is Taken and sets held and pressed; the
    // release finds the pressed bit and returns Later. Next frame the bits are clear, so the
    // release is Taken.
    if (held.test(bit) == down) return Edge::Repeat;
    if ((down ? released : pressed).test(bit)) return Edge::Later;
    held.set(bit, down);
    (down ? pressed : released).set(bit);
    return Edge::Taken;
}
}  // namespace

void InputState::keyDown(KeyCode key) {
    if (key != KeyCode::None && key < KeyCode::Count)
        push({EventType::KeyDown, static_cast<int>(key), {}});
}

void InputState::keyUp(KeyCode key) {
    if (key != KeyCode::None && key < KeyCode::Count)
        push({EventType::KeyUp, static_cast<int>(key), {}});
}

void InputState::mouseMove(float x, float y) {
    push({EventType::MouseMove, 0, toVector3(fromWindow(x, y))});
}

void InputState::mouseMoveBy(float dx, float dy) {
    // A movement needs only its sign turned, not the screen height that fromWindow uses for
    // positions.
    push({EventType::MouseMoveBy, 0, {dx, -dy, 0}});
}

void InputState::mouseButton(int button, bool down) {
    // Rejected here because the button number later indexes bitsets of kMouseButtons bits.
    if (button < 0 || button >= kMouseButtons) return;
    push({down ? EventType::ButtonDown : EventType::ButtonUp, button, {}});
}

void InputState::wheel(float dx, float dy) {
    push({EventType::Wheel, 0, {dx, dy, 0}});
}

void InputState::touchDown(int fingerId, float x, float y) {
    push({EventType::TouchDown, fingerId, toVector3(fromWindow(x, y))});
}

void InputState::touchMove(int fingerId, float x, float y) {
    push({EventType::TouchMove, fingerId, toVector3(fromWindow(x, y))});
}

void InputState::touchUp(int fingerId, float x, float y) {
    push({EventType::TouchUp, fingerId, toVector3(fromWindow(x, y))});
}

void InputState::touchCancel(int fingerId) {
    push({EventType::TouchCancel, fingerId, {}});
}

void InputState::setAcceleration(Vector3 acceleration) {
    push({EventType::Acceleration, 0, acceleration});
}

void InputState::focusLost() {
    push({EventType::FocusLost, 0, {}});
}

void InputState::gamepadAdded(int pad) {
    push({EventType::PadAdded, pad, {}});
}

void InputState::gamepadRemoved(int pad) {
    push({EventType::PadRemoved, pad, {}});
}

// The event's code carries the pad id, so the button number travels in value.x; numbers this small
// survive the trip through float exactly.
void InputState::gamepadButton(int pad, GamepadButton button, bool down) {
    if (button >= GamepadButton::Count) return;
    push({down ? EventType::PadButtonDown : EventType::PadButtonUp,
          pad,
          {static_cast<float>(button), 0, 0}});
}

void InputState::gamepadAxis(int pad, GamepadAxis axis, float value) {
    // NaN is the one value unequal to itself. It has to be dropped here, since clamp would let it
    // through and it would stay in the axis.
    if (axis >= GamepadAxis::Count || !(value == value)) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // A stick at -1.2 becomes -1, while a trigger at -0.2 becomes 0.
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    push({EventType::PadAxis, pad, {static_cast<float>(axis), value, 0}});
}

// Removed pads stay in pads_ until the next frame so that their releases can be read, and are left
// out of the count.
int InputState::padCount() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.removed; }));
}

// The member pointer chooses which of a pad's three sets to test, so held, pressed and released
// share one rule for muting and range. The range test must precede test(), which throws on a bit
// outside the set.
bool InputState::anyPad(GamepadButton button, PadButtons Pad::*set) const {
    const auto bit = static_cast<std::size_t>(button);
    return !muted_ && button < GamepadButton::Count &&
           std::any_of(pads_.begin(), pads_.end(),
                       [&](const Pad& p) { return (p.*set).test(bit); });
}

bool InputState::padHeld(GamepadButton button) const {
    return anyPad(button, &Pad::held);
}

bool InputState::padPressed(GamepadButton button) const {
    return anyPad(button, &Pad::pressed);
}

bool InputState::padReleased(GamepadButton button) const {
    return anyPad(button, &Pad::released);
}

float InputState::padAxis(GamepadAxis axis) const {
    if (muted_ || axis >= GamepadAxis::Count) return 0;
    // The strongest deflection wins with its sign kept: -0.8 on one pad and 0.5 on another read
    // -0.8. On a tie the earlier pad stands.
    float best = 0;
    for (const Pad& p : pads_) {
        const float v = p.axes[static_cast<std::size_t>(axis)];
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

// Finds the live record with this id or adds one. A removed record is passed over, so a pad that
// returns in the same frame starts fresh and the old record keeps its releases. Adding can move
// the records, so do not keep the reference across another call.
InputState::Pad& InputState::pad(int id) {
    for (Pad& p : pads_)
        if (p.id == id && !p.removed) return p;
    pads_.push_back({});
    pads_.back().id = id;
    return pads_.back();
}

// Turns whatever is held into releases at once, without takeEdge's wait for the next frame,
// because a removed pad's record is gone by then.
void InputState::releasePad(Pad& p) {
    p.released |= p.held;
    p.held.reset();
    p.axes.fill(0);
}

void InputState::reset() {
    *this = InputState();
}

// Mute and range come before the bit test here and in the two methods below, so a bad button
// number reads false instead of throwing.
bool InputState::buttonHeld(int button) const {
    return !muted_ && button >= 0 && button < kMouseButtons &&
           buttonsHeld_.test(std::size_t(button));
}

bool InputState::buttonPressed(int button) const {
    return !muted_ && button >= 0 && button < kMouseButtons &&
           buttonsPressed_.test(std::size_t(button));
}

bool InputState::buttonReleased(int button) const {
    return !muted_ && button >= 0 && button < kMouseButtons &&
           buttonsReleased_.test(std::size_t(button));
}

void InputState::beginFrame(float unscaledDeltaTime) {
    // A negative step counts as 0, so the clock that times taps and touches does not run
    // backwards.
    const float dt = std::max(unscaledDeltaTime, 0.0f);
    now_ += dt;
    expireFrame();
    // Must follow expireFrame. A touch that began last frame is Stationary by now; while still
    // Began, endTouch would refuse to cancel it.
    if (!mouseTouch_) endTouch(kMouseFingerId, TouchPhase::Canceled, nullptr);

    std::deque<Event> batch;
    // Emptying the queue first lets deferred events go into a fresh one. They sit there ahead of
    // anything pushed later and so are the first handled next frame.
    batch.swap(queue_);
    blocked_.clear();
    auto handle = [this](const Event& e) {
        // blocked is asked first: an event whose control already has one waiting must not be
        // applied, even if apply would accept it.
        if (blocked(e) || !apply(e)) {
            block(e);
            queue_.push_back(e);
        }
    };
    for (const Event& e : batch) {
        if (e.type != EventType::FocusLost) {
            handle(e);
            continue;
        }
        // Touches first, so the left button's release finds its touch already cancelled.
        for (const TouchRecord& r : std::vector<TouchRecord>(records_))
            handle({EventType::TouchCancel, r.touch.fingerId, {}});
        for (int b = 0; b < kMouseButtons; ++b)
            if (buttonsHeld_.test(std::size_t(b))) handle({EventType::ButtonUp, b, {}});
        for (int k = 0; k < kKeyCodeCount; ++k)
            if (held_.test(std::size_t(k))) handle({EventType::KeyUp, k, {}});
        for (const Pad& p : std::vector<Pad>(pads_)) {
            if (p.removed) continue;
            for (int b = 0; b < kGamepadButtonCount; ++b)
                if (p.held.test(std::size_t(b)))
                    handle({EventType::PadButtonUp, p.id, {static_cast<float>(b), 0, 0}});
            for (int a = 0; a < kGamepadAxisCount; ++a)
                handle({EventType::PadAxis, p.id, {static_cast<float>(a), 0, 0}});
        }
    }

    for (TouchRecord& r : records_) {
        if (!r.changed) continue;
        // Time since the touch last changed, not the frame's length: a touch that began at 1.00 s
        // and first moves at 1.06 s reports 0.06.
        r.touch.deltaTime = static_cast<float>(now_ - r.lastChange);
        r.lastChange = now_;
    }
    view_.clear();
    for (const TouchRecord& r : records_)
        view_.push_back(r.touch);

    // A 20 pixel move reads 2. The value is a distance covered this frame and is not scaled by
    // time.
    mouseAxisX_ = mouseDelta_.x * kMouseAxisScale;
    mouseAxisY_ = mouseDelta_.y * kMouseAxisScale;
    scrollAxis_ = scroll_.y * kMouseAxisScale;
    // Runs after the events, so a key that went down in this batch already moves its axis this
    // frame.
    updateAxes(dt);
}

// Clears what lasts one frame: edges, deltas, ended touches and removed pads. Held keys and
// buttons, positions and axis values carry over.
void InputState::expireFrame() {
    pressed_.reset();
    released_.reset();
    buttonsPressed_.reset();
    buttonsReleased_.reset();
    mouseDelta_ = {};
    scroll_ = {};
    std::erase_if(pads_, [](const Pad& p) { return p.removed; });
    for (Pad& p : pads_) {
        p.pressed.reset();
        p.released.reset();
    }
    std::erase_if(records_, [](const TouchRecord& r) { return ended(r.touch.phase); });
    for (TouchRecord& r : records_) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = {};
        r.changed = false;
    }
}

bool InputState::blocked(const Event& e) const {
    std::int64_t ids[3];
    int n = 0;
    switch (e.type) {
        case EventType::KeyDown:
        case EventType::KeyUp:
            ids[n++] = control(kKey, e.code);
            break;
        case EventType::ButtonDown:
        case EventType::ButtonUp:
            ids[n++] = control(kButton, e.code);
            // A left-button event can begin or end the pointer's touch, so it also waits behind a
            // deferred event of that touch.
            if (e.code == 0) {
                ids[n++] = control(kPointer, 0);
                ids[n++] = control(kTouch, kMouseFingerId);
            }
            break;
        case EventType::MouseMove:
        case EventType::MouseMoveBy:
            ids[n++] = control(kPointer, 0);
            break;
        case EventType::TouchDown:
        case EventType::TouchMove:
        case EventType::TouchUp:
        case EventType::TouchCancel:
            ids[n++] = control(kTouch, e.code);
            break;
        case EventType::PadButtonDown:
        case EventType::PadButtonUp:
            ids[n++] = control(kPadButton, padControl(e));
            break;
        // Types with no id leave n at 0, and any_of over an empty range is false, so they do not
        // wait.
        default:
            break;
    }
    return std::any_of(ids, ids + n, [this](std::int64_t id) {
        return std::find(blocked_.begin(), blocked_.end(), id) != blocked_.end();
    });
}

void InputState::block(const Event& e) {
    switch (e.type) {
        case EventType::KeyDown:
        case EventType::KeyUp:
            blocked_.push_back(control(kKey, e.code));
            break;
        case EventType::ButtonDown:
        case EventType::ButtonUp:
            blocked_.push_back(control(kButton, e.code));
            // The left button drives the pointer's touch: its moves must not overtake it.
            if (e.code == 0) {
                blocked_.push_back(control(kPointer, 0));
                blocked_.push_back(control(kTouch, kMouseFingerId));
            }
            break;
        case EventType::TouchDown:
        case EventType::TouchMove:
        case EventType::TouchUp:
        case EventType::TouchCancel:
            blocked_.push_back(control(kTouch, e.code));
            // The reverse link: if cancelling the pointer's touch has to wait, the left button's
            // release waits behind it and cannot end the touch as a completed tap first.
            if (e.code == kMouseFingerId) blocked_.push_back(control(kButton, 0));
            break;
        case EventType::PadButtonDown:
        case EventType::PadButtonUp:
            blocked_.push_back(control(kPadButton, padControl(e)));
            break;
        // Pointer moves need no entry. They are deferred only when the pointer's id is already in
        // the list, and that also holds back the moves after them.
        default:
            break;
    }
}

// Returns false when the event must wait for the next frame. Events that change nothing, such as a
// repeat or a move of an unknown finger, return true and are dropped.
bool InputState::apply(const Event& e) {
    // Meaningful only for key and mouse button events; in others the code is a finger or pad id
    // and this value goes unused.
    const auto bit = static_cast<std::size_t>(e.code);
    switch (e.type) {
        case EventType::KeyDown:
        case EventType::KeyUp:
            return takeEdge(held_, pressed_, released_, bit, e.type == EventType::KeyDown) !=
                   Edge::Later;
        case EventType::ButtonDown:
        case EventType::ButtonUp: {
            const bool down = e.type == EventType::ButtonDown;
            const Edge edge = takeEdge(buttonsHeld_, buttonsPressed_, buttonsReleased_, bit, down);
            if (edge == Edge::Taken && e.code == 0) {
                if (down && mouseTouch_) beginTouch(kMouseFingerId, mouse_);
                // The result can be ignored for a touch the press began: a release is only Taken
                // in a later frame than its press, when that touch is past Began.
                if (!down) endTouch(kMouseFingerId, TouchPhase::Ended, nullptr);
            }
            return edge != Edge::Later;
        }
        case EventType::MouseMove: {
            const Vector2 to = toVector2(e.value);
            // The first position has nothing to measure from, so it gives no delta. After that,
            // several moves in a frame add up: (100, 200) to (110, 195) adds (10, -5).
            if (mousePlaced_) mouseDelta_ += to - mouse_;
            mouse_ = to;
            mousePlaced_ = true;
            if (TouchRecord* r = findTouch(kMouseFingerId); r && !ended(r->touch.phase))
                moveTouch(*r, mouse_);
            return true;
        }
        case EventType::MouseMoveBy:
            // Leaves mouse_ alone, so relative movement feeds the mouse axes without shifting the
            // pointer or its touch.
            mouseDelta_ += toVector2(e.value);
            return true;
        case EventType::Wheel:
            scroll_ += toVector2(e.value);
            return true;
        case EventType::TouchDown:
            if (TouchRecord* r = findTouch(e.code)) {
                // The finger's previous touch ended this frame and must stay visible, so the new
                // one waits until expireFrame has dropped the old record. If the old touch is
                // still live, the event counts as a move.
                if (ended(r->touch.phase)) return false;
                moveTouch(*r, toVector2(e.value));
            } else {
                beginTouch(e.code, toVector2(e.value));
            }
            return true;
        case EventType::TouchMove:
            if (TouchRecord* r = findTouch(e.code); r && !ended(r->touch.phase))
                moveTouch(*r, toVector2(e.value));
            return true;
        case EventType::TouchUp: {
            const Vector2 at = toVector2(e.value);
            return endTouch(e.code, TouchPhase::Ended, &at);
        }
        case EventType::TouchCancel:
            return endTouch(e.code, TouchPhase::Canceled, nullptr);
        case EventType::Acceleration:
            acceleration_ = e.value;
            return true;
        case EventType::FocusLost:
            return true;  // expanded by beginFrame
        case EventType::PadAdded:
            // Called for its side effect of creating the record; a second add of a live pad
            // changes nothing.
            pad(e.code);
            return true;
        case EventType::PadRemoved:
            for (Pad& p : pads_) {
                if (p.id != e.code || p.removed) continue;
                releasePad(p);
                // Only marked here, so the releases just set stay readable for the rest of the
                // frame; expireFrame erases the record.
                p.removed = true;
            }
            return true;
        case EventType::PadButtonDown:
        case EventType::PadButtonUp: {
            Pad& p = pad(e.code);
            return takeEdge(p.held, p.pressed, p.released, static_cast<std::size_t>(e.value.x),
                            e.type == EventType::PadButtonDown) != Edge::Later;
        }
        case EventType::PadAxis:
            pad(e.code).axes[static_cast<std::size_t>(e.value.x)] = e.value.y;
            return true;
    }
    return true;
}

// Also finds touches that ended this frame, so callers check the phase. The pointer holds until
// records_ next grows or loses an entry.
InputState::TouchRecord* InputState::findTouch(int fingerId) {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const TouchRecord& r) { return r.touch.fingerId == fingerId; });
    return it == records_.end() ? nullptr : &*it;
}

void InputState::beginTouch(int fingerId, Vector2 at) {
    const float slop = kMultiTapInches * Screen::dpi();
    // Continues a tap series if this touch starts soon enough after the last tap ended and close
    // enough to it, the distance being inches turned into pixels by the dpi. The small addend
    // absorbs rounding in now_, a sum of many frame times. A second quick tap gets tapCount 2; a
    // late or distant one starts again at 1.
    const bool again = now_ - lastTapTime_ <= kMultiTapSeconds + 1e-6 &&
                       Vector2::distance(at, lastTapPosition_) <= slop;
    TouchRecord r;
    r.touch.fingerId = fingerId;
    r.touch.position = at;
    r.touch.phase = TouchPhase::Began;
    r.touch.tapCount = again ? lastTapCount_ + 1 : 1;
    r.start = at;
    r.lastChange = now_;
    records_.push_back(r);
}

void InputState::moveTouch(TouchRecord& r, Vector2 to) {
    if (to == r.touch.position) return;
    // A touch reports no movement in the frame it began; the next frame measures from here.
    if (r.touch.phase != TouchPhase::Began) {
        // Moves within a frame add up. A touch that begins at x 10 and slides to 14 in the same
        // frame reports 0; going on to 20 in the next frame reports 6.
        r.touch.deltaPosition += to - r.touch.position;
        r.touch.phase = TouchPhase::Moved;
        r.changed = true;
    }
    r.touch.position = to;
}

bool InputState::endTouch(int fingerId, TouchPhase phase, const Vector2* at) {
    TouchRecord* r = findTouch(fingerId);
    // Nothing left to end counts as done; returning false would requeue the event for a touch that
    // may never come.
    if (!r || ended(r->touch.phase)) return true;
    if (r->touch.phase == TouchPhase::Began) return false;  // seen as begun first
    // The lift can carry a last movement. moveTouch sets the phase to Moved, which the next line
    // overwrites, but the delta stays.
    if (at) moveTouch(*r, *at);
    r->touch.phase = phase;
    r->changed = true;
    // Only a touch that ends near its start is recorded as a tap, so a drag or a cancelled touch
    // cannot be the first half of a double tap.
    if (phase == TouchPhase::Ended &&
        Vector2::distance(r->touch.position, r->start) <= kMultiTapInches * Screen::dpi()) {
        lastTapTime_ = now_;
        lastTapPosition_ = r->touch.position;
        lastTapCount_ = r->touch.tapCount;
    }
    return true;
}

float InputState::rawOf(const SmoothAxis& a) const {
    // The keys themselves, muted or not: easing goes on underneath a mute.
    const bool up = held_.test(index(a.positive[0])) || held_.test(index(a.positive[1]));
    const bool down = held_.test(index(a.negative[0])) || held_.test(index(a.negative[1]));
    // Either key of a side counts once, and opposite sides cancel: A with D gives 0, A with the
    // left arrow gives -1.
    return static_cast<float>(up) - static_cast<float>(down);
}

// With dt 0.02 a held key lifts the value from 0 to 0.06, and it reaches 1 after a third of a
// second. Opposite keys held together give raw 0, so the value drains as if both were let go.
void InputState::updateAxes(float dt) {
    for (SmoothAxis* a : {&horizontal_, &vertical_}) {
        const float raw = rawOf(*a);
        if (raw == 0) {
            a->value = Mathf::moveTowards(a->value, 0, kAxisGravity * dt);
            continue;
        }
        // Reversing is immediate: the old direction does not have to drain first.
        if (a->value * raw < 0) a->value = 0;
        a->value = Mathf::moveTowards(a->value, raw, kAxisSensitivity * dt);
    }
}

// Names match exactly, case included; null tells the caller to try the mouse axes next.
InputState::SmoothAxis* InputState::smoothAxis(std::string_view name) {
    if (name == "Horizontal") return &horizontal_;
    if (name == "Vertical") return &vertical_;
    return nullptr;
}

const float* InputState::mouseAxis(std::string_view name) const {
    if (name == "Mouse X") return &mouseAxisX_;
    if (name == "Mouse Y") return &mouseAxisY_;
    if (name == "Mouse ScrollWheel") return &scrollAxis_;
    return nullptr;
}

void InputState::unknownAxis(std::string_view name) {
    // insert reports whether the name was new, so a wrong name read every frame is logged once and
    // not each time.
    if (reportedAxes_.insert(std::string(name)).second)
        Log::error("input axis '{}' is not set up", name);
}

// The mute is applied after the name is matched, so an unknown name is reported even while muted.
float InputState::axis(std::string_view name) {
    if (const SmoothAxis* a = smoothAxis(name)) return muted_ ? 0 : a->value;
    if (const float* m = mouseAxis(name)) return muted_ ? 0 : *m;
    unknownAxis(name);
    return 0;
}

float InputState::axisRaw(std::string_view name) {
    // Computed from the held keys at the time of the call, so no easing enters; the mouse axes
    // read the same here as in axis.
    if (const SmoothAxis* a = smoothAxis(name)) return muted_ ? 0 : rawOf(*a);
    if (const float* m = mouseAxis(name)) return muted_ ? 0 : *m;
    unknownAxis(name);
    return 0;
}
