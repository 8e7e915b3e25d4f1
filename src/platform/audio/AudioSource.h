#pragma once
// Plays clips from a scene object: one main clip (play/stop/pause, loop) and any number of
// overlapping one-shots. Field changes reach the sound device once per frame through the
// scene's AudioWorld; play, stop and pause act at once.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

class AudioWorld;
class SceneObject;

class AudioSource : public Component {
public:
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; a clip lasts length / pitch
    bool loop = false;
    bool playOnAwake = true;  // plays its clip whenever it becomes enabled
    bool mute = false;
    float spatialBlend = 0;   // 0: 2D, heard the same everywhere; 1: 3D, fades with distance
    float minDistance = 1;    // full volume inside this distance
    float maxDistance = 500;  // beyond this the sound fades no further

    template <class V>
    void describe(V& v) {
        v("clip", clip_);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("spatialBlend", spatialBlend);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
    }

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // settings only: the copy is silent
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the main clip if it is playing.
    void setClip(std::shared_ptr<AudioClip> clip);

    // Plays the clip from the start (or the time set while stopped); resumes when paused.
    // Ignored with a warning while the source is disabled.
    void play();
    // Stops the main clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // True while the main clip or a one-shot is sounding and the source is not paused.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void setTime(float seconds);

    // Plays clip once over whatever is playing, at volume × volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // Plays clip in 3D at position from a temporary object named "One shot audio" in the active
    // scene, which removes itself once the clip has finished. Returns that object.
    static Ref<SceneObject> playClipAtPoint(std::shared_ptr<AudioClip> clip,
                                            const Vector3& position, float volume = 1);
    // One clip of the list at random (the game's random sequence), played as above; nothing for
    // an empty list or an empty entry.
    static void playRandomClipAtPoint(const std::vector<std::shared_ptr<AudioClip>>& clips,
                                      const Vector3& position);

    // How loud the main clip reaches the speakers now (0 when not playing).
    float outputGain() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioWorld;

    struct OneShot {
        AudioDevice::Voice voice;
        float volumeScale;
        Mixer::Group group;
    };
    // Back-end state; copying a source never copies it.
    struct Playback {
        AudioWorld* world = nullptr;  // set while enabled
        AudioDevice::Voice main = 0;
        std::vector<OneShot> oneShots;
        bool paused = false;
        float startOffset = 0;
        bool removeObjectWhenDone = false;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };

    // The player's level for the main clip's group.
    float mixGain() const;
    void releaseVoices();
    void pushParams();    // this frame's gain, pitch, position to the device
    void dropFinished();  // forgets voices that have ended
    bool hasVoices() const { return playback_.main || !playback_.oneShots.empty(); }

    std::shared_ptr<AudioClip> clip_;
    Playback playback_;
};
