/*
 * Picks one clip by a random index and plays it at the given position; an empty list or slot stays
 * silent.
 */
#include "legacy/LegacySounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

void playRandomClipAt(const std::vector<std::shared_ptr<AudioClip>>& clips, Vector3 position) {
    if (clips.empty()) return;
    const auto i = static_cast<std::size_t>(Random::range(0, static_cast<int>(clips.size())));
    if (clips[i]) AudioSource::playClipAtPoint(clips[i], position);
}
