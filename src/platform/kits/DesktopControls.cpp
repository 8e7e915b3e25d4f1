#include "platform/kits/DesktopControls.h"

#include "platform/input/Input.h"

void DesktopControls::setMissionRunning(bool running) {
    running_ = running;
    Input::setRelativeMouseMode(running);
}

void DesktopControls::onDisable() {
    if (running_) Input::setRelativeMouseMode(false);
    running_ = false;
}

void DesktopControls::update() {
    if (!running_) return;
    WeaponHolder* h = holder.get() ? holder.get() : getComponent<WeaponHolder>();
    FirstPersonController* c =
        controller.get() ? controller.get() : getComponent<FirstPersonController>();

    if (c) {
        c->aim({Input::getAxis("Mouse X") * mouseLook, Input::getAxis("Mouse Y") * mouseLook});
        if (Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift))
            c->holdBreath(breathNoiseScale);
        float x = 0, z = 0;
        if (Input::getKey(KeyCode::A)) x -= 1;
        if (Input::getKey(KeyCode::D)) x += 1;
        if (Input::getKey(KeyCode::S)) z -= 1;
        if (Input::getKey(KeyCode::W)) z += 1;
        // Only on a change, so the touch controls' own move requests are not overridden.
        const Vector3 wanted{x, 0, z};
        if (!(wanted == lastMove_)) {
            c->move(wanted);
            lastMove_ = wanted;
        }
    }
    if (!h) return;
    if (Input::getMouseButton(0)) h->shoot();
    if (Input::getMouseButtonDown(1) || Input::getKeyDown(KeyCode::Z)) {
        WeaponControl* w = h->currentWeapon();
        if (w && w->canZoom()) h->zoom();
    }
    const float wheel = Input::mouseScrollDelta().y;
    if (wheel > 0) h->zoomStep(1);
    if (wheel < 0) h->zoomStep(-1);
    if (Input::getKeyDown(KeyCode::R)) h->reload();
}

REGISTER_COMPONENT(DesktopControls);
