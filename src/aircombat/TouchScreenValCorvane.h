#pragma once
// One rectangular touch zone (touch coordinates, origin bottom-left): presses, drags and a
// slider reading. A plain value kept by the player's controller, not a scene component.
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>

class TouchScreenValCorvane {
public:
    Rect AreaTouch;
    Vector2 controllerPositionTemp;
    Vector2 controllerPositionNext;
    Vector2 slideVal;

    TouchScreenValCorvane() = default;
    explicit TouchScreenValCorvane(Rect position);

    bool OnTouchPress();
    Vector2 OnDragDirection(bool fixdrag);
    Vector2 OnTouchDirection(bool fixdrag);
    void Draw(const std::shared_ptr<Texture>& circle, bool bg);
    void DrawSlider(const std::shared_ptr<Texture>& bar, const std::shared_ptr<Texture>& bg,
                    int btW, int btH);

private:
    bool inside(Vector2 p) const;
    void slide(Vector2 p);
    // Each touch in the zone moves the slider; a new one sets both markers there, a moving one
    // moves the near marker, calls moved(touch, position) and, with fixdrag, draws the far
    // marker halfway after it.
    template <class Moved>
    void followTouches(bool fixdrag, Moved moved);
};
