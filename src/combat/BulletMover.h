#pragma once
// Pushes an enemy bullet forward, faster each frame up to a ceiling, and ends it after its
// lifetime.
#include "platform/core/Behaviour.h"

#include <memory>
#include <vector>

class AudioClip;

class BulletMover : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    int Lifetime = 0;
    bool Projectile = false;
    float Speed = 80;
    float SpeedMax = 80;
    float SpeedMult = 1;

    template <class V>
    void describe(V& v) {
        v("Sounds", Sounds);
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
