#pragma once
// A sound asset: interleaved float samples in [-1, 1] at a sample rate. Clips are immutable
// once made and shared between the sources that play them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip;

// What loading a sound file gives: a clip, or an error saying what was wrong with the file.
struct AudioClipResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
public:
    // A clip from generated samples (interleaved when stereo). Null, with a log line, when the
    // channel count is not 1 or 2, the rate is not positive or the samples do not fill whole
    // frames.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency);
    // RIFF WAVE, integer PCM, 8 or 16 bits, mono or stereo. The clip is named after the file's
    // stem.
    static AudioClipResult loadWav(const std::string& path);
    static AudioClipResult decodeWav(std::span<const std::uint8_t> bytes, std::string name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    const std::vector<float>& samples() const { return samples_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          channels_(channels),
          frequency_(frequency) {}

    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int frequency_;
};
