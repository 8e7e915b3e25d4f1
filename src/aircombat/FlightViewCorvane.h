#pragma once
// The chase camera: flies after its plane, looking a little ahead of the nose from behind and
// above. It also cycles through a list of cameras (its own, cockpit ones), one camera and one
// audio listener on at a time, and comes back on by itself once the mission is over.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <vector>

class FlightViewCorvane : public Behaviour {
public:
    Ref<SceneObject> Target;
    std::vector<Ref<SceneObject>> Cameras;
    float FollowSpeedMult = 0.5f;
    float TurnSpeedMult = 5;
    int indexCamera = 0;
    Vector3 Offset{10, 0.5f, 10};
    Vector3 positionTargetUp;

    template <class V>
    void describe(V& v) {
        v("Target", Target);
        v("Cameras", Cameras);
        v("FollowSpeedMult", FollowSpeedMult);
        v("TurnSpeedMult", TurnSpeedMult);
        v("indexCamera", indexCamera);
        v("Offset", Offset);
        v("positionTargetUp", positionTargetUp);
    }

    void SwitchCameras();
    void AddCamera(SceneObject& cam);

protected:
    void onCreate() override;
    void onStart() override;
    void fixedUpdate() override;
    void update() override;
};

// Cockpit sway: a camera on a plane dips with its climbs and dives, leans into its turns and
// wobbles faster the faster it flies.
class CameraSwayCorvane : public Behaviour {
public:
    float SwaySensitivity = 10;
    float parentMagnitude = 0;
    Vector3 positionTemp;
    Quaternion rotationTemp;
    Vector3 parentPositionMagnitude;
    Vector3 parentPositionTemp;
    Vector3 parentRotationMagnitude;
    Quaternion parentRotationTemp;

    template <class V>
    void describe(V& v) {
        v("SwaySensitivity", SwaySensitivity);
        v("parentMagnitude", parentMagnitude);
        v("positionTemp", positionTemp);
        v("rotationTemp", rotationTemp);
        v("parentPositionMagnitude", parentPositionMagnitude);
        v("parentPositionTemp", parentPositionTemp);
        v("parentRotationMagnitude", parentRotationMagnitude);
        v("parentRotationTemp", parentRotationTemp);
    }

protected:
    void onCreate() override;
    void fixedUpdate() override;
};
