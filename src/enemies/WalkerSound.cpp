#include "enemies/WalkerSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

void playAnimalHit(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
    if (!clip) return;
    SceneObject& holder = SceneManager::activeScene().createObject("Animal Hit");
    holder.transform().setPosition(position);
    auto& source = holder.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.setClip(clip);
    source.volume = volume;
    source.minDistance = 150;
    source.play();
    destroy(holder, clip->length());
}
