/*
 * Maps each game action to a pair of control slots and answers whether the action is held or
 * pressed this frame. The bindings, look settings and suspension live together in the BindingState
 * of the current engine context, filled at first from the kActions table. A query tests the
 * suspension, then tries the action's controls one by one against an InputState, so a rebinding
 * counts from the next query. Controls also convert to and from text, singly with text and parse
 * or as a comma-separated list with listText and parseList.
 */
#include "platform/input/Bindings.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <cctype>

namespace {
struct ActionInfo {
    std::string_view name;
    std::string_view label;
    ActionBindings defaults;
};

using B = InputBinding;
// Rows are found by the numeric value of Action, so their order must follow the enum: Scope is 1
// and reads the second row. A row out of step would hand an action another one's name and
// defaults. An empty {} slot is a binding with device None.
const std::array<ActionInfo, kActionCount> kActions = {{
    {"Fire", "FIRE", {B::mouse(0), {}}},
    {"Scope", "SCOPE", {B::mouse(1), B::key(KeyCode::Z)}},
    {"ZoomIn", "ZOOM IN", {B::wheel(1), {}}},
    {"ZoomOut", "ZOOM OUT", {B::wheel(-1), {}}},
    {"Reload", "RELOAD", {B::key(KeyCode::R), {}}},
    {"StrafeLeft", "STRAFE LEFT", {B::key(KeyCode::A), {}}},
    {"StrafeRight", "STRAFE RIGHT", {B::key(KeyCode::D), {}}},
    {"WalkForward", "FORWARD", {B::key(KeyCode::W), {}}},
    {"WalkBack", "BACK", {B::key(KeyCode::S), {}}},
    {"HoldBreath", "HOLD BREATH", {B::key(KeyCode::LeftShift), B::key(KeyCode::RightShift)}},
    {"MovePosition", "MOVE POSITION", {B::key(KeyCode::M), {}}},
    {"Pause", "PAUSE / BACK", {B::key(KeyCode::Escape), {}}},
}};

constexpr std::array<std::string_view, 3> kMouseNames = {"Mouse Left", "Mouse Right",
                                                         "Mouse Middle"};

struct BindingState {
    std::array<ActionBindings, kActionCount> bindings;
    LookSettings look;
    bool suspended = false;
    std::int64_t resumeFrame = -1;  // the frame the screen closed in: still suspended
    BindingState() {
        for (int i = 0; i < kActionCount; ++i)
            bindings[static_cast<std::size_t>(i)] = kActions[static_cast<std::size_t>(i)].defaults;
    }
};
// Looked up on each call instead of cached, so the bindings follow whichever context is current.
BindingState& st() {
    return EngineContext::current().get<BindingState>();
}

std::size_t at(Action a) {
    return static_cast<std::size_t>(a);
}

// Ignores case. The length test comes first so that one index is valid in both views, and the
// casts matter because tolower is undefined for most negative char values.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Only the view shrinks, so the result is valid no longer than the caller's text. Text of nothing
// but spaces ends as an empty view.
std::string_view trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

bool controlHeld(const InputBinding& b, const InputState& in) {
    switch (b.device) {
        case InputBinding::Device::Key:
            return in.held(static_cast<KeyCode>(b.code));
        case InputBinding::Device::Mouse:
            return in.buttonHeld(b.code);
        case InputBinding::Device::Wheel:
            // A wheel has no lasting held state, so the direction of this frame's scroll stands in
            // for it. With y at 2, code 1 is true and code -1 false; with y at 0 both are false.
            return b.code > 0 ? in.scrollDelta().y > 0 : in.scrollDelta().y < 0;
        case InputBinding::Device::None:
            break;
    }
    return false;
}

bool controlPressed(const InputBinding& b, const InputState& in) {
    switch (b.device) {
        case InputBinding::Device::Key:
            return in.pressed(static_cast<KeyCode>(b.code));
        case InputBinding::Device::Mouse:
            return in.buttonPressed(b.code);
        case InputBinding::Device::Wheel:  // each wheel step is a press
            return controlHeld(b, in);
        case InputBinding::Device::None:
            break;
    }
    return false;
}
}  // namespace

