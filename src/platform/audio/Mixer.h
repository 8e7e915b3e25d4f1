#pragma once
// The player's volume settings: one master level over everything, and a level per group. A
// clip named music_... or ambience_... belongs to the music group (the score, the menu theme,
// the ambient loops); every other clip is an effect. The game's own switches (the sound
// button, the pause screen's mute) keep working on AudioListener::volume underneath these.
#include <string_view>

class AudioClip;

namespace Mixer {
enum class Group { Effects, Music };

Group groupOf(std::string_view clipName);
Group groupOf(const AudioClip* clip);

// 0..1; values outside are clamped.
void setMaster(float volume);
float master();
void setVolume(Group group, float volume);
float volume(Group group);
// What a voice of the clip is scaled by: its group's level (the master goes on the listener).
float gainFor(const AudioClip* clip);
// Back to full volume everywhere.
void reset();
}  // namespace Mixer
