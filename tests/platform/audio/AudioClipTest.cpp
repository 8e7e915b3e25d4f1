// WAV decoding and generated clips.
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Low byte first, as WAVE files store numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so a tag needs at least four. That is why "fmt
// " carries its trailing space.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A PCM WAVE file holding the given raw sample values (unsigned bytes at 8 bits, signed at 16),
// with a chunk the reader must skip before the data.
std::vector<std::uint8_t> wav(int channels, int rate, int bits, const std::vector<int>& samples,
                              unsigned format = 1) {
    std::vector<std::uint8_t> data;
    for (int s : samples) {
        if (bits == 8) {
            data.push_back(static_cast<std::uint8_t>(s));
        } else {
            // The cast and mask keep the two's complement pattern of negative samples: -32768
            // becomes 0x8000. Any depth other than 8 is written as 16 bits, so the 24-bit case
            // passes no samples.
            put16(data, static_cast<unsigned>(s) & 0xFFFF);
        }
    }
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // Counts what follows this field: "WAVE" 4, the fmt chunk 8 + 16, the LIST header and its byte
    // 9, the pad 1, the data header 8, then the samples. The file is therefore 54 bytes plus data.
    put32(out, static_cast<std::uint32_t>(4 + 24 + 9 + 1 + 8 + data.size()));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, format);
    put16(out, static_cast<unsigned>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: mono 16-bit at 44100 Hz gives 88200 and 2.
    put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(out, static_cast<unsigned>(channels * bits / 8));
    put16(out, static_cast<unsigned>(bits));
    putTag(out, "LIST");  // odd-sized, so padded
    // The stated size leaves out the pad byte. A reader that advances by the size alone would look
    // for "data" one byte too early.
    put32(out, 1);
    out.push_back('x');
    out.push_back(0);
    putTag(out, "data");
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}
}  // namespace

TEST(AudioClip, ReadsBackTheWavItWrote) {
    struct Case {
        int channels, rate, bits;
        std::vector<int> raw;
        std::vector<float> expected;
    };
    // Unsigned 8-bit samples centre on 128: 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1.
    // Signed 16-bit samples divide by 32768. Full positive scale therefore stays just below 1 in
    // both.
    const Case cases[] = {
        {1, 8000, 8, {128, 255, 0, 192}, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        {1, 44100, 16, {0, 16384, -32768, 32767}, {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
        {2, 22050, 16, {-16384, 16384, 0, 8192}, {-0.5f, 0.5f, 0.0f, 0.25f}},
        {2, 11025, 8, {64, 192, 128, 128}, {-0.5f, 0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz " << c.bits);
        const std::string path = writeFile("shot_" + std::to_string(c.rate) + ".wav",
                                           wav(c.channels, c.rate, c.bits, c.raw));
        AudioClipResult r = AudioClip::loadWav(path);
        ASSERT_TRUE(r) << r.error;
        // The clip takes its name from the file, without folder or extension.
        EXPECT_EQ(r.clip->name(), "shot_" + std::to_string(c.rate));
        EXPECT_EQ(r.clip->channels(), c.channels);
        EXPECT_EQ(r.clip->frequency(), c.rate);
        // A frame holds one sample for each channel, so four raw values make four mono frames but
        // two stereo ones.
        EXPECT_EQ(r.clip->frames(), c.raw.size() / static_cast<std::size_t>(c.channels));
        EXPECT_FLOAT_EQ(r.clip->length(),
                        static_cast<float>(c.raw.size() / c.channels) / static_cast<float>(c.rate));
        // Exact comparison works because the divisors are powers of two, so these values have no
        // rounding error as floats.
        EXPECT_EQ(r.clip->samples(), c.expected);
    }
}

TEST(AudioClip, BadFilesGiveAnErrorNamingTheFile) {
    const auto good = wav(1, 8000, 16, {1, 2, 3, 4});
    auto cutInData = good;
    // The good file is 54 + 8 = 62 bytes. Losing three leaves the data chunk claiming 8 bytes with
    // 5 present.
    cutInData.resize(good.size() - 3);
    auto cutInHeader = good;
    // The fmt body spans bytes 20 to 35, so a cut at 30 ends inside it.
    cutInHeader.resize(30);
    auto cutInChunkHeader = good;
    // Twelve bytes of RIFF header and the "fmt " tag remain, but not the chunk's size.
    cutInChunkHeader.resize(16);
    auto notRiff = good;
    notRiff[0] = 'X';

    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The last three rows are well-formed files whose fmt fields are refused: format code 2, 24
    // bits and 6 channels. The empty file is too short for a RIFF header and gets the same reason
    // as a wrong tag.
    const Case cases[] = {
        {"cut_data.wav", cutInData, "truncated"},
        {"cut_header.wav", cutInHeader, "truncated"},
        {"cut_chunk.wav", cutInChunkHeader, "truncated"},
        {"not_riff.wav", notRiff, "not a RIFF WAVE"},
        {"empty.wav", {}, "not a RIFF WAVE"},
        {"adpcm.wav", wav(1, 8000, 16, {1, 2}, 2), "not integer PCM"},
        {"deep.wav", wav(1, 8000, 24, {}), "24-bit"},
        {"surround.wav", wav(6, 8000, 16, {}), "6 channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = writeFile(c.file, c.bytes);
        AudioClipResult r = AudioClip::loadWav(path);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.clip, nullptr);
        // The message must carry both the path and the reason, so a failed load can be traced to
        // its file.
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }

    AudioClipResult missing = AudioClip::loadWav(testing::TempDir() + "/no_such_sound.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos) << missing.error;
}

TEST(AudioClip, GeneratedClipsCheckTheirShape) {
    // The sample count covers both channels: 8820 values are 4410 frames, and 4410 / 44100 is 0.1
    // s.
    auto stereo = AudioClip::fromSamples("rotor", std::vector<float>(2 * 4410), 2, 44100);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->name(), "rotor");
    EXPECT_EQ(stereo->frames(), 4410u);
    EXPECT_FLOAT_EQ(stereo->length(), 0.1f);

    // Three values cannot fill whole stereo frames. The next two calls have counts that fit, so
    // they fail on the channel count and on the zero rate, which would leave the length undefined.
    EXPECT_EQ(AudioClip::fromSamples("odd", std::vector<float>(3), 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("quad", std::vector<float>(4), 4, 44100), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("still", std::vector<float>(4), 1, 0), nullptr);
}
