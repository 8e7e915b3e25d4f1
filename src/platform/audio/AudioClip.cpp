/*
 * Turns WAVE bytes or generated samples into clips. Both loading entry points go through decode,
 * which walks the chunks in file order, remembers the format chunk and converts the first data
 * chunk to floats. The result then passes through fromSamples, the one place that constructs a
 * clip and checks its shape. Decoding failures travel back as text in why, and the entry points
 * prefix it with the path or name.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
std::uint16_t read16(const std::uint8_t* p) {
    // Low byte first whatever the host's byte order: the bytes 0x44, 0xAC give 0xAC44, which is
    // 44100.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t read32(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a byte promoted to plain int could reach the
    // sign bit when shifted by 24.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Null with the reason in why when the bytes are not a WAVE file we can play.
std::shared_ptr<AudioClip> decode(std::span<const std::uint8_t> bytes, std::string name,
                                  std::string& why);
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        Log::error("sound clip {}: {} channels (1 or 2 supported)", name, channels);
        return nullptr;
    }
    if (frequency <= 0) {
        Log::error("sound clip {}: sample rate {} is not positive", name, frequency);
        return nullptr;
    }
    // Only stereo can fail here, since any count divides by 1: five samples on two channels leave
    // half a frame.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::error("sound clip {}: {} samples do not make whole stereo frames", name,
                   samples.size());
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

AudioClipResult AudioClip::loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, path + ": cannot open file"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::string why;
    auto clip = decode(bytes, std::filesystem::path(path).stem().string(), why);
    if (!clip) return {nullptr, path + ": " + why};
    return {std::move(clip), {}};
}

AudioClipResult AudioClip::decodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    std::string why;
    // The name is copied, not moved, because the error text below still needs it.
    auto clip = decode(bytes, name, why);
    if (!clip) return {nullptr, name + ": " + why};
    return {std::move(clip), {}};
}

namespace {
// Lets a check set the reason and return null in one statement.
std::shared_ptr<AudioClip> fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return nullptr;
}

std::shared_ptr<AudioClip> decode(std::span<const std::uint8_t> bytes, std::string name,
                                  std::string& why) {
    // The length test must come first, as the tags are read up to byte 11. The size field between
    // them is not consulted.
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE"))
        return fail(why, "not a RIFF WAVE file");

    int channels = 0, frequency = 0, bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t size = read32(chunk + 4);
        const std::size_t bodyStart = pos + 8;
        // Compared by subtraction, so a huge size cannot wrap the sum. The loop condition
        // guarantees bodyStart is within the buffer.
        if (size > bytes.size() - bodyStart) return fail(why, "file is truncated");
        const std::uint8_t* body = bytes.data() + bodyStart;

        if (tagIs(chunk, "fmt ")) {
            if (size < 16) return fail(why, "format chunk too short");
            std::uint16_t format = read16(body);
            // The extensible header carries the real format in its sub-format GUID.
            if (format == kFormatExtensible && size >= 26) format = read16(body + 24);
            if (format != kFormatPcm)
                return fail(why, fmt::format("format {} is not integer PCM", format));
            channels = read16(body + 2);
            frequency = static_cast<int>(read32(body + 4));
            bits = read16(body + 14);
            if (channels != 1 && channels != 2)
                return fail(why, fmt::format("{} channels (1 or 2 supported)", channels));
            if (bits != 8 && bits != 16)
                return fail(why, fmt::format("{}-bit samples (8 or 16 supported)", bits));
            // The cast turns rates above 2147483647 negative, so this test stops those as well as
            // zero.
            if (frequency <= 0) return fail(why, "sample rate is zero");
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFormat) return fail(why, "data comes before the format chunk");
            // Cannot be zero, because the format checks leave 1 or 2 channels of 8 or 16 bits;
            // 16-bit stereo gives 4.
            const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
            // Dividing first drops a partial last frame: 10 bytes of 16-bit stereo make 2 frames,
            // so 4 samples.
            const std::size_t count = size / frameBytes * static_cast<std::size_t>(channels);
            std::vector<float> samples(count);
            for (std::size_t i = 0; i < count; ++i) {
                if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about
                    // 0.992.
                    samples[i] = (static_cast<float>(body[i]) - 128.0f) / 128.0f;
                } else {
                    // The cast to a signed type restores the sign: 0x8000 becomes -32768 and so
                    // -1.
                    const auto s = static_cast<std::int16_t>(read16(body + 2 * i));
                    samples[i] = static_cast<float>(s) / 32768.0f;
                }
            }
            // The checks above already meet the conditions of fromSamples, so it does not return
            // null here with why left empty.
            return AudioClip::fromSamples(std::move(name), std::move(samples), channels, frequency);
        }
        // A 5-byte body starting at 20 puts the next chunk at 26. If the final pad byte is absent,
        // pos ends one past the buffer and the loop simply stops.
        pos = bodyStart + size + (size & 1);  // chunks are padded to an even length
    }
    // One to seven bytes are left over, too few for a chunk header.
    if (pos < bytes.size()) return fail(why, "file is truncated");
    return fail(why, haveFormat ? "no data chunk" : "no format chunk");
}
}  // namespace
