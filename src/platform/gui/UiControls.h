#pragma once
// Retained-mode controls. A press goes to the topmost element under the pointer that takes
// clicks (an Image or Text with raycastTarget, a Button, a Slider) and from there to the nearest
// enabled Button or draggable Slider on it or above it (a Slider that is not interactable is a
// picture, as an icon on a button is). A button clicks when that same press is released
// over it. Inactive objects, disabled components, non-interactable buttons and groups that do
// not block raycasts take none.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Messages.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/UiGraphics.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GuiService;

namespace ui {

enum class ArgumentType { None, String, Int, Float, Bool };
TORMEVIK_ENUM_NAMES(ArgumentType, None, String, Int, Float, Bool)

// One on-click call content wires up: a method by name on one component of the target object,
// with one argument.
struct ClickBinding {
    Ref<SceneObject> target;
    std::string component;  // the component's type name; empty: every component of the target
    std::string method;
    ArgumentType argumentType = ArgumentType::None;
    std::string stringArgument;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;

    template <class V>
    void describe(V& v) {
        v("target", target);
        v("component", component);
        v("method", method);
        v("argumentType", argumentType);
        v("stringArgument", stringArgument);
        v("intArgument", intArgument);
        v("floatArgument", floatArgument);
        v("boolArgument", boolArgument);
    }

    MessageArg argument() const;
    // False, with a log line naming the button, when the target, component or method is
    // missing.
    bool invoke(std::string_view button) const;
};

enum class ButtonTransition { None, ColorTint, TextureSwap };
TORMEVIK_ENUM_NAMES(ButtonTransition, None, ColorTint, TextureSwap)

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button final : public Component {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Image> targetGraphic;  // empty: the Image on the button's object
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    std::shared_ptr<Texture> highlightedTexture, pressedTexture, disabledTexture;
    std::vector<ClickBinding> onClick;

    template <class V>
    void describe(V& v) {
        v("interactable", interactable);
        v("transition", transition);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
        v("highlightedTexture", highlightedTexture);
        v("pressedTexture", pressedTexture);
        v("disabledTexture", disabledTexture);
        v("onClick", onClick);
    }

    // Code listeners run after the content bindings. A copy (a template clone) starts without
    // them: they were written for the original.
    void addListener(std::function<void()> listener);
    void removeAllListeners() { listeners_.list.clear(); }
    std::size_t listenerCount() const { return listeners_.list.size(); }
    // What a click does.
    void click();

    // As the latest GUI frame showed it; Normal again once the button is hidden or disabled.
    ButtonState state() const { return state_; }
    Image* graphic() const;

protected:
    // The GUI only updates the buttons it lays out: a button hidden while held would still read
    // Pressed when shown again.
    void onDisable() override { state_ = ButtonState::Normal; }

private:
    friend class ::GuiService;
    struct Listeners {
        std::vector<std::function<void()>> list;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
    };
    Listeners listeners_;
    ButtonState state_ = ButtonState::Normal;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
TORMEVIK_ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

// A bar showing value between minValue and maxValue; dragging it sets the value when
// interactable.
class Slider final : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::shared_ptr<Texture> backgroundTexture;
    Color backgroundColor{0.15f, 0.15f, 0.15f, 0.8f};
    std::shared_ptr<Texture> fillTexture;
    Color fillColor{0.85f, 0.7f, 0.3f, 1};
    RectOffset border;  // of both textures, kept at their size

    template <class V>
    void describe(V& v) {
        v("value", value);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("interactable", interactable);
        v("direction", direction);
        v("backgroundTexture", backgroundTexture);
        v("backgroundColor", backgroundColor);
        v("fillTexture", fillTexture);
        v("fillColor", fillColor);
        v("border", border);
    }

    // value mapped to 0..1 (clamped).
    float normalizedValue() const;
    void setNormalizedValue(float t);
};

}  // namespace ui
