/*
 * Turns a camera's transform, field of view, clip planes and rect into matrices, and converts
 * points between world, viewport and screen space. Viewport x and y run from 0 to 1 across the
 * camera's rect and z is the depth along its forward axis; the screen conversions scale by
 * pixelRect() and go through the viewport ones. Enabling a camera adds it to its scene's
 * RenderWorld, whose list main() and allCameras() search.
 */
#include "platform/render/Camera.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"

#include <cmath>

namespace {
struct CurrentCamera {
    Camera* camera = nullptr;
};
// Returned by reference so that setCurrent() and onDisable() can write the slot held by the
// current EngineContext.
Camera*& currentCamera() {
    return EngineContext::current().get<CurrentCamera>().camera;
}

RenderWorld* activeWorld() {
    Engine* e = Engine::current();
    return e ? e->activeScene().findService<RenderWorld>() : nullptr;
}
}  // namespace

Camera* Camera::current() {
    return currentCamera();
}
void Camera::setCurrent(Camera* camera) {
    currentCamera() = camera;
}

void Camera::onEnable() {
    scene().service<RenderWorld>().add(*this);
}
void Camera::onDisable() {
    if (auto* w = scene().findService<RenderWorld>()) w->remove(*this);
    // Without this the slot would still name a camera that is disabled or about to be destroyed.
    if (currentCamera() == this) currentCamera() = nullptr;
}

Rect Camera::pixelRect() const {
    const float w = screenWidth(), h = screenHeight();
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// A half-width rect on a 1920x1080 screen gives 960 / 1080, about 0.89; a rect without height
// gives 1 rather than a division by zero.
float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// Each row dots a point with one camera axis, relative to the eye. The third row is plus forward,
// so points ahead get positive z. Scale is left out.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Quaternion q = transform().rotation();
    const Vector3 eye = transform().position();
    const Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
    Matrix4x4 v = Matrix4x4::identity();
    v.setRow(0, Vector4(r, -Vector3::dot(r, eye)));
    v.setRow(1, Vector4(u, -Vector3::dot(u, eye)));
    v.setRow(2, Vector4(f, -Vector3::dot(f, eye)));
    return v;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Quaternion inv = Quaternion::inverse(transform().rotation());
    const Vector3 c = inv * (world - transform().position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Keeps the divisions finite for a point in the camera's own plane. The returned z is the
    // unclamped depth, negative behind the camera, where x and y come out mirrored.
    const float z = std::fabs(c.z) > 1e-12f ? c.z : 1e-12f;
    const float nx = c.x / (z * tanHalf * aspect());
    const float ny = c.y / (z * tanHalf);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, c.z};
}

// With a 90 degree field of view and aspect 1, viewport x 0.75 at depth 2 lies 1 unit to the
// right.
Vector3 Camera::viewportToWorldPoint(Vector3 vp) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 c{(vp.x * 2 - 1) * tanHalf * aspect() * vp.z, (vp.y * 2 - 1) * tanHalf * vp.z,
                    vp.z};
    return transform().position() + transform().rotation() * c;
}

// Starts on the near plane, not at the eye, and ignores vp.z.
Ray Camera::viewportPointToRay(Vector3 vp) const {
    const Vector3 origin = viewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    return Ray(origin, origin - transform().position());
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Vector3 v = worldToViewportPoint(world);
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    const Rect p = pixelRect();
    // An empty rect maps to the viewport's centre.
    const float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    const float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return viewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::screenPointToRay(Vector3 screen) const {
    const Rect p = pixelRect();
    const float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    const float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return viewportPointToRay({vx, vy, 0});
}

Camera* Camera::main() {
    RenderWorld* w = activeWorld();
    if (!w) return nullptr;
    // With several matches, the first in the RenderWorld's list wins.
    for (Camera* c : w->cameras()) {
        if (c->compareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (RenderWorld* w = activeWorld()) {
        for (Camera* c : w->cameras()) {
            if (c->isActiveAndEnabled()) out.push_back(c);
        }
    }
    return out;
}

REGISTER_COMPONENT(Camera);
