#pragma once
// Base of the player's bullets. For now only its class-wide notice for shot pickups; the ray
// casting and damage grow here.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

#include <string>

class ActionBullet : public Behaviour {
public:
    // Raised for each collider with an ignored tag a bullet's ray passes: its object and tag.
    static inline Event<SceneObject*, std::string> OnHited;
};
