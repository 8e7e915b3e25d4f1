/*
 * Adds 10 to the shared health, capped at 100, when a playerTag collider enters, then removes the
 * kit.
 */
#include "vehicles/MedicalKit.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "state/Global.h"

#include <algorithm>

void MedicalKit::MedicalKitFound() {
    const float before = Global::playerHealth;
    Global::playerHealth = std::min(100.0f, Global::playerHealth + 10);
    Log::info("medical kit: health {:.1f} -> {:.1f}", before, Global::playerHealth);
}

void MedicalKit::onTriggerEnter(Collider& other) {
    // A kit already waiting to be destroyed is ignored, so a second contact cannot heal twice.
    if (other.tag() != playerTag || gameObject().destroyPending()) return;
    MedicalKitFound();
    destroy(gameObject());
}

REGISTER_COMPONENT(MedicalKit);