namespace Bindings {
std::string_view actionName(Action action) {
    return action < Action::Count ? kActions[at(action)].name : std::string_view{};
}
std::string_view actionLabel(Action action) {
    return action < Action::Count ? kActions[at(action)].label : std::string_view{};
}
// The row index is the Action value, and case is ignored: "holdbreath" finds HoldBreath.
std::optional<Action> actionFromName(std::string_view name) {
    for (int i = 0; i < kActionCount; ++i)
        if (sameText(name, kActions[static_cast<std::size_t>(i)].name))
            return static_cast<Action>(i);
    return std::nullopt;
}

ActionBindings defaults(Action action) {
    return action < Action::Count ? kActions[at(action)].defaults : ActionBindings{};
}
// Returns a reference into the live state, so a later set or resetDefaults changes what the caller
// sees through it. An out-of-range action gets a static unbound pair, which outlives the call.
const ActionBindings& get(Action action) {
    static const ActionBindings none{};
    return action < Action::Count ? st().bindings[at(action)] : none;
}
void set(Action action, const ActionBindings& bindings) {
    if (action < Action::Count) st().bindings[at(action)] = bindings;
}
LookSettings& look() {
    return st().look;
}
// The suspension is left as it is, so a reset made while a screen is open does not wake the
// actions.
void resetDefaults() {
    for (int i = 0; i < kActionCount; ++i)
        st().bindings[static_cast<std::size_t>(i)] = kActions[static_cast<std::size_t>(i)].defaults;
    st().look = {};
}

std::string text(const InputBinding& b) {
    switch (b.device) {
        case InputBinding::Device::Key:
            return std::string(keyCodeName(static_cast<KeyCode>(b.code)));
        case InputBinding::Device::Mouse:
            return b.code >= 0 && b.code < 3
                       ? std::string(kMouseNames[static_cast<std::size_t>(b.code)])
                       : std::string();
        case InputBinding::Device::Wheel:
            return b.code > 0 ? "Wheel Up" : "Wheel Down";
        case InputBinding::Device::None:
            break;
    }
    return {};
}

// Accepts the names that text gives to mouse buttons and wheel directions, then tries key names. A
// name that resolves to KeyCode::None is refused, so a successful result is always a bound
// control.
std::optional<InputBinding> parse(std::string_view t) {
    t = trim(t);
    if (t.empty()) return std::nullopt;
    for (std::size_t i = 0; i < kMouseNames.size(); ++i)
        if (sameText(t, kMouseNames[i])) return InputBinding::mouse(static_cast<int>(i));
    if (sameText(t, "Wheel Up")) return InputBinding::wheel(1);
    if (sameText(t, "Wheel Down")) return InputBinding::wheel(-1);
    if (const auto k = keyCodeFromName(t); k && *k != KeyCode::None) return InputBinding::key(*k);
    return std::nullopt;
}

std::string listText(const ActionBindings& bindings) {
    std::string out;
    for (const InputBinding& b : bindings) {
        if (!b.bound()) continue;
        if (!out.empty()) out += ", ";
        out += text(b);
    }
    return out;
}

std::optional<ActionBindings> parseList(std::string_view t) {
    ActionBindings out{};
    std::size_t slot = 0;
    // Has to come before the loop: parse refuses empty text, which here means no controls and not
    // an error.
    if (trim(t).empty()) return out;  // an action left unbound
    while (true) {
        const std::size_t comma = t.find(',');
        // With no comma left, the count is npos and substr takes the rest. "Mouse Right, Z" gives
        // "Mouse Right", then " Z", which parse trims.
        const auto b = parse(t.substr(0, comma));
        // The slot is checked before the write: "R, Z, M" fails at M, with slot at 2 and two slots
        // in all. A trailing comma fails too, through the empty entry after it.
        if (!b || slot >= out.size()) return std::nullopt;
        out[slot++] = *b;
        if (comma == std::string_view::npos) break;
        t.remove_prefix(comma + 1);
    }
    return out;
}

bool suspended() {
    // If the screen closes in frame 120, the flag is off but the frame still matches, so the key
    // that closed it does not also trigger an action; frame 121 reads normally.
    return st().suspended || Time::frameCount() == st().resumeFrame;
}
void setSuspended(bool on) {
    // Only a change from on to off records the frame. Without that test, a caller passing false
    // every frame would keep the actions suspended.
    if (st().suspended && !on) st().resumeFrame = Time::frameCount();
    st().suspended = on;
}

bool held(Action action, const InputState& input) {
    if (suspended()) return false;
    for (const InputBinding& b : get(action))
        if (controlHeld(b, input)) return true;
    return false;
}
// The slots count separately: pressing Z while the right mouse button is already down is still a
// new Scope press.
bool pressed(Action action, const InputState& input) {
    if (suspended()) return false;
    for (const InputBinding& b : get(action))
        if (controlPressed(b, input)) return true;
    return false;
}
bool held(Action action) {
    return held(action, Input::state());
}
bool pressed(Action action) {
    return pressed(action, Input::state());
}

// Ignores the suspension, so a rebind can be captured while the actions are idle. When several
// controls go down in one frame, keys win over mouse buttons and buttons over the wheel, with the
// lowest code first.
std::optional<InputBinding> firstPressed(const InputState& in) {
    for (int k = 1; k < kKeyCodeCount; ++k)
        if (in.pressed(static_cast<KeyCode>(k))) return InputBinding::key(static_cast<KeyCode>(k));
    for (int b = 0; b < InputState::kMouseButtons; ++b)
        if (in.buttonPressed(b)) return InputBinding::mouse(b);
    if (in.scrollDelta().y > 0) return InputBinding::wheel(1);
    if (in.scrollDelta().y < 0) return InputBinding::wheel(-1);
    return std::nullopt;
}
}  // namespace Bindings
