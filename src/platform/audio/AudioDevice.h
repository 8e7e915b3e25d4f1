#pragma once
// The sound back end behind the components: a real device (OpenAL Soft) or the null device that
// plays nothing but keeps time, so game logic that waits for a sound to end runs the same
// headless. Voices are addressed by id; ids are never reused, even across devices.
#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>

// What a voice sounds like this frame, worked out by the scene's AudioWorld.
struct VoiceParams {
    float gain = 1;  // volume, mute and distance already applied; the listener's gain comes on top
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool positional = false;  // panned from position; otherwise centred on the listener
    Vector3 position;
};

struct ListenerPose {
    Vector3 position;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
    float gain = 1;
};

class AudioDevice {
public:
    using Voice = std::uint64_t;  // 0 is no voice

    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual std::string_view name() const = 0;

    // Starts the clip offset seconds in. Always gives a voice: a device out of channels still
    // keeps the voice's time, silently.
    virtual Voice play(std::shared_ptr<AudioClip> clip, const VoiceParams& params,
                       float offset) = 0;
    virtual void update(Voice voice, const VoiceParams& params) = 0;
    // Stops the voice and frees it. Unknown ids are ignored.
    virtual void release(Voice voice) = 0;
    // True until a non-looping voice reaches its clip's end (a paused voice counts as playing).
    virtual bool playing(Voice voice) const = 0;
    // Seconds into the clip.
    virtual float time(Voice voice) const = 0;
    virtual void seek(Voice voice, float seconds) = 0;
    // How loud the voice reaches the speakers: its gain times the listener's.
    virtual float outputGain(Voice voice) const = 0;

    virtual void setListener(const ListenerPose& pose) = 0;
    // Once per frame, with the frame's unscaled length.
    virtual void advance(float unscaledSeconds) = 0;

protected:
    static Voice nextVoiceId();
};

// The null device: silent, keeps time in the frame steps it is given.
std::unique_ptr<AudioDevice> makeNullAudioDevice();
// The OpenAL Soft device on the system's default output, or null when there is none.
std::unique_ptr<AudioDevice> openOpenAlDevice();

// The process's sound device.
namespace Audio {
// Called by the app at start. Headless runs get the null device; otherwise the real device is
// opened, and when there is none the null device takes over after one log line.
void init(bool headless);
// Closes the device (the app calls it before exit). Voices still held read as finished.
void shutdown();
// The current device; the null device when init was never called (tests, tools).
AudioDevice& device();
}  // namespace Audio
