#include "combat/FPSInputController.h"

#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/kits/DesktopControls.h"
#include "platform/kits/TouchControls.h"
#include "state/Global.h"

namespace {
// A touch area placed over a pixel rectangle; the area keeps screen fractions, so it follows
// later screen-size changes.
TouchArea& makeArea(SceneObject& owner, const Rect& pixels, float w, float h) {
    auto& area = owner.addComponent<TouchArea>();
    area.area = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
    area.texture = nullptr;  // the controller draws the pictures itself
    return area;
}
}  // namespace

void FPSInputController::onCreate() {
    FPSmotor = getComponent<FirstPersonController>();
    gunHanddle = getComponent<WeaponHolder>();
}

void FPSInputController::onStart() {
    Application::setTargetFrameRate(60);
    const float w = screenWidth();
    const float h = screenHeight();
    shootRect = Rect(0.85f * w, 0.62f * h, 0.15f * w, 0.27f * h);
    zoomRect = Rect(0.9f * w, 0.35f * h, 0.08f * w, 0.14f * h);
    if (w <= 0 || h <= 0) return;  // no screen: no areas to touch
    touchShoot = &makeArea(gameObject(), shootRect, w, h);
    touchZoom = &makeArea(gameObject(), zoomRect, w, h);
    // Only their pictures are shown (drawn below), the zoom's only for scoped guns.
    touchShoot->visible = false;
    touchZoom->visible = false;
}

bool FPSInputController::playing() const {
    return !Global::isPause && !Global::isGameOver && !Global::isSuccess && Global::isGameStarted;
}

bool FPSInputController::gunHasScope() const {
    const WeaponControl* gun = gunHanddle ? gunHanddle->currentWeapon() : nullptr;
    return gun && gun->canZoom();
}

void FPSInputController::update() {
    Application::setTargetFrameRate(60);
    // Mouse and pad aim only while the mission runs; menus and result screens get the pointer.
    if (auto* desktop = getComponent<DesktopControls>();
        desktop && desktop->missionRunning() != playing())
        desktop->setMissionRunning(playing());
    showHud(!(playing() && scoped()));
    if (!playing()) {
        if (FPSmotor) {
            FPSmotor->aim({0, 0});
            FPSmotor->move({0, 0, 0});
        }
        return;
    }
    if (FPSmotor)
        FPSmotor->aim({TouchControls::getAxis("Touchpad", "Horizontal"),
                       TouchControls::getAxis("Touchpad", "Vertical")});
    if (gunHanddle) {
        if (touchShoot && (touchShoot->pressed() || touchShoot->held())) gunHanddle->shoot();
        if (touchZoom && gunHasScope() && touchZoom->released()) gunHanddle->zoom();
    }
    if (FPSmotor) FPSmotor->holdBreath(breath);
}

bool FPSInputController::scoped() const {
    const WeaponControl* gun = gunHanddle ? gunHanddle->currentWeapon() : nullptr;
    return gun && gun->canZoom() && gun->zooming();
}

void FPSInputController::showHud(bool show) {
    if (show) {
        // Only what this controller hid, and only while it stays (not in a scene's teardown).
        if (ui::Canvas* canvas = hiddenHud_.get(); canvas && !canvas->gameObject().destroyPending())
            canvas->setEnabled(true);
        hiddenHud_ = nullptr;
        return;
    }
    SceneObject* hud = SceneObject::find("GameOn(Clone)");
    auto* canvas = hud ? hud->getComponent<ui::Canvas>() : nullptr;
    if (canvas && canvas->enabled()) {
        canvas->setEnabled(false);
        hiddenHud_ = canvas;
    }
}

void FPSInputController::onDisable() {
    showHud(true);
}

void FPSInputController::onGui() {
    if (!playing() || scoped()) return;
    if (shootTexture) {
        const Color before = gui::color();
        const bool held = touchShoot && (touchShoot->pressed() || touchShoot->held());
        gui::setColor(Color{1, 1, 1, held ? 1.0f : 0.8f});  // brighter while held
        gui::drawTexture(shootRect, shootTexture, gui::ScaleMode::ScaleToFit);
        gui::setColor(before);
    }
    if (zoomTexture && gunHasScope()) gui::drawTexture(zoomRect, zoomTexture);
}

REGISTER_COMPONENT(FPSInputController);
