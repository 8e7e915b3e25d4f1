#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Mathf.h"

namespace {
float gMaster = 1;
float gMusic = 1;
float gEffects = 1;
}  // namespace

namespace Mixer {
Group groupOf(std::string_view name) {
    return name.starts_with("music_") || name.starts_with("ambience_") ? Group::Music
                                                                       : Group::Effects;
}
Group groupOf(const AudioClip* clip) {
    return clip ? groupOf(clip->name()) : Group::Effects;
}

void setMaster(float v) {
    gMaster = Mathf::clamp01(v);
}
float master() {
    return gMaster;
}
void setVolume(Group g, float v) {
    (g == Group::Music ? gMusic : gEffects) = Mathf::clamp01(v);
}
float volume(Group g) {
    return g == Group::Music ? gMusic : gEffects;
}
float gainFor(const AudioClip* clip) {
    return volume(groupOf(clip));
}
void reset() {
    gMaster = gMusic = gEffects = 1;
}
}  // namespace Mixer
