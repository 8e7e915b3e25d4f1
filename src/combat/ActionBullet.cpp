/*
 * Passes an object and its tag to OnHited's subscribers.
 */
#include "combat/ActionBullet.h"

void ActionBullet::BulletHited(SceneObject* obj, const std::string& tag) {
    if (OnHited.subscriberCount() > 0) OnHited.raise(obj, tag);
}
