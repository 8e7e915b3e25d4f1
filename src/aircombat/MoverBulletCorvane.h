#pragma once
// Flies a bullet straight along its nose, or lets physics fly it and only turns it to face
// where it goes.
#include "aircombat/WeaponBaseCorvane.h"

class MoverBulletCorvane : public WeaponBaseCorvane {
public:
    int Lifetime = 0;
    float Speed = 80;
    float SpeedMax = 80;
    float SpeedMult = 1;

    template <class V>
    void describe(V& v) {
        WeaponBaseCorvane::describe(v);
        v("Lifetime", Lifetime);
        v("Speed", Speed);
        v("SpeedMax", SpeedMax);
        v("SpeedMult", SpeedMult);
    }

protected:
    void onStart() override;
    void fixedUpdate() override;
};
