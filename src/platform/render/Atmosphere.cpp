/*
 * Copies settings once on enable; later edits need another enable.
 */
#include "platform/render/Atmosphere.h"

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"

void Atmosphere::onEnable() {
    RenderSettings::of(scene()) = settings;
}

REGISTER_COMPONENT(Atmosphere);
