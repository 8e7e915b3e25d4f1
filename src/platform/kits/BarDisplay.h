#pragma once
// A bar that shows a value from 0 to 1 (health, fuel) through a retained element: an Image
// drawn as a filled bar (its fill amount follows the value) or, where content builds the bar
// from a non-interactive Slider, the slider's value. The fill's tint turns to the low colour
// once the value is at or below the low threshold, so a nearly empty bar stands out.
#include "platform/core/Behaviour.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/math/Color.h"

class BarDisplay : public Behaviour {
public:
    float value = 1;         // 0..1
    Ref<ui::Image> fill;     // empty: the Image on this object
    Ref<ui::Slider> slider;  // used when there is no Image; empty: the Slider on this object
    Color fullColor{0.35f, 0.85f, 0.3f, 1};
    Color lowColor{0.9f, 0.2f, 0.15f, 1};
    float lowThreshold = 0.25f;

    template <class V>
    void describe(V& v) {
        v("value", value);
        v("fill", fill);
        v("slider", slider);
        v("fullColor", fullColor);
        v("lowColor", lowColor);
        v("lowThreshold", lowThreshold);
    }

    // Clamped to 0..1; anything that is not a number reads as empty. Shown at once.
    void setValue(float v);
    float getValue() const { return value; }

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void apply();
};
