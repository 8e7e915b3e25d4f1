/*
 * Marks the mission won on the first entry of a collider tagged targetTag, then plays one randomly
 * drawn clip if it can.
 */
#include "vehicles/EndPoint.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "state/Global.h"

void EndPoint::onTriggerEnter(Collider& other) {
    if (other.tag() != targetTag || Global::isSuccess) return;
    Global::isSuccess = true;
    // The win is recorded by now, so an empty list skips only the sound.
    if (soundOnGameEnd.empty()) return;
    if (auto* source = getComponent<AudioSource>()) {
        source->stop();
        source->setClip(soundOnGameEnd[Random::range(0, static_cast<int>(soundOnGameEnd.size()))]);
        source->play();
    }
}

REGISTER_COMPONENT(EndPoint);
