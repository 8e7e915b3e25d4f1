/*
 * Turns the touches inside one screen rectangle into a press flag, a drag offset or a movement
 * direction, plus a slider reading. Every query runs its touches through inside and slide, so
 * asking for a press or a direction also changes slideVal. The drag queries move the two markers
 * that Draw shows later, so a frame's query comes before its drawing.
 */
#include "aircombat/TouchScreenValCorvane.h"

#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"

TouchScreenValCorvane::TouchScreenValCorvane(Rect position)
    : AreaTouch(position), slideVal(position.xMin(), position.yMin()) {}

bool TouchScreenValCorvane::inside(Vector2 p) const {
    return p.x >= AreaTouch.xMin() && p.x <= AreaTouch.xMax() && p.y >= AreaTouch.yMin() &&
           p.y <= AreaTouch.yMax();
}

// Divided by the far edge, not the width: a zone that starts further right never reaches 1.
void TouchScreenValCorvane::slide(Vector2 p) {
    slideVal = Vector2((p.x - AreaTouch.xMin()) / AreaTouch.xMax(),
                       (p.y - AreaTouch.yMin()) / AreaTouch.yMax());
}

bool TouchScreenValCorvane::OnTouchPress() {
    bool pressed = false;
    for (const Touch& t : Input::touches()) {
        if (!inside(t.position)) continue;
        slide(t.position);
        // A moving touch is no press, though it has already moved the slider.
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) pressed = true;
    }
    return pressed;
}

template <class Moved>
void TouchScreenValCorvane::followTouches(bool fixdrag, Moved moved) {
    const float h = static_cast<float>(Screen::height());
    for (const Touch& t : Input::touches()) {
        if (!inside(t.position)) continue;
        slide(t.position);
        // Markers use GUI coordinates, counted from the top: on a 600 high screen a touch at y 100
        // is stored as 500.
        const Vector2 p(t.position.x, h - t.position.y);
        if (t.phase == TouchPhase::Began) {
            controllerPositionNext = controllerPositionTemp = p;
            continue;
        }
        controllerPositionNext = p;
        // Called before the far marker moves, so a drag is measured from its old place: with
        // markers at 0 and 40 the offset is 40, then the far one goes to 20.
        moved(t, p);
        if (fixdrag) controllerPositionTemp = Vector2::lerp(controllerPositionTemp, p, 0.5f);
    }
}

Vector2 TouchScreenValCorvane::OnDragDirection(bool fixdrag) {
    Vector2 result;
    // The last touch wins.
    followTouches(fixdrag, [&](const Touch&, Vector2 p) { result = p - controllerPositionTemp; });
    return result;
}

Vector2 TouchScreenValCorvane::OnTouchDirection(bool fixdrag) {
    Vector2 sum;
    followTouches(fixdrag, [&](const Touch& t, Vector2) {
        // Negated to match the flipped y of the markers.
        sum += Vector2(t.deltaPosition.x, -t.deltaPosition.y);
    });
    // Normalizing keeps the direction and drops the speed of the movement.
    return sum.normalized();
}

void TouchScreenValCorvane::Draw(const std::shared_ptr<Texture>& circle, bool bg) {
    if (bg) gui::drawTexture(AreaTouch, circle);
    gui::drawTexture(Rect(controllerPositionNext.x - 25, controllerPositionNext.y - 25, 50, 50),
                     circle);
    gui::drawTexture(Rect(controllerPositionTemp.x - 25, controllerPositionTemp.y - 25, 50, 50),
                     circle);
}

void TouchScreenValCorvane::DrawSlider(const std::shared_ptr<Texture>& bar,
                                       const std::shared_ptr<Texture>& bg, int btW, int btH) {
    gui::drawTexture(AreaTouch, bg);
    gui::drawTexture(Rect(slideVal.x, slideVal.y, static_cast<float>(btW), static_cast<float>(btH)),
                     bar);
}
