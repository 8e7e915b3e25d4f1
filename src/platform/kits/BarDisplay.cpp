#include "platform/kits/BarDisplay.h"

#include "platform/core/ComponentType.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"

#include <cmath>

namespace {
float clamp01(float v) {
    if (!(v >= 0)) return 0;  // also NaN
    return v > 1 ? 1 : v;
}
}  // namespace

void BarDisplay::setValue(float v) {
    value = clamp01(v);
    apply();
}

void BarDisplay::onEnable() {
    apply();
}

// Content and animations may write value directly; the picture follows once per frame.
void BarDisplay::lateUpdate() {
    apply();
}

void BarDisplay::apply() {
    value = clamp01(value);
    const Color tint = value <= lowThreshold ? lowColor : fullColor;
    if (ui::Image* image = fill ? fill.get() : getComponent<ui::Image>()) {
        image->type = ui::ImageType::Filled;
        image->fillAmount = value;
        image->color = tint;
    } else if (ui::Slider* s = slider ? slider.get() : getComponent<ui::Slider>()) {
        s->interactable = false;  // a display, not a control
        s->minValue = 0;
        s->maxValue = 1;
        s->value = value;
        s->fillColor = tint;
    }
}

REGISTER_COMPONENT(BarDisplay);
