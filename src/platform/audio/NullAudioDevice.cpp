/*
 * Keeps time for voices without making any sound. Each voice is a map entry with its parameters
 * and a clock; advance moves the clocks of unpaused voices, and the queries read the same entries.
 * A voice that has finished stays in the map until release is called. The id counter is defined
 * here for the base class, so other devices draw from it too.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceClock.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

AudioDevice::Voice AudioDevice::nextVoiceId() {
    // Counting starts at 1, and the atomic increment gives callers on different threads different
    // ids.
    static std::atomic<Voice> next{1};
    return next++;
}

namespace {
class NullAudioDevice final : public AudioDevice {
public:
    std::string_view name() const override { return "null"; }

    Voice play(std::shared_ptr<AudioClip> clip, const VoiceParams& params, float offset) override {
        const Voice id = nextVoiceId();
        Entry& e = voices_[id];
        e.params = params;
        // Without a clip the length stays 0, so at a pitch of zero or more the first unpaused
        // advance finishes the voice, even a looping one.
        if (clip) {
            e.clock.length = clip->length();
            e.clock.time = std::clamp<double>(offset, 0, e.clock.length);
        }
        return id;
    }
    void update(Voice voice, const VoiceParams& params) override {
        if (auto* e = find(voice)) e->params = params;
    }
    void release(Voice voice) override { voices_.erase(voice); }
    bool playing(Voice voice) const override {
        const Entry* e = find(voice);
        return e && !e->clock.finished;
    }
    float time(Voice voice) const override {
        const Entry* e = find(voice);
        return e ? static_cast<float>(e->clock.time) : 0.0f;
    }
    void seek(Voice voice, float seconds) override {
        if (auto* e = find(voice)) e->clock.time = std::clamp<double>(seconds, 0, e->clock.length);
    }
    float outputGain(Voice voice) const override {
        const Entry* e = find(voice);
        // A finished voice reports silence although its last gain is still stored.
        return e && !e->clock.finished ? e->params.gain * listenerGain_ : 0.0f;
    }
    void setListener(const ListenerPose& pose) override { listenerGain_ = pose.gain; }
    void advance(float unscaledSeconds) override {
        for (auto& [id, e] : voices_) {
            // Pausing simply holds the clock, so the voice goes on later from the same time.
            if (!e.params.paused) e.clock.advance(unscaledSeconds, e.params.pitch, e.params.loop);
        }
    }

private:
    struct Entry {
        VoiceParams params;
        VoiceClock clock;
    };
    Entry* find(Voice v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Entry* find(Voice v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    std::unordered_map<Voice, Entry> voices_;
    float listenerGain_ = 1;
};
}  // namespace

std::unique_ptr<AudioDevice> makeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}
