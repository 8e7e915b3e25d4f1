#pragma once
// Flies a missile along its nose with jitter, turns it onto its target, drops a target that
// leaves its forward cone, searches for one itself (seekers) and sets off its warhead half a
// second before its life ends.
#include "aircombat/WeaponBaseCorvane.h"

class MoverMissileCorvane : public WeaponBaseCorvane {
public:
    float Damping = 3;
    float Speed = 80;
    float SpeedMax = 80;
    float SpeedMult = 1;
    Vector3 Noise{20, 20, 20};
    float TargetLockDirection = 0.5f;
    int DistanceLock = 70;
    int DurationLock = 40;
    bool Seeker = false;
    float LifeTime = 5;
    bool locked = false;
    int timetorock = 0;
    float timeCount = 0;

    template <class V>
    void describe(V& v) {
        WeaponBaseCorvane::describe(v);
        v("Damping", Damping);
        v("Speed", Speed);
        v("SpeedMax", SpeedMax);
        v("SpeedMult", SpeedMult);
        v("Noise", Noise);
        v("TargetLockDirection", TargetLockDirection);
        v("DistanceLock", DistanceLock);
        v("DurationLock", DurationLock);
        v("Seeker", Seeker);
        v("LifeTime", LifeTime);
        v("locked", locked);
        v("timetorock", timetorock);
        v("timeCount", timeCount);
    }

protected:
    void onStart() override;
    void fixedUpdate() override;
    void update() override;

private:
    float cosineTo(const SceneObject& object) const;
};
