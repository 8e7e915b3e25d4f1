/*
 * Picks the camera in use and draws the crosshair and target markers for it. The update step
 * settles CurrentCamera and Mode, and onGui reads them. DrawNavEnemy filters tagged objects by the
 * plane's nose and range, then DrawTargetLockon filters again by the camera's view before
 * projecting. ModernIndicatorCorvane replaces just the drawing and shares the rest.
 */
#include "aircombat/IndicatorCorvane.h"

#include "aircombat/FlightSystemCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <fmt/format.h>

void drawCentred(const Texture* texture, float x, float y) {
    if (!texture) return;
    // Whole-number halves keep odd sizes on the pixel grid: a texture 33 wide at x 100 starts at
    // 84.
    const int w = texture->width(), h = texture->height();
    gui::drawTexture(Rect(x - static_cast<float>(w / 2), y - static_cast<float>(h / 2),
                          static_cast<float>(w), static_cast<float>(h)),
                     texture);
}

void IndicatorCorvane::onCreate() {
    // A list filled in beforehand is kept. Otherwise the order in which the child cameras are
    // found decides which one PrimaryCameraIndex means.
    if (CockpitCamera.empty()) {
        for (Camera* c : gameObject().getComponentsInChildren<Camera>())
            CockpitCamera.emplace_back(c);
    }
    flight = getComponent<FlightSystemCorvane>();
}

void IndicatorCorvane::update() {
    // A camera switched off (the view went to the cockpit) hands over to the one now on.
    if (!CurrentCamera || !CurrentCamera->enabled()) {
        CurrentCamera = Camera::main();
        if (!CurrentCamera) CurrentCamera = Camera::current();
    }
    // The camera rendering now overrides the remembered one; when there is none, the remembered
    // one stays.
    if (Camera* rendering = Camera::current(); rendering && rendering != CurrentCamera.get())
        CurrentCamera = rendering;
    // Worked out afresh each frame, so a Mode set from outside lasts until the next update. A
    // cockpit camera other than the primary one counts as Third.
    Mode = NavMode::Third;
    for (std::size_t i = 0; i < CockpitCamera.size(); ++i) {
        Camera* c = CockpitCamera[i].get();
        if (c && c->enabled() && static_cast<int>(i) == PrimaryCameraIndex) Mode = NavMode::Cockpit;
    }
}

void IndicatorCorvane::onGui() {
    if (!Show) return;
    // This tint stays in force for the markers as well as the crosshair.
    gui::setColor(Color(1, 1, 1, Alpha));
    const float cx = static_cast<float>(Screen::width()) / 2;
    const float cy = static_cast<float>(Screen::height()) / 2;
    if (Mode == NavMode::None) return;
    if (Mode == NavMode::Third)
        drawCentred(Crosshair.get(), cx + CrosshairOffset.x, cy + CrosshairOffset.y);
    else
        drawCentred(Crosshair_in.get(), cx + CrosshairOffset_in.x, cy + CrosshairOffset_in.y);
    DrawNavEnemy();
}

void IndicatorCorvane::DrawNavEnemy() {
    const Vector3 here = transform().position();
    const Vector3 ahead = transform().forward();
    for (std::size_t i = 0; i < TargetTag.size(); ++i) {
        for (SceneObject* o : SceneObject::findGameObjectsWithTag(TargetTag[i])) {
            const Vector3 to = o->transform().position() - here;
            // A dot product of 0.7 admits targets within about 45 degrees of the nose. The tag's
            // index goes along as the type, so TargetTag and NavTexture must be kept in the same
            // order.
            if (Vector3::dot(ahead, to.normalized()) >= 0.7f && to.magnitude() < DistanceSee)
                DrawTargetLockon(o->transform(), static_cast<int>(i));
        }
    }
}

void IndicatorCorvane::DrawTargetLockon(Transform& aimtarget, int type) {
    Camera* camera = CurrentCamera.get();
    if (!camera) return;
    const Vector3 to = (aimtarget.position() - camera->transform().position()).normalized();
    // Within 60 degrees of the camera's axis. This also drops targets behind the camera, which
    // matters when it looks another way than the plane.
    if (!(Vector3::dot(camera->transform().forward(), to) > 0.5f)) return;
    // A tag with no matching texture entry gets no marker.
    if (type < 0 || type >= static_cast<int>(NavTexture.size())) return;
    const Vector3 s = camera->worldToScreenPoint(aimtarget.position());
    // Screen points count y up from the bottom and the GUI counts down from the top: at height
    // 1080, 300 becomes 780.
    drawCentred(NavTexture[static_cast<std::size_t>(type)].get(), s.x,
                static_cast<float>(Screen::height()) - s.y);
}

void ModernIndicatorCorvane::onGui() {
    if (!Show) return;
    gui::setColor(Color::green());
    if (Mode != NavMode::Cockpit) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float cx = static_cast<float>(Screen::width() / 2);
    const float cy = static_cast<float>(Screen::height() / 2);
    drawCentred(Crosshair_in.get(), w / 2 + CrosshairOffset.x, h / 2 + CrosshairOffset.y);
    DrawNavEnemy();
    {
        // Limits the rotation to this block, so the horizon and ladder roll with the plane while
        // the speed label below stays upright.
        GuiMatrixScope saved;
        gui::rotateAroundPivot(transform().eulerAngles().z, Vector2(cx, cy));
        drawCentred(HlineTexture.get(), cx, cy);
        if (const Texture* ladder = HlineStepTexture.get()) {
            const float lw = static_cast<float>(ladder->width());
            const float a = transform().position().y;
            // The 400 pixels show 5 repeats of the texture, 80 pixels apiece. Altitude shifts the
            // start by 0.01 per unit, so a climb of 100 units scrolls by one full repeat.
            gui::drawTextureWithTexCoords(Rect(cx - lw / 2, cy - 200, lw, 400), ladder,
                                          Rect(1, a * 0.01f, 1, 5));
        }
    }
    // A plane without a Rigidbody reads 0.
    float speed = 0;
    if (auto* body = getComponent<Rigidbody>()) speed = body->velocity().magnitude();
    gui::label(Rect(cx - 170, cy - 150, 400, 30), fmt::format("{}", speed));
}

REGISTER_COMPONENT(IndicatorCorvane);
REGISTER_COMPONENT(ModernIndicatorCorvane);
