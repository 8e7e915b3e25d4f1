/*
 * Holds the settings and flight state of an area bullet and forwards its engine callbacks to the
 * shared bullet_flight functions. Most of these take the object itself, so the flight logic lives
 * there and the data here. Active is the exception: it ends the bullet directly, without going
 * through the flight code.
 */
#pragma once
// A player bullet that deals area damage around what its ray meets, with at most one impact
// effect per bullet. Missiles detonate it through Active().
#include "combat/ActionBullet.h"
#include "platform/kits/ActionCamera.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

#include <string>
#include <vector>

class DamageControlar : public ActionBullet {
public:
    // A compile-time constant, so code that is given only the type can branch on the kind.
    static constexpr bullet_flight::Kind kKind = bullet_flight::Kind::Area;

    // Impact effects for colliders of one tag; one is picked at random.
    struct HitedParticle {
        std::string tag;
        std::vector<Ref<SceneObject>> Particles;

        // Lets a visitor that is handed HitedParticles descend into the fields of each entry.
        template <class V>
        void describe(V& v) {
            v("tag", tag);
            v("Particles", Particles);
        }
    };

    // Active draws from this list; when the pick yields nothing, the bullet still goes, just
    // without an effect.
    std::vector<Ref<SceneObject>> DefaultParticles;
    bool isParticleFired = false;
    std::vector<HitedParticle> HitedParticles;
    float ForceShoot = 1500;
    float explosionRadius = 25;
    float explosionPower = 100;
    int LifeTime = 3;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40;
    float FirstRaylength = 20;
    float DetectorLength = 2000;
    // The braces give the starting content, a single tag, not a size.
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    bool hited = false;
    bool hitedaction = false;
    bool firsthited = false;
    bool destroyed = false;
    bool detected = false;
    Ref<ActionCamera> actionPreset;
    float runningLength = 0;
    Vector3 pointShoot;
    Vector3 initialPosition;
    Vector3 initialVelocity;
    std::vector<Ref<Collider>> hittedList;
    float runningmMagnitude = 0;
    Vector3 latestPosition;
    bool isRlHited = false;
    bool isHitedToWater = false;

    template <class V>
    void describe(V& v) {
        // The base fields are visited first; without this call a visitor would miss them.
        ActionBullet::describe(v);
        v("DefaultParticles", DefaultParticles);
        v("isParticleFired", isParticleFired);
        v("HitedParticles", HitedParticles);
        v("ForceShoot", ForceShoot);
        v("explosionRadius", explosionRadius);
        v("explosionPower", explosionPower);
        v("LifeTime", LifeTime);
        v("HitCountMax", HitCountMax);
        v("DestroyWhenHit", DestroyWhenHit);
        v("RunningRaylength", RunningRaylength);
        v("FirstRaylength", FirstRaylength);
        v("DetectorLength", DetectorLength);
        v("IgnoreTag", IgnoreTag);
        v("DestroyerTag", DestroyerTag);
        // Running state is visited along with the settings, by reference, so a visitor can also
        // set its starting values.
        v("hited", hited);
        v("hitedaction", hitedaction);
        v("firsthited", firsthited);
        v("destroyed", destroyed);
        v("detected", detected);
        v("actionPreset", actionPreset);
        v("runningLength", runningLength);
        v("pointShoot", pointShoot);
        v("initialPosition", initialPosition);
        v("initialVelocity", initialVelocity);
        v("hittedList", hittedList);
        v("runningmMagnitude", runningmMagnitude);
        v("latestPosition", latestPosition);
        v("isRlHited", isRlHited);
        v("isHitedToWater", isHitedToWater);
    }

    // Detonates here: one default effect (gone after 3 s) and the bullet goes at once.
    void Active();

    bool RayShoot(bool first) { return bullet_flight::rayShoot(*this, first); }

protected:
    // The bullet_flight:: prefix is needed in these callbacks, as the plain name would find the
    // member itself.
    void onCreate() override { bullet_flight::onCreate(*this); }
    void onStart() override { bullet_flight::onStart(*this); }
    void update() override { bullet_flight::update(*this); }
    void fixedUpdate() override { bullet_flight::fixedUpdate(*this); }
    // Unlike the other callbacks, this one passes no bullet on.
    void onDestroy() override { bullet_flight::onDestroy(); }
};
