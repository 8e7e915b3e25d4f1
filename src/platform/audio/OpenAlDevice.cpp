// The real sound device: OpenAL Soft, one device and context for the process. Sources come from
// a pool; a clip is uploaded whole to one buffer the first time it plays and kept while the clip
// lives. Gain is worked out by the AudioWorld (the same formula the null device reports), so
// OpenAL's own distance model is off and it only pans.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceClock.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
// While the sound library probes its back ends (PulseAudio, PipeWire, ALSA, ...) each one that
// is missing prints its own complaint on stderr, whatever its log level. The game says in one
// line of its own whether there is sound, so opening and closing run with stderr parked on
// /dev/null (the game's own lines are written on this thread, never in between).
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        if (sink >= 0) close(sink);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Well inside what OpenAL Soft mixes by default; a shooter rarely needs more at once.
constexpr std::size_t kMaxSources = 64;

// Our world is left-handed (z forward); OpenAL's is right-handed (-z forward).
void toAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping one axis changes the handedness: forward (0, 0, 1) becomes (0, 0, -1).
    out[2] = -v.z;
}

class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_NONE);
    }

    ~OpenAlDevice() override {
        for (auto& [id, v] : voices_) {
            if (v.source) stopAndDetach(v.source);
        }
        if (!allSources_.empty())
            alDeleteSources(static_cast<ALsizei>(allSources_.size()), allSources_.data());
        for (auto& [clip, b] : buffers_)
            alDeleteBuffers(1, &b.buffer);
        QuietStderr quiet;  // the back ends say goodbye as loudly as they probed
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return "openal"; }

    Voice play(std::shared_ptr<AudioClip> clip, const VoiceParams& params, float offset) override {
        const Voice id = nextVoiceId();
        // The entry is made before anything can fail, so the caller gets an id with a clock on
        // every path below.
        Entry& v = voices_[id];
        v.params = params;
        v.clock.length = clip ? clip->length() : 0;
        v.clock.time = std::clamp<double>(offset, 0, v.clock.length);
        v.clip = std::move(clip);
        if (!v.clip || v.clip->frames() == 0) return id;

        const ALuint buffer = bufferFor(v.clip);
        const ALuint source = buffer ? takeSource() : 0;
        if (!source) return id;  // keeps time silently, like the null device
        // OpenAL holds an error until it is read. Clearing it here makes the check below speak
        // only for this start.
        alGetError();
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        apply(source, params);
        alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(v.clock.time));
        alSourcePlay(source);
        // Playing first and then pausing puts the source in AL_PAUSED, the state from which update
        // can resume it. A source that was never started would be in AL_INITIAL, and update would
        // leave it alone.
        if (params.paused) alSourcePause(source);
        if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
            warnOnce(
                fmt::format("sound: could not start {} (OpenAL error {:#x})", v.clip->name(), err));
            // The source goes back to the pool and the entry's source stays 0, so the voice
            // carries on by its clock.
            stopAndDetach(source);
            free_.push_back(source);
            return id;
        }
        v.source = source;
        v.pausedOnDevice = params.paused;
        return id;
    }

    void update(Voice voice, const VoiceParams& params) override {
        Entry* v = find(voice);
        if (!v) return;
        // Stored even without a source, because advance reads pitch, loop and pause from here.
        v->params = params;
        if (!v->source) return;
        apply(v->source, params);
        // The device is told only when the pause state changes. The source's real state is checked
        // as well, because alSourcePlay on a source that has stopped by itself would start the
        // clip again from the beginning.
        if (params.paused != v->pausedOnDevice) {
            v->pausedOnDevice = params.paused;
            ALint state = 0;
            alGetSourcei(v->source, AL_SOURCE_STATE, &state);
            if (params.paused && state == AL_PLAYING) alSourcePause(v->source);
            if (!params.paused && state == AL_PAUSED) alSourcePlay(v->source);
        }
    }

    void release(Voice voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        if (ALuint s = it->second.source) {
            // Detaching before the source is pooled frees the clip's buffer, which advance could
            // not delete while it was attached.
            stopAndDetach(s);
            free_.push_back(s);
        }
        voices_.erase(it);
    }

    bool playing(Voice voice) const override {
        const Entry* v = find(voice);
        if (!v) return false;
        if (!v->source) return !v->clock.finished;
        ALint state = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        // A paused source counts as playing, so pausing does not make a voice look finished.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    float time(Voice voice) const override {
        const Entry* v = find(voice);
        if (!v) return 0;
        if (!v->source) return static_cast<float>(v->clock.time);
        ALfloat seconds = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void seek(Voice voice, float seconds) override {
        Entry* v = find(voice);
        if (!v) return;
        v->clock.time = std::clamp<double>(seconds, 0, v->clock.length);
        if (v->source) alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(v->clock.time));
    }

    float outputGain(Voice voice) const override {
        // playing returns false for an unknown voice, so find cannot return null here.
        return playing(voice) ? find(voice)->params.gain * listenerGain_ : 0.0f;
    }

    void setListener(const ListenerPose& pose) override {
        listenerGain_ = pose.gain;
        ALfloat position[3], orientation[6];
        toAl(pose.position, position);
        toAl(pose.forward, orientation);
        // OpenAL takes the orientation as six floats, forward first and then up.
        toAl(pose.up, orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_ORIENTATION, orientation);
        // OpenAL applies the listener gain to the mix itself; the copy in listenerGain_ serves
        // outputGain.
        alListenerf(AL_GAIN, pose.gain);
    }

    void advance(float unscaledSeconds) override {
        for (auto& [id, v] : voices_) {
            // Voices with a source are timed by OpenAL, so only the others are moved on here.
            if (!v.source && !v.params.paused)
                v.clock.advance(unscaledSeconds, v.params.pitch, v.params.loop);
        }
        // A playing voice holds its clip, so a buffer whose clip is gone is attached nowhere.
        std::erase_if(buffers_, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.buffer);
            return true;
        });
    }

