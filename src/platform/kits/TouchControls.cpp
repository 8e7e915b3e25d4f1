/*
 * Turns touches into per-frame axis values and lets other code reach the pads by name. Enabling a
 * pad lists it in state held by the current EngineContext and applies any sensitivity remembered
 * for its name; disabling takes it out. In between, update() claims a finger and writes value_,
 * which axis() and getAxis() read, while onGui() draws the pad.
 */
#include "platform/kits/TouchControls.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
struct TouchControlsState {
    // Raw pointers in enable order, which decides the pad find() returns when names repeat.
    std::vector<TouchPad*> pads;
    std::map<std::string, float, std::less<>> values;
};
std::vector<TouchPad*>& livePads() {
    return EngineContext::current().get<TouchControlsState>().pads;
}
std::map<std::string, float, std::less<>>& remembered() {
    return EngineContext::current().get<TouchControlsState>().values;
}
}  // namespace

Rect TouchPad::screenRect() const {
    const float w = screenWidth(), h = screenHeight();
    return {area.x * w, area.y * h, area.width * w, area.height * h};
}

float TouchPad::axis(std::string_view name) const {
    if (name == "Horizontal") return value_.x;
    if (name == "Vertical") return value_.y;
    return 0;
}

void TouchPad::onEnable() {
    livePads().push_back(this);
    // A remembered value replaces the sensitivity the pad was set up with.
    if (auto it = remembered().find(padName); it != remembered().end()) sensitivity = it->second;
}

void TouchPad::onDisable() {
    auto& pads = livePads();
    pads.erase(std::remove(pads.begin(), pads.end(), this), pads.end());
    finger_ = -1;
    value_ = {};
}

void TouchPad::update() {
    // Cleared first, so a finger held still reads 0 instead of its last movement.
    value_ = {};
    const Rect r = screenRect();
    const float h = screenHeight();
    // With a height of 1080, unit is 10.8, so a 54-pixel drag at sensitivity 1 reads 5.
    const float unit = h > 0 ? h / 100.0f : 1.0f;
    bool fingerSeen = false;
    for (const Touch& t : Input::touches()) {
        // A touch must begin inside to claim the pad, and only while no finger holds it.
        if (finger_ < 0 && t.phase == TouchPhase::Began) {
            const Vector2 gui{t.position.x, h - t.position.y};  // touches count from the bottom
            if (r.contains(gui)) finger_ = t.fingerId;
        }
        if (t.fingerId != finger_) continue;
        fingerSeen = true;
        if (t.phase == TouchPhase::Moved)
            value_ = {t.deltaPosition.x / unit * sensitivity,
                      t.deltaPosition.y / unit * sensitivity};
        // Released inside the loop, so a touch listed later that begins this frame can claim the
        // pad.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) finger_ = -1;
    }
    if (!fingerSeen) finger_ = -1;  // the finger went away without an end
}

void TouchPad::onGui() {
    if (!visible) return;
    const Color before = gui::color();
    Color tint = color;
    if (isTouched()) tint.a = std::min(1.0f, color.a * 1.8f);  // brighter while held
    gui::setColor(tint);
    if (texture)
        gui::drawTexture(screenRect(), texture);
    else
        gui::box(screenRect(), GuiContent{});
    gui::setColor(before);
}

REGISTER_COMPONENT(TouchPad);

namespace TouchControls {
void setSensitivity(std::string_view padName, float value) {
    remembered().insert_or_assign(std::string(padName), value);
    for (TouchPad* pad : livePads())
        if (pad->padName == padName) pad->sensitivity = value;
}

float sensitivity(std::string_view padName) {
    auto it = remembered().find(padName);
    return it == remembered().end() ? 1.0f : it->second;
}

TouchPad* find(std::string_view padName) {
    for (TouchPad* pad : livePads())
        if (pad->padName == padName) return pad;
    return nullptr;
}

float getAxis(std::string_view padName, std::string_view axisName) {
    TouchPad* pad = find(padName);
    return pad ? pad->axis(axisName) : 0.0f;
}

void reset() {
    // Enabled pads keep their current sensitivity; the change shows when a pad is next enabled.
    remembered().clear();
}
}  // namespace TouchControls
