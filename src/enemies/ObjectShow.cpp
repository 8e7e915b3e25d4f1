/*
 * Activates its objects when a collider tagged playerTag enters; null entries are skipped, and
 * nothing here hides them again.
 */
#include "enemies/ObjectShow.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void ObjectShow::onTriggerEnter(Collider& other) {
    Log::info("{}", other.tag());
    if (other.tag() == playerTag) ShowObject();
}

void ObjectShow::ShowObject() {
    for (const auto& o : objects)
        if (o) o->setActive(true);
}

REGISTER_COMPONENT(ObjectShow);
