#include "platform/app/UiDriver.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/input/InputState.h"

namespace {
// A locked group locks every button below it, as it does for a player.
// Groups above the button that lock it, or fade it out of sight (a dismissed panel may stay
// active at zero alpha): a player could not press it, so neither may a script or the bot.
bool groupsAllow(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const auto* g = t->gameObject().getComponent<ui::CanvasGroup>();
        if (g && g->enabled() && (!g->interactable || !g->blocksRaycasts || g->alpha <= 0))
            return false;
    }
    return true;
}
}  // namespace

ui::Button* findClickableButton(Scene& scene, std::string_view name) {
    for (const auto& o : scene.objects()) {
        if (o->destroyPending() || o->name() != name || !o->activeInHierarchy()) continue;
        auto* b = o->getComponent<ui::Button>();
        if (b && b->enabled() && b->interactable && groupsAllow(*o)) return b;
    }
    return nullptr;
}

std::optional<Vector2> screenCentre(const ui::Button& button) {
    const auto* rt = button.gameObject().getComponent<ui::RectTransform>();
    if (!rt) return std::nullopt;
    const Rect& r = rt->screenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
}

void pressPointer(InputState& input, Vector2 at) {
    input.mouseMove(at.x, at.y);
    input.mouseButton(0, true);
}

void releasePointer(InputState& input) {
    input.mouseButton(0, false);
}
