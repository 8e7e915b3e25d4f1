#pragma once
// Per-scene sound system: once per frame it pushes the listener's pose and every source's gain,
// pitch and position to the device, moves the device's clock on, and removes the temporary
// objects of finished clips played at a point.
#include "platform/audio/AudioDevice.h"
#include "platform/core/Scene.h"

#include <vector>

class AudioSource;
class AudioListener;

class AudioWorld : public SceneService {
public:
    explicit AudioWorld(Scene& scene) : SceneService(scene) {}

    void endOfFrame() override;

    // The listener that is heard: the first enabled one, or null.
    AudioListener* activeListener() const;
    // What a voice of source should sound like now (volumeScale is a one-shot's own scale).
    VoiceParams voiceParams(const AudioSource& source, float volumeScale) const;
    // Gain of a 3D sound at distance: full inside minDistance, then minDistance / distance,
    // no quieter than it is at maxDistance.
    static float distanceGain(float distance, float minDistance, float maxDistance);

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource& s) { sources_.push_back(&s); }
    void remove(AudioSource& s) { std::erase(sources_, &s); }
    void add(AudioListener& l) { listeners_.push_back(&l); }
    void remove(AudioListener& l) { std::erase(listeners_, &l); }

    std::vector<AudioSource*> sources_;      // enabled ones, in enable order
    std::vector<AudioListener*> listeners_;  // enabled ones, in enable order
};
