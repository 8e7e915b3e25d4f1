/*
 * Plays a random sound, then spawns Num copies of a piece around its own position, giving each a
 * lifetime, a random size and a random push. Without a piece only the sound plays.
 */
#include "legacy/ExplosionObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

void ExplosionObject::onStart() {
    const Vector3 origin = transform().position();
    AudioSource::playRandomClipAtPoint(Sounds, origin);
    if (!Objcet) return;
    for (int n = 0; n < Num; ++n) {
        // The integer upper bound is exclusive, so after the division x and z run from -1.0 to 0.9
        // and y from -1.0 to 1.9, leaning upwards.
        const int i = Random::range(-10, 10);
        const int j = Random::range(-10, 20);
        const int k = Random::range(-10, 10);
        const Vector3 offset{i / 10.0f, j / 10.0f, k / 10.0f};
        SceneObject& piece = scene().instantiate(*Objcet, origin + offset, transform().rotation());
        scene().destroy(piece, LifeTimeObject);
        // Zero or less keeps the piece's own size; 20 gives whole factors from 1 to 19.
        if (Scale > 0) {
            const auto s = static_cast<float>(Random::range(1, Scale));
            piece.transform().setLocalScale({s, s, s});
        }
        // A piece without a rigid body still appears, but gets no push.
        if (auto* body = piece.getComponent<Rigidbody>())
            body->addForce({Random::range(-Force.x, Force.x), Random::range(-Force.y, Force.y),
                            Random::range(-Force.z, Force.z)});
    }
}

REGISTER_COMPONENT(ExplosionObject);
