#pragma once
// A view of the scene. Screen points are pixels from the bottom-left of the screen with z the
// distance in front of the camera; viewport points are the same in [0, 1] across the camera's
// own rect. Cameras draw in ascending depth; a disabled camera draws nothing.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderView.h"

#include <cstdint>
#include <vector>

class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Rect rect{0, 0, 1, 1};  // normalised viewport on the screen
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    std::uint32_t cullingMask = Layers::kAll;
    bool depthTexture = false;  // recorded for scripts that ask for one; nothing reads it

    template <class V>
    void describe(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
        v("rect", rect);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("cullingMask", cullingMask);
    }

    // The camera's rect in screen pixels.
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 worldToScreenPoint(Vector3 world) const;
    // screen.z is the distance in front of the camera.
    Vector3 screenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(Vector3 screen) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Ray viewportPointToRay(Vector3 viewport) const;

    // The first enabled camera on an object tagged "MainCamera" in the active scene, or null.
    static Camera* main();
    // The camera drawing right now; null outside drawing.
    static Camera* current();
    // Enabled cameras of the active scene, in the order they were enabled.
    static std::vector<Camera*> allCameras();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    static void setCurrent(Camera* camera);
};
