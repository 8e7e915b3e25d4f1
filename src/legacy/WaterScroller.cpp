#include "legacy/WaterScroller.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void WaterScroller::update() {
    auto* renderer = getComponent<MeshRenderer>();
    // Every shading back end here draws this material, so the depth flag is always asked for.
    if (Camera* cam = Camera::main()) cam->depthTexture = true;
    if (!renderer || !renderer->material) return;
    const float t = Time::time();
    renderer->material->textureOffset = {t * scrollSpeed / 10, t * scrollSpeed};
}

REGISTER_COMPONENT(WaterScroller);