private:
    // The shared pointer keeps the clip alive as long as the voice exists, and with it the buffer
    // that the voice's source plays.
    struct Entry {
        std::shared_ptr<AudioClip> clip;
        VoiceParams params;
        VoiceClock clock;  // used only while the voice has no source
        ALuint source = 0;
        bool pausedOnDevice = false;
    };
    // The weak pointer lets a clip die although its buffer is cached. The map key is the clip's
    // bare address, so this pointer is what tells whether the entry still belongs to a living
    // clip.
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };

    Entry* find(Voice v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Entry* find(Voice v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    static void apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain);
        // OpenAL does not accept a negative pitch.
        alSourcef(s, AL_PITCH, std::max(p.pitch, 0.0f));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        ALfloat position[3] = {0, 0, 0};
        if (p.positional) toAl(p.position, position);
        // A voice without a position is placed at the origin relative to the listener, so it stays
        // centred wherever the listener goes.
        alSourcei(s, AL_SOURCE_RELATIVE, p.positional ? AL_FALSE : AL_TRUE);
        alSourcefv(s, AL_POSITION, position);
    }

    // The stop comes first because OpenAL does not let the buffer of a playing or paused source be
    // changed.
    static void stopAndDetach(ALuint s) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }

    // Reuses a freed source if there is one, otherwise makes a new one until kMaxSources exist.
    // Returns 0 when none can be had, and play then leaves the voice on its clock.
    ALuint takeSource() {
        if (!free_.empty()) {
            const ALuint s = free_.back();
            free_.pop_back();
            return s;
        }
        if (allSources_.size() >= kMaxSources) {
            warnOnce("sound: all channels busy; extra sounds keep time silently");
            return 0;
        }
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            warnOnce("sound: the device gave no more channels; extra sounds keep time silently");
            return 0;
        }
        allSources_.push_back(s);
        return s;
    }

    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            // The address alone does not identify a clip, since a new one may be allocated where a
            // dead one was. Without this check the new clip would play the old one's sound.
            if (!it->second.clip.expired()) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);  // an old clip at the same address
            buffers_.erase(it);
        }
        std::vector<ALshort> pcm(clip->samples().size());
        std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(), [](float f) {
            // Clamping keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, 0.5 becomes
            // 16384 and -1 becomes -32767.
            return static_cast<ALshort>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        });
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                     clip->frequency());
        // One check covers both making and filling the buffer, so the name is deleted only if
        // OpenAL knows it. The failure is not cached, and the next play of the clip tries again.
        if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
            warnOnce(
                fmt::format("sound: could not upload {} (OpenAL error {:#x})", clip->name(), err));
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = {clip, buffer};
        return buffer;
    }

    // Said once each, so a busy firefight does not flood the log.
    void warnOnce(const std::string& message) {
        // The whole text is the key, so failures of two differently named clips are each logged
        // once.
        if (warned_.insert(message).second) Log::warn("{}", message);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<Voice, Entry> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<ALuint> allSources_;
    std::vector<ALuint> free_;
    float listenerGain_ = 1;
    std::unordered_set<std::string> warned_;
};
}  // namespace

std::unique_ptr<AudioDevice> openOpenAlDevice() {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
        if (!device) return nullptr;
        context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            return nullptr;
        }
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::info("sound: OpenAL on {}", name ? name : "the default device");
    return std::make_unique<OpenAlDevice>(device, context);
}
