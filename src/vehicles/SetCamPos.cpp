#include "vehicles/SetCamPos.h"

#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Water.h"

void SetCamPos::onStart() {
    if (!waterBody) waterBody = SceneObject::find("WaterBody");
}
CONTENT_LOOKUP(SetCamPos, "WaterBody", Water);

void SetCamPos::update() {
    SceneObject* water = waterBody.get();
    if (!water) return;
    // The water draws with its own material; a plain mesh stands in where there is no Water.
    Material* material = nullptr;
    if (Water* w = water->getComponent<Water>())
        material = w->material.get();
    else if (MeshRenderer* r = water->getComponent<MeshRenderer>())
        material = r->material.get();
    if (material) material->setVector("_CamPos", Vector4{transform().position(), 0});
}

REGISTER_COMPONENT(SetCamPos);
