/*
 * Holds the player's levels in the engine context, clamped to 0..1 when set, and sorts clips into
 * groups by how their names begin. gainFor leaves out the master level, which AudioWorld applies
 * through the listener.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineContext.h"
#include "platform/math/Mathf.h"

namespace {
struct MixerState {
    float master = 1;
    float music = 1;
    float effects = 1;
};
MixerState& st() {
    return EngineContext::current().get<MixerState>();
}
}  // namespace

namespace Mixer {
Group groupOf(std::string_view name) {
    // Case and underscore both count: music_menu is Music, while musicbox or Music_menu falls to
    // Effects.
    return name.starts_with("music_") || name.starts_with("ambience_") ? Group::Music
                                                                       : Group::Effects;
}
Group groupOf(const AudioClip* clip) {
    return clip ? groupOf(clip->name()) : Group::Effects;
}

void setMaster(float v) {
    st().master = Mathf::clamp01(v);
}
float master() {
    return st().master;
}
void setVolume(Group g, float v) {
    (g == Group::Music ? st().music : st().effects) = Mathf::clamp01(v);
}
float volume(Group g) {
    return g == Group::Music ? st().music : st().effects;
}
float gainFor(const AudioClip* clip) {
    return volume(groupOf(clip));
}
void reset() {
    st() = MixerState{};
}
}  // namespace Mixer
