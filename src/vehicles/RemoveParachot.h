#pragma once
// Cuts a supply crate's parachute away once the crate is down; the crate itself stays.
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

class RemoveParachot : public Behaviour {
public:
    Ref<SceneObject> parachot;
    std::vector<std::string> terrainTag;
    float distanceFromGround = 0.4f;
    Ref<RemoveParachot> removeParachot;
    float distToGround = 0;

    template <class V>
    void describe(V& v) {
        v("parachot", parachot);
        v("terrainTag", terrainTag);
        v("distanceFromGround", distanceFromGround);
        v("removeParachot", removeParachot);
        v("distToGround", distToGround);
    }

    // Something tagged as ground lies just below the crate, along its own down axis.
    bool IsGrounded();

protected:
    void onStart() override;
    void update() override;
};
