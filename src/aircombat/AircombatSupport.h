#pragma once
// Small helpers the air-combat components share: the damage every module projectile or crash
// deals to a plane or target, and the death hooks.
#include "platform/math/Vector3.h"

#include <string>

class SceneObject;

namespace aircombat {

// Hurts what the collider's object belongs to: its DamageManagerCorvane (hit points), or
// failing that its Status. When that takes its health to zero, the object's death hooks run
// once with the killer. Returns true when something took the damage.
bool hurt(SceneObject& hit, int damage, SceneObject* killer, const std::string& cause,
          Vector3 where);

// The object whose hit points a hit on this one costs (itself or an ancestor), or null.
SceneObject* healthHolder(SceneObject& hit);

// Runs every FlightOnDeadCorvane hook on the object.
void runDeathHooks(SceneObject& dead, SceneObject* killer);

}  // namespace aircombat
