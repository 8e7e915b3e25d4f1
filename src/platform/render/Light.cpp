/*
 * Keeps a light listed in its scene's RenderWorld while enabled, and asks the active scene's world
 * for the sun, giving null without an engine or world.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

void Light::onEnable() {
    scene().service<RenderWorld>().add(*this);
}
void Light::onDisable() {
    if (auto* w = scene().findService<RenderWorld>()) w->remove(*this);
}

Light* Light::sun() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    RenderWorld* w = e->activeScene().findService<RenderWorld>();
    return w ? w->sun() : nullptr;
}

REGISTER_COMPONENT(Light);
