/*
 * Turns the ShowObject group on and then the DestoryObject group off, so an object in both ends up
 * hidden.
 */
#include "enemies/ObjectController.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"

void ObjectController::WaponShop() {
    for (const auto& o : ShowObject)
        if (o) o->setActive(true);
    for (const auto& o : DestoryObject)
        if (o) o->setActive(false);
}

REGISTER_COMPONENT(ObjectController);
REGISTER_MESSAGE(ObjectController, WaponShop);
