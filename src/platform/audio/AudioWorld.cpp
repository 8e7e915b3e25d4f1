/*
 * Works out how each voice should sound from its source, the first enabled listener and the pause
 * flags, and drives the device once per frame. endOfFrame sends the listener's pose and the
 * sources' parameters, moves the device's time on, and only then collects finished voices, so one
 * that ends in this step is dropped in the same frame.
 */
#include "platform/audio/AudioWorld.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <algorithm>

float AudioWorld::distanceGain(float distance, float minDistance, float maxDistance) {
    // The floor keeps the divisor above zero. With a range of 1 to 500, distance 4 gives 0.25, and
    // distance 1000 counts as 500 and gives 0.002.
    const float near = std::max(minDistance, 1e-4f);
    const float far = std::max(maxDistance, near);
    const float d = std::clamp(distance, near, far);
    return near / d;
}

AudioListener* AudioWorld::activeListener() const {
    return listeners_.empty() ? nullptr : listeners_.front();
}

VoiceParams AudioWorld::voiceParams(const AudioSource& source, float volumeScale) const {
    VoiceParams p;
    p.pitch = std::max(source.pitch, 0.0f);
    p.loop = source.loop;
    p.paused = source.playback_.paused || AudioListener::pause;
    const float blend = Mathf::clamp01(source.spatialBlend);
    p.positional = blend > 0;
    p.position = source.transform().position();
    float attenuation = 1;
    // The blend mixes full volume with the distance gain: at blend 0.5, a distance gain of 0.25
    // becomes 0.625.
    if (p.positional) {
        const AudioListener* listener = activeListener();
        const Vector3 ears = listener ? listener->transform().position() : Vector3::zero();
        const float d = Vector3::distance(ears, p.position);
        attenuation =
            Mathf::lerp(1.0f, distanceGain(d, source.minDistance, source.maxDistance), blend);
    }
    // The master level is left out because endOfFrame puts it in the listener's gain; adding it
    // here would apply it twice.
    p.gain = source.mute
                 ? 0.0f
                 : Mathf::clamp01(Mathf::clamp01(source.volume) * volumeScale * attenuation);
    return p;
}

void AudioWorld::endOfFrame() {
    AudioDevice& device = Audio::device();
    ListenerPose pose;
    if (const AudioListener* listener = activeListener()) {
        const Transform& t = listener->transform();
        pose.position = t.position();
        pose.forward = t.forward();
        pose.up = t.up();
        // The game's own mute and the player's master level.
        pose.gain = Mathf::clamp01(AudioListener::volume) * Mixer::master();
    } else {
        pose.gain = 0;  // nobody to hear it: silent, but time goes on
    }
    device.setListener(pose);

    for (std::size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->pushParams();
    device.advance(Time::unscaledDeltaTime());
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& s = *sources_[i];
        s.dropFinished();
        if (s.playback_.removeObjectWhenDone && !s.hasVoices() && !s.gameObject().destroyPending())
            scene().destroy(s.gameObject());
    }
}
