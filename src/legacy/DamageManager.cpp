#include "legacy/DamageManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Scene.h"

void DamageManager::ApplyDamage(float damage) {
    AudioSource::playRandomClipAtPoint(hitsound, transform().position());
    // Towards zero: 100 hit by 99.5 keeps 0 and dies.
    HP = static_cast<int>(static_cast<float>(HP) - damage);
    if (HP <= 0) Dead();
}

void DamageManager::Dead() {
    if (effect) scene().instantiate(*effect, transform().position(), transform().rotation());
    scene().destroy(gameObject());
}

REGISTER_COMPONENT(DamageManager);
// Projectiles reach it by name, whatever launcher fired them.
REGISTER_MESSAGE(DamageManager, ApplyDamage);
