/*
 * Makes AS_Bullet_RL known to the component system; defines no behaviour here.
 */
#include "combat/AS_Bullet_RL.h"

#include "platform/core/ComponentType.h"

REGISTER_COMPONENT(AS_Bullet_RL);
