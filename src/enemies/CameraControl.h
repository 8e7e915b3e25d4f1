#pragma once
// Tap-to-move orders: releasing a tap or click over a floor collider sends one actor there.
#include "enemies/Actor.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>

class CameraControl : public Behaviour {
public:
    RaycastHit hit;
    bool leftClickFlag = true;
    Ref<SceneObject> actor;
    std::string floorTag;
    Ref<Actor> actorScript;

    template <class V>
    void describe(V& v) {
        v("leftClickFlag", leftClickFlag);
        v("actor", actor);
        v("floorTag", floorTag);
        v("actorScript", actorScript);
    }

protected:
    void onStart() override;
    void update() override;

private:
    // Where the pointer was while held: a lifted finger no longer has a position.
    Vector2 pointer_;
};
