/*
 * Links the player's plane to the view switcher by handing it the cockpit cameras held by the
 * plane's IndicatorCorvane, and also holds a keyboard mover and registers two empty markers.
 */
#include "aircombat/PlayerManagerCorvane.h"

#include "aircombat/FlightViewCorvane.h"
#include "aircombat/IndicatorCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

void PlayerManagerCorvane::onCreate() {
    Indicate = getComponent<IndicatorCorvane>();
}

// Needs the Indicate found in onCreate; with no view or no indicator nothing is registered, and
// empty camera slots are skipped.
void PlayerManagerCorvane::onStart() {
    auto* view = findObjectOfType<FlightViewCorvane>();
    IndicatorCorvane* indicator = Indicate.get();
    if (!view || !indicator) return;
    for (auto& cam : indicator->CockpitCamera)
        if (Camera* c = cam.get()) view->AddCamera(c->gameObject());
}

void BasicControllerCorvane::update() {
    // A moves +x and D -x: the layout this mover has always had.
    struct Move {
        KeyCode key;
        Vector3 by;
    };
    static constexpr Move kMoves[] = {{KeyCode::W, {0, 0, 1}},  {KeyCode::A, {1, 0, 0}},
                                      {KeyCode::S, {0, 0, -1}}, {KeyCode::D, {-1, 0, 0}},
                                      {KeyCode::Q, {0, 1, 0}},  {KeyCode::E, {0, -1, 0}}};
    // Held keys add up: W with A moves by (1, 0, 1) in the frame, and W with S cancels out.
    for (const Move& m : kMoves)
        if (Input::getKey(m.key)) transform().translate(m.by, Space::World);
}

REGISTER_COMPONENT(PlayerManagerCorvane);
REGISTER_COMPONENT(Plane_AICorvane);
REGISTER_COMPONENT(Plane_PlayerCorvane);
REGISTER_COMPONENT(BasicControllerCorvane);
