#pragma once
// Hit points of a plane or target of the air-combat module: hit sounds, fire below half health,
// and at zero the wreck, the death hooks and the end of the object.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <vector>

class DamageManagerCorvane : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> HitSound;
    Ref<SceneObject> Effect;
    int HP = 100;
    int HPmax = 0;
    Ref<SceneObject> OnFireParticle;

    template <class V>
    void describe(V& v) {
        v("HitSound", HitSound);
        v("Effect", Effect);
        v("HP", HP);
        v("HPmax", HPmax);
        v("OnFireParticle", OnFireParticle);
    }

    void ApplyDamage(int damage, SceneObject* killer);
    void ApplyDamage(int damage, SceneObject* killer, bool isDestroyedByBullet);

protected:
    void onStart() override;

private:
    void Dead(SceneObject* killer);
};
