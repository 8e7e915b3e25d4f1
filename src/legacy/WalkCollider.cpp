/*
 * On entering a collider tagged "water", spawns the splash 0.6 below the walker's origin, turned
 * as the walker is, and books its removal so that splashes don't pile up.
 */
#include "legacy/WalkCollider.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kSplashDepth = 0.6f;
constexpr float kSplashLife = 1.5f;
}  // namespace

void WalkCollider::onTriggerEnter(Collider& other) {
    if (!other.compareTag("water") || !waterWalkParticles) return;
    const Transform& t = transform();
    SceneObject& splash = scene().instantiate(
        *waterWalkParticles, t.position() - Vector3{0, kSplashDepth, 0}, t.rotation());
    scene().destroy(splash, kSplashLife);
}

REGISTER_COMPONENT(WalkCollider);
