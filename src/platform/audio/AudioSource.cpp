/*
 * Turns play, stop and pause calls into device voices held by id: one for the main clip and a list
 * for the one-shots. Enabling a source fetches its scene's AudioWorld, which works out the
 * parameters for each voice started and, at the end of a frame, calls pushParams and then
 * dropFinished. The world pointer doubles as the enabled flag, so no voice starts while it is
 * null. One paused flag covers the main voice and the one-shots together.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioWorld.h"
#include "platform/audio/Mixer.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <utility>

// playback_ is left at its defaults, so two sources never hold the same voice id, and the copy has
// to be enabled itself before it can play.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      clip_(other.clip_) {}

AudioSource::~AudioSource() {
    releaseVoices();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip it already has leaves the voice playing and the start offset as it was.
    if (clip == clip_) return;
    if (playback_.main) {
        Audio::device().release(playback_.main);
        playback_.main = 0;
    }
    clip_ = std::move(clip);
    playback_.startOffset = 0;
    // One-shots still held keep their pause. With no voice left the flag has to go, or a one-shot
    // started later would begin paused.
    if (!hasVoices()) playback_.paused = false;
}

void AudioSource::play() {
    if (!playback_.world) {
        Log::warn("sound: {} not played: its audio source is disabled",
                  clip_ ? clip_->name() : std::string("(no clip)"));
        return;
    }
    AudioDevice& device = Audio::device();
    // Resumes only a main voice that has not reached its end; otherwise the clip starts again
    // below.
    if (playback_.paused && playback_.main && device.playing(playback_.main)) {
        unPause();
        return;
    }
    if (playback_.main) device.release(playback_.main);
    playback_.main = 0;
    playback_.paused = false;
    if (!clip_) return;
    // The offset is used up by one start: after setTime(2) on a stopped source with a longer clip,
    // the first play begins 2 seconds in and the one after it at 0.
    playback_.main = device.play(clip_, playback_.world->voiceParams(*this, mixGain()),
                                 std::exchange(playback_.startOffset, 0.0f));
    pushParams();  // a resumed one-shot must not stay paused under a playing main clip
}

void AudioSource::stop() {
    releaseVoices();
    playback_.paused = false;
    playback_.startOffset = 0;
}

void AudioSource::pause() {
    // With no voice held there is nothing to pause, so a silent source cannot be paused ahead of
    // its next sound.
    if (!hasVoices()) return;
    playback_.paused = true;
    pushParams();
}

void AudioSource::unPause() {
    if (!playback_.paused) return;
    playback_.paused = false;
    pushParams();
}

bool AudioSource::isPlaying() const {
    if (playback_.paused) return false;
    AudioDevice& device = Audio::device();
    if (playback_.main && device.playing(playback_.main)) return true;
    return std::any_of(playback_.oneShots.begin(), playback_.oneShots.end(),
                       [&](const OneShot& s) { return device.playing(s.voice); });
}

float AudioSource::time() const {
    // With no main voice this is the start waiting for the next play, which is 0 after a clip has
    // finished unless setTime has been called since.
    return playback_.main ? Audio::device().time(playback_.main) : playback_.startOffset;
}

void AudioSource::setTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    // Without a clip the length is 0, so the time is stored as 0.
    seconds = std::clamp(seconds, 0.0f, length);
    if (playback_.main) {
        Audio::device().seek(playback_.main, seconds);
    } else {
        playback_.startOffset = seconds;
    }
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!playback_.world) {
        Log::warn("sound: {} not played: its audio source is disabled", clip->name());
        return;
    }
    // There is no upper limit here: at full group level and no distance fade, a scale of 2 lifts a
    // source at volume 0.4 to 0.8, and voiceParams clamps the result to 1.
    volumeScale = std::max(volumeScale, 0.0f);
    // Read before the clip is moved into the device call, and kept with the voice so pushParams
    // can follow later changes of the group's level.
    const Mixer::Group group = Mixer::groupOf(clip.get());
    VoiceParams params = playback_.world->voiceParams(*this, volumeScale * Mixer::volume(group));
    params.loop = false;
    playback_.oneShots.push_back(
        {Audio::device().play(std::move(clip), params, 0), volumeScale, group});
}

void AudioSource::playRandomClipAtPoint(const std::vector<std::shared_ptr<AudioClip>>& clips,
                                        const Vector3& position) {
    // Returns before drawing a random number, so an empty list leaves the game's random sequence
    // where it was.
    if (clips.empty()) return;
    const auto i = static_cast<std::size_t>(Random::range(0, static_cast<int>(clips.size())));
    if (clips[i]) playClipAtPoint(clips[i], position);
}

Ref<SceneObject> AudioSource::playClipAtPoint(std::shared_ptr<AudioClip> clip,
                                              const Vector3& position, float volume) {
    if (!clip) return nullptr;
    SceneObject& object = SceneManager::activeScene().createObject("One shot audio");
    object.transform().setPosition(position);
    // Added before the clip is set, so it cannot start early; a scene mid-load enables it (and
    // plays it, by playOnAwake) when the load ends.
    auto& source = object.addComponent<AudioSource>();
    source.clip_ = std::move(clip);
    source.volume = volume;
    source.spatialBlend = 1;
    source.playback_.removeObjectWhenDone = true;
    if (source.playback_.world) source.play();
    return Ref<SceneObject>(&object);
}

float AudioSource::outputGain() const {
    return playback_.main ? Audio::device().outputGain(playback_.main) : 0.0f;
}

void AudioSource::onEnable() {
    playback_.world = &scene().service<AudioWorld>();
    playback_.world->add(*this);
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    stop();
    if (playback_.world) playback_.world->remove(*this);
    playback_.world = nullptr;
    // Once disabled, the source is no longer in the world's list, so endOfFrame would not remove
    // the temporary object of a clip cut short.
    if (playback_.removeObjectWhenDone) scene().destroy(gameObject());
}

void AudioSource::releaseVoices() {
    // Leaves the device alone when nothing is held, so destroying a silent source after shutdown
    // does not make a new null device.
    if (!hasVoices()) return;
    AudioDevice& device = Audio::device();
    if (playback_.main) device.release(playback_.main);
    for (const OneShot& s : playback_.oneShots)
        device.release(s.voice);
    playback_.main = 0;
    playback_.oneShots.clear();
}

void AudioSource::pushParams() {
    if (!playback_.world || !hasVoices()) return;
    AudioDevice& device = Audio::device();
    if (playback_.main)
        device.update(playback_.main, playback_.world->voiceParams(*this, mixGain()));
    for (const OneShot& s : playback_.oneShots) {
        VoiceParams params =
            playback_.world->voiceParams(*this, s.volumeScale * Mixer::volume(s.group));
        params.loop = false;
        device.update(s.voice, params);
    }
}

void AudioSource::dropFinished() {
    AudioDevice& device = Audio::device();
    // A paused voice still counts as playing, so it is kept.
    if (playback_.main && !device.playing(playback_.main)) {
        device.release(playback_.main);
        playback_.main = 0;
    }
    std::erase_if(playback_.oneShots, [&](const OneShot& s) {
        if (device.playing(s.voice)) return false;
        device.release(s.voice);
        return true;
    });
    // Same rule as in setClip: a pause does not outlive the last voice it held.
    if (!hasVoices()) playback_.paused = false;
}

REGISTER_COMPONENT(AudioSource);

// Looked up afresh on each call, so a changed group level reaches a playing main clip with the
// next pushParams.
float AudioSource::mixGain() const {
    return Mixer::gainFor(clip_.get());
}
