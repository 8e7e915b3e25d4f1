/*
 * Works out the size best-fit text is drawn at, runs what a button click is wired to, and maps a
 * slider's value to 0..1 and back. Button::click goes through its ClickBindings first and its code
 * listeners second; each binding looks up its target, picks the argument its argumentType names
 * and sends the method by name. A binding that finds no receiver logs why and returns false, and
 * the click still goes on to the next one.
 */
#include "platform/core/Log.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"

#include <algorithm>
#include <cmath>

namespace ui {

int Text::fittedSize(Vector2 box) const {
    if (!bestFit) return fontSize;
    TextSettings t;
    t.font = font;
    t.fontStyle = fontStyle;
    t.wordWrap = wordWrap;
    t.lineSpacing = lineSpacing;
    const int lo = std::max(1, minSize);
    // Sizes are tried from the largest down, each with a full measurement, so a range of 10 to 40
    // costs up to 30 of them. The smallest size is returned unmeasured, even if the text overflows
    // there.
    for (int size = std::max(lo, maxSize); size > lo; --size) {
        t.fontSize = size;
        const Vector2 need = TextLayout::measure(text, t, box.x);
        if (need.y <= box.y && need.x <= box.x) return size;
    }
    return lo;
}

MessageArg ClickBinding::argument() const {
    switch (argumentType) {
        case ArgumentType::String:
            return stringArgument;
        case ArgumentType::Int:
            return intArgument;
        case ArgumentType::Float:
            return floatArgument;
        case ArgumentType::Bool:
            return boolArgument;
        case ArgumentType::None:
            break;
    }
    return {};
}

bool ClickBinding::invoke(std::string_view button) const {
    SceneObject* to = target.get();
    if (!to) {
        Log::warn("button '{}': the on-click target of {} is gone", button, method);
        return false;
    }
    if (component.empty()) {
        if (Messages::send(*to, method, argument())) return true;
        Log::warn("button '{}': nothing on '{}' has a method {}", button, to->name(), method);
        return false;
    }
    for (const auto& c : to->components()) {
        // Only the first live component of the type is asked; a second one is not tried if it
        // lacks the method.
        if (c->destroyPending() || c->type().name != component) continue;
        if (Messages::call(*c, method, argument())) return true;
        Log::warn("button '{}': {} on '{}' has no method {}", button, component, to->name(),
                  method);
        return false;
    }
    Log::warn("button '{}': '{}' has no component {}", button, to->name(), component);
    return false;
}

void Button::addListener(std::function<void()> listener) {
    listeners_.list.push_back(std::move(listener));
}

void Button::click() {
    const std::string name = gameObject().name();  // a handler may destroy the button
    const auto bindings = onClick;
    const auto listeners = listeners_.list;
    for (const ClickBinding& b : bindings)
        b.invoke(name);
    for (const auto& fn : listeners)
        fn();
}

Image* Button::graphic() const {
    if (Image* g = targetGraphic.get()) return g;
    return getComponent<Image>();
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // Equal ends would divide by zero. Reversed ends work: 4 between 10 and 0 gives -6 / -10 =
    // 0.6.
    if (range == 0) return 0;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    value = minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue);
    if (wholeNumbers) value = std::round(value);
}

}  // namespace ui
