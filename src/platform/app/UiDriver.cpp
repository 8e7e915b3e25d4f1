/*
 * Turns a button's name into a simulated click in stages: name to a button that passes the press
 * checks, button to a screen point, point to mouse events. No state is kept between the calls, so
 * the caller holds the point and times the release.
 */
#include "platform/app/UiDriver.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/UiControls.h"
#include "platform/input/InputState.h"

ui::Button* clickableButton(SceneObject& o) {
    if (o.destroyPending() || !o.activeInHierarchy()) return nullptr;
    auto* b = o.getComponent<ui::Button>();
    if (!b || !b->enabled() || !b->interactable) return nullptr;
    const GuiService* gui = o.scene().findService<GuiService>();
    const GuiService::Element* e = gui ? gui->element(o) : nullptr;
    // The group test applies only when the GUI has an element for this object; otherwise the
    // checks above decide alone.
    if (e && !(e->interactable && e->blocksRaycasts && e->alpha > 0)) return nullptr;
    return b;
}

ui::Button* findClickableButton(Scene& scene, std::string_view name) {
    for (const auto& o : scene.objects())
        if (o->name() == name)
            if (ui::Button* b = clickableButton(*o)) return b;
    return nullptr;
}

std::optional<Vector2> screenCentre(const ui::Button& button) {
    const auto* rt = button.gameObject().getComponent<ui::RectTransform>();
    if (!rt) return std::nullopt;
    const Rect& r = rt->screenRect();
    // An empty rectangle counts as not laid out.
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
}

void pressPointer(InputState& input, Vector2 at) {
    // Move first, so the press lands at the target and not at the pointer's previous position.
    input.mouseMove(at.x, at.y);
    input.mouseButton(0, true);
}

void releasePointer(InputState& input) {
    input.mouseButton(0, false);
}
