/*
 * Plays a clip at a point, then adjusts the object made for it, doing nothing further when no
 * object comes back.
 */
#include "enemies/WalkerSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

void playAnimalHit(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
    SceneObject* holder = AudioSource::playClipAtPoint(clip, position, volume).get();
    if (!holder) return;
    holder->setName("Animal Hit");
    if (auto* source = holder->getComponent<AudioSource>()) source->minDistance = 150;
}
