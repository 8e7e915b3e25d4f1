#pragma once
// Pushes a bullet along its forward harder every frame, and removes it after its lifetime.
#include "platform/core/Behaviour.h"

class MoverBullet : public Behaviour {
public:
    int Lifetime = 0;
    bool Projectile = false;
    int Speed = 80;
    int SpeedMax = 80;
    float SpeedMult = 1;

    template <class V>
    void describe(V& v) {
        v("Lifetime", Lifetime);
        v("Projectile", Projectile);
        v("Speed", Speed);
        v("SpeedMax", SpeedMax);
        v("SpeedMult", SpeedMult);
    }

protected:
    void onStart() override;
    void update() override;
};
