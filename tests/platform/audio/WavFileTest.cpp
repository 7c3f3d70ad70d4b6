/*
 * Assembles small WAV images byte by byte, parses them and compares the decoded mono samples and
 * rates with values worked out by hand. A generated tone also goes out to a temporary file and
 * back, to show that writing and reading agree. Damaged or unsupported images must end in a
 * std::runtime_error that carries both the path and the cause.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipGenerator.h"
#include "platform/audio/WavFile.h"

namespace wc {
namespace {

// A WAV in memory with one format chunk and one data chunk.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b;
    // Emits the least significant byte first whatever the host's own order, as RIFF needs: 36
    // becomes 0x24, 0, 0, 0.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk header give 36, plus the payload.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFileTest, ReadsTheCommonSampleFormatsAsMono) {
    // 8-bit stereo: (255, 1) mixes to about 0; 16-bit mono; 24-bit mono; float mono.
    const auto c8 = WavFile::Parse(Wav(1, 2, 22050, 8, {255, 1, 128, 128}), "c8", "c8.wav");
    // Four payload bytes at two channels of one byte each make two frames, so two mono samples.
    ASSERT_EQ(c8->samples().size(), 2u);
    // 8-bit WAV samples are unsigned around 128, so 255 and 1 stand for +127 and -127 and cancel
    // in the average.
    EXPECT_NEAR(c8->samples()[0], 0, 0.01f);
    EXPECT_EQ(c8->frequency, 22050);
    // Little-endian pairs: 0x4000 is 16384 of 32768, or 0.5, and 0xC000 read as signed is -16384,
    // or -0.5.
    const auto c16 = WavFile::Parse(Wav(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), "c16", "c16.wav");
    EXPECT_NEAR(c16->samples()[0], 0.5f, 1e-4f);
    EXPECT_NEAR(c16->samples()[1], -0.5f, 1e-4f);
    // The top byte 0xC0 has its sign bit set, so the 24 bits must be sign-extended: -4194304 /
    // 8388608 is -0.5.
    const auto c24 = WavFile::Parse(Wav(1, 1, 48000, 24, {0x00, 0x00, 0xC0}), "c24", "c24.wav");
    EXPECT_NEAR(c24->samples()[0], -0.5f, 1e-4f);
    const float half = 0.25f;
    std::vector<std::uint8_t> f(4);
    std::memcpy(f.data(), &half, 4);
    EXPECT_NEAR(WavFile::Parse(Wav(3, 1, 48000, 32, f), "f", "f.wav")->samples()[0], 0.25f, 1e-6f);
}

TEST(WavFileTest, SavedClipsLoadBack) {
    const auto tone = ClipGenerator::Tone("tone", 440, 0.1f);
    const auto path = std::filesystem::temp_directory_path() / "wc_wav_roundtrip.wav";
    WavFile::Save(*tone, path);
    const auto back = WavFile::Load(path);
    std::filesystem::remove(path);
    ASSERT_EQ(back->samples().size(), tone->samples().size());
    EXPECT_EQ(back->frequency, tone->frequency);
    EXPECT_EQ(back->name, "wc_wav_roundtrip");
    // The tolerance leaves room for samples rounded to 16 bits, where one step is 1/32768, about
    // 3e-5. The stride of 97 samples the whole clip without comparing every value.
    for (std::size_t i = 0; i < tone->samples().size(); i += 97) EXPECT_NEAR(back->samples()[i], tone->samples()[i], 1e-4f);
}

TEST(WavFileTest, BrokenFilesAreRefusedWithTheReason) {
    struct Case { std::vector<std::uint8_t> bytes; const char* reason; };
    auto noData = Wav(1, 1, 44100, 16, {});
    // The RIFF header takes 12 bytes and the format chunk 24, so 36 bytes keep the format intact
    // and lose only the data chunk.
    noData.resize(36);  // cut before the data chunk
    auto badChunk = Wav(1, 1, 44100, 16, {0, 0});
    // Byte 16 is the low byte of the format chunk's size, after the 12-byte header and the 4-byte
    // id. The size goes from 16 to 255 in an image of 46 bytes.
    badChunk[16] = 0xFF;  // the format chunk claims to run past the end
    const Case cases[] = {
        {{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "RIFF/WAVE"},
        {noData, "no data chunk"},
        {Wav(2, 1, 44100, 4, {0, 0}), "compressed"},
        {Wav(1, 1, 44100, 12, {0, 0}), "12-bit"},
        {Wav(1, 0, 44100, 16, {0, 0}), "0 channels"},
        {badChunk, "past the end"},
    };
    for (const Case& c : cases) {
        try {
            WavFile::Parse(c.bytes, "x", "sounds/x.wav");
            // ADD_FAILURE records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted a file that is " << c.reason;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("sounds/x.wav"), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
    EXPECT_THROW(WavFile::Load("/nonexistent/engine.wav"), std::runtime_error);
}

} // namespace
} // namespace wc
