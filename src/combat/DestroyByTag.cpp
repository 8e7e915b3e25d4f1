/*
 * Sends trigger and collision contacts alike into onCollider, which chooses by tag between
 * destroying destroyObject and setting the player's health to zero. OnDestroyed is shared by all
 * instances, so listeners tell them apart by delegateParam.
 */
#include "combat/DestroyByTag.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "state/Global.h"

#include <algorithm>

namespace {

// A mesh's origin may lie away from its middle, so the centre of its bounds is preferred.
Vector3 centreOf(const SceneObject& o) {
    if (auto* r = o.getComponent<MeshRenderer>()) return r->bounds().center;
    return o.transform().position();
}

}  // namespace

void DestroyByTag::onCollider(SceneObject& hitObject) {
    // The destroy tags are tested first: if playerTag is also among them, the object goes and the
    // player's health stays.
    if (isDestroyTag(hitObject.tag())) {
        if (OnDestroyed.subscriberCount() > 0) OnDestroyed.raise(delegateParam);
        if (SceneObject* effect = destroyParticles.get()) {
            const SceneObject* victim = destroyObject.get();
            const Vector3 at = centreOf(victim ? *victim : gameObject());
            destroy(instantiate(*effect, at, Quaternion::identity()), destroyParticlesAfterTime);
        }
        if (SceneObject* victim = destroyObject.get()) destroy(*victim, destroyObjectAfterTime);
    } else if (destroyPlayerIfHited && hitObject.tag() == playerTag) {
        Global::playerHealth = 0;
    }
}

bool DestroyByTag::isDestroyTag(const std::string& targetTag) const {
    return std::find(destroyObjectByTag.begin(), destroyObjectByTag.end(), targetTag) !=
           destroyObjectByTag.end();
}

void DestroyByTag::onTriggerEnter(Collider& other) {
    onCollider(other.gameObject());
}

void DestroyByTag::onCollisionEnter(const Collision& collision) {
    onCollider(collision.gameObject());
}

REGISTER_COMPONENT(DestroyByTag);
