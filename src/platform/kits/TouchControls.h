#pragma once
// On-screen touch pads, found by name. A finger that lands inside a pad's area drives the pad's
// "Horizontal" and "Vertical" axes for as long as it stays down, wherever it is dragged; the
// axes read the finger's movement in the frame, scaled by the pad's sensitivity.
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

class TouchPad : public Behaviour {
public:
    std::string padName = "Touchpad";
    // Where the pad lies, as fractions of the screen from the top-left corner.
    Rect area{0.5f, 0.0f, 0.5f, 1.0f};
    float sensitivity = 1;
    bool visible = true;
    Color color{1, 1, 1, 0.18f};  // translucent, so the view behind stays readable
    std::shared_ptr<Texture> texture;

    template <class V>
    void describe(V& v) {
        v("padName", padName);
        v("area", area);
        v("sensitivity", sensitivity);
        v("visible", visible);
        v("color", color);
        v("texture", texture);
    }

    // "Horizontal" or "Vertical": movement this frame, in hundredths of the screen height,
    // times the sensitivity. Other names read 0.
    float axis(std::string_view name) const;
    Vector2 axes() const { return value_; }
    bool isTouched() const { return finger_ >= 0; }
    // The pad's area in GUI pixels (top-left origin).
    Rect screenRect() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onGui() override;

private:
    int finger_ = -1;
    Vector2 value_;
};

namespace TouchControls {
// Sets the sensitivity of every live pad of that name, and of pads of that name that start
// later (the set-up may run before the player's controls exist).
void setSensitivity(std::string_view padName, float sensitivity);
// The sensitivity last set for that name; 1 when none was set.
float sensitivity(std::string_view padName);
// The first enabled pad of that name, or null.
TouchPad* find(std::string_view padName);
// The named axis of the named pad; 0 when there is no such pad.
float getAxis(std::string_view padName, std::string_view axisName);
// Forgets remembered sensitivities.
void reset();
}  // namespace TouchControls
