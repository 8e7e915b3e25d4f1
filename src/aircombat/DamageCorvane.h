#pragma once
// A projectile's hit: set off by a collision, a fuse or its mover, it leaves its impact effect,
// deals a direct hit or a blast, lets its smoke trail linger, and is gone. Hits on the player
// cost the shared health; hits on planes and targets cost them Damage hit points (less the
// further from a blast's centre).
#include "aircombat/DamageBaseCorvane.h"
#include "aircombat/DamageManagerCorvane.h"

class DamageCorvane : public DamageBaseCorvane {
public:
    bool Explosive = false;
    float ExplosionRadius = 20;
    float ExplosionForce = 1000;
    bool HitedActive = true;
    float TimeActive = 0;
    bool RandomTimeActive = false;
    float timetemp = 0;
    Ref<SceneObject> DestroyAfterObject;
    float DestryAfterDuration = 10;
    Ref<DamageManagerCorvane> status;
    // Hit points a direct hit takes from a plane or target; a blast takes up to this much.
    int Damage = 10;

    template <class V>
    void describe(V& v) {
        DamageBaseCorvane::describe(v);
        v("Explosive", Explosive);
        v("ExplosionRadius", ExplosionRadius);
        v("ExplosionForce", ExplosionForce);
        v("HitedActive", HitedActive);
        v("TimeActive", TimeActive);
        v("RandomTimeActive", RandomTimeActive);
        v("timetemp", timetemp);
        v("DestroyAfterObject", DestroyAfterObject);
        v("DestryAfterDuration", DestryAfterDuration);
        v("status", status);
        v("Damage", Damage);
    }

    void Active();
    // The direct hit on one object; share scales the hit points taken (a blast's falloff).
    void BulletCollision(SceneObject& hit, float share = 1);

protected:
    void onStart() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    bool counts(const SceneObject& victim) const;
};
