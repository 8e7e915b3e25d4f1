#include "vehicles/HeliFuel.h"

#include "combat/DestroyByTag.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

#include <algorithm>

namespace {
void addFuel(float amount) {
    Global::heliFuel = std::min(100.0f, Global::heliFuel + amount);
}
}  // namespace

void HeliFuel::HeliFuelFound() {
    addFuel(10);
}

void HeliFuel::HeliFuelParachuteFound() {
    addFuel(85);
}

void HeliFuel::onEnable() {
    waterToken_ =
        DestroyByTag::OnDestroyed.subscribe([this](std::string param) { OnWater(param); });
}

void HeliFuel::onDisable() {
    DestroyByTag::OnDestroyed.unsubscribe(waterToken_);
}

void HeliFuel::OnWater(const std::string& param) {
    if (param != "HeliFuel") return;
    // The event names no canister, so each one checks that the contact was its own; otherwise
    // one canister landing would leave every other one hanging in the air.
    if (!touchesDestroyingTag()) return;
    if (Rigidbody* rb = getComponent<Rigidbody>()) destroy(*rb);
}

// Whether one of this canister's colliders is against something its destroy-by-tag component
// reacts to. A canister without that component cannot tell, and takes every notice as its own.
bool HeliFuel::touchesDestroyingTag() const {
    const DestroyByTag* dbt = getComponent<DestroyByTag>();
    if (!dbt) return true;
    constexpr float kContactSlack = 0.1f;
    for (const Collider* own : gameObject().getComponentsInChildren<Collider>()) {
        const Bounds b = own->bounds();
        const float radius = b.extents.magnitude() + kContactSlack;
        for (Collider* other : Physics::overlapSphere(b.center, radius)) {
            if (other->transform().isChildOf(transform())) continue;
            if (dbt->isDestroyTag(other->tag())) return true;
        }
    }
    return false;
}

void HeliFuel::onTriggerEnter(Collider& other) {
    if (other.tag() != playerTag || gameObject().destroyPending()) return;
    HeliFuelFound();
    destroy(gameObject());
}

REGISTER_COMPONENT(HeliFuel);
