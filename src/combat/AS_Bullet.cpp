/*
 * Makes AS_Bullet known to the component system; defines no behaviour here.
 */
#include "combat/AS_Bullet.h"

#include "platform/core/ComponentType.h"

REGISTER_COMPONENT(AS_Bullet);
