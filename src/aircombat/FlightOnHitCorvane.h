#pragma once
// Crash damage: a plane that touches scenery loses Damage per contact; the airport never hurts.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

class FlightOnHitCorvane : public Behaviour {
public:
    std::vector<std::string> Tag{"Scene"};
    std::string AirportTag = "Airport";
    int Damage = 100;
    std::vector<std::shared_ptr<AudioClip>> SoundOnHit;

    template <class V>
    void describe(V& v) {
        v("Tag", Tag);
        v("AirportTag", AirportTag);
        v("Damage", Damage);
        v("SoundOnHit", SoundOnHit);
    }

protected:
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void Hit(SceneObject& other);
};
