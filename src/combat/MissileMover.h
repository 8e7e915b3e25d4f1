#pragma once
// Flies a guided missile: homes on its target while it stays ahead, searches for the nearest
// tagged object when it is a seeker, and detonates its warhead just before its time runs out.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <string>

class MissileMover : public Behaviour {
public:
    Ref<SceneObject> target;  // handed over by the launching gun's lock
    std::string targettag = "Enemy";
    float damping = 3;
    int Speed = 80;  // per frame time, so content tunes it for the frame rate
    float SpeedMax = 80;
    int SpeedMult = 1;
    Vector3 Noise{20, 20, 20};
    bool locked = false;
    int distanceLock = 70;
    int DurationLock = 40;  // frames
    int timetorock = 0;     // frames
    bool Seeker = false;
    float LifeTime = 5;
    float timeCount = 0;
    float targetlockdirection = 0.5f;

    template <class V>
    void describe(V& v) {
        v("target", target);
        v("targettag", targettag);
        v("damping", damping);
        v("Speed", Speed);
        v("SpeedMax", SpeedMax);
        v("SpeedMult", SpeedMult);
        v("Noise", Noise);
        v("locked", locked);
        v("distanceLock", distanceLock);
        v("DurationLock", DurationLock);
        v("timetorock", timetorock);
        v("Seeker", Seeker);
        v("LifeTime", LifeTime);
        v("timeCount", timeCount);
        v("targetlockdirection", targetlockdirection);
    }

protected:
    void onStart() override;
    void update() override;

private:
    void search();
    void track(SceneObject& aim);
};
