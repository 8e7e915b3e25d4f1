#pragma once
// The training guns' rounds: each frame a ray along the stretch just travelled; what it meets is
// told to ApplyDamage, an optional impact effect (a blast) appears, and the round is gone.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class ProjectileDamage : public Behaviour {
public:
    float Damage = 25;
    Ref<SceneObject> ImpactEffect;
    float SplashRadius =
        0;  // grenades: everything this near the impact is hurt too, less farther off

    template <class V>
    void describe(V& v) {
        v("Damage", Damage);
        v("ImpactEffect", ImpactEffect);
        v("SplashRadius", SplashRadius);
    }

protected:
    void onStart() override;
    void update() override;

private:
    void Splash(Vector3 centre, const SceneObject* struck);

    Vector3 last_;
};
