#pragma once
// The training guns' rounds: each frame a ray along the stretch just travelled; what it meets is
// told to ApplyDamage, an optional impact effect (a blast) appears, and the round is gone.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class ProjectileDamage : public Behaviour {
public:
    float Damage = 25;
    Ref<SceneObject> ImpactEffect;

    template <class V>
    void describe(V& v) {
        v("Damage", Damage);
        v("ImpactEffect", ImpactEffect);
    }

protected:
    void onStart() override;
    void update() override;

private:
    Vector3 last_;
};
